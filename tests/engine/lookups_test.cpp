// Lookups from control and dialog ids to vectors, dialogs and windows.
#include "image_fixture.h"
#include "quordlg/control_support.h"

namespace {

// The one procedure the file defines and loads. Its neighbour 95 is a valid number without an
// image, and 250 is one past the last procedure, 249.
constexpr int32_t P = 94;

long quietHandler(WINDOW, EVENT*) { return 0; }

class LookupTest : public ImageTest {
 protected:
  // Vector indexes follow the order of the calls and run on across the dialogs: 194 holds 0 to 4,
  // 601 holds 5 and 6. Control 341 takes three of them, one for each layer, and control 1 occurs
  // in both dialogs.
  void SetUp() override {
    ImageTest::SetUp();
    cbfw::File f;
    auto& p = f.proc(P);
    auto& main = p.dialog(194);
    main.push(1);                        // 0
    main.check(301);                     // 1
    main.layered(341, Kind::Check, 3);   // 2, 3, 4
    auto& sub = p.dialog(601);
    sub.push(1);                         // 5
    sub.check(611);                      // 6
    install(f);
    ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  }
  // The template has to exist before the dialog is created from it. The window is then stored by
  // hand, because quietHandler does nothing that would store it.
  WINDOW open(int32_t dialogId, const std::vector<plat::testing::ControlTemplate>& controls) {
    plat::testing::dialogTemplate(dialogId, controls);
    const WINDOW w = CREATE_RES_DIALOG(WD_MODELESS, dialogId, 0, quietHandler, 0);
    EXPECT_NE(w, 0);
    _SETDIALOGWINDOW(P, dialogId, w);
    return w;
  }
};

}  // namespace

TEST_F(LookupTest, ControlIndexIsTheActiveCopyWithinTheDialogsCounts) {
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 301), 1);
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 611), 6);
  // Control 1 is also vector 5 in dialog 601; the first dialog's copy is the one found.
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 1), 0);
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 341), 2);
  // a layer action makes the third copy the active one
  image(P).vectors[2].layer = -1;
  // A positive layer marks the active copy, so the search now passes vectors 2 and 3 and stops at
  // 4.
  image(P).vectors[4].layer = 3;
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 341), 4);
  // With no copy active the control counts as not found; there is no fall-back to the first copy.
  image(P).vectors[4].layer = -3;
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 341), -1);
  // the dialogs' control counts, not the vector count, bound the search
  image(P).dialogs[1].controlCount = 1;
  // Dialog 601 starts at vector 5, so a count of 1 leaves out vector 6, where control 611 still
  // lies.
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 611), -1);
  for (int32_t p : {-1, 95, 250}) EXPECT_EQ(_LGETCTLINDEXINPROCVEC(p, 301), -1) << p;
  EXPECT_EQ(_LGETCTLINDEXINPROCVEC(P, 999), -1);
}

TEST_F(LookupTest, DialogLookups) {
  struct Case { int32_t controlId; int32_t dialog; };
  for (const Case& c : {Case{1, 194}, Case{301, 194}, Case{611, 601}, Case{999, -1}})
    EXPECT_EQ(_FINDCTLDIALOG(P, c.controlId), c.dialog) << c.controlId;
  EXPECT_EQ(_FINDCTLDIALOG(250, 1), -1);
  EXPECT_EQ(_FINDDIALOGINDEX(P, 194), 0);
  EXPECT_EQ(_FINDDIALOGINDEX(P, 601), 1);
  EXPECT_EQ(_FINDDIALOGINDEX(P, 999), -1);
  EXPECT_EQ(_FINDDIALOGINDEX(-5, 194), -1);
  _PROCEDUREVECTOR[P].currentDialog = 601;
  EXPECT_EQ(_GETCURRENTDIALOG(P), 601);
  // A procedure number out of range gives 0 here, while the index and control lookups give -1.
  EXPECT_EQ(_GETCURRENTDIALOG(-1), 0);
  EXPECT_EQ(_GETCURRENTDIALOG(250), 0);
  EXPECT_TRUE(internalErrors().empty());
}

TEST_F(LookupTest, DialogWindowsAreStoredFoundAndForgotten) {
  EXPECT_EQ(_GETDIALOGWINDOW(P, 194), 0);
  EXPECT_EQ(_FINDPROCOFWINDOW(0), -1);  // closed dialogs hold window 0
  EXPECT_EQ(_SETDIALOGWINDOW(P, 601, 4242), 4242);
  EXPECT_EQ(_GETDIALOGWINDOW(P, 601), 4242);
  EXPECT_EQ(_GETDIALOGWINDOW(P, -601), 0);
  EXPECT_EQ(_FINDPROCOFWINDOW(4242), P);
  EXPECT_EQ(_FINDPROCOFWINDOW(4243), -1);
  EXPECT_TRUE(internalErrors().empty());
  // A dialog that a loaded procedure does not have is an internal error; the failed lookups above
  // raised none.
  EXPECT_EQ(_SETDIALOGWINDOW(P, 777, 5), 0);
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"SUP001"});
  EXPECT_EQ(_SETDIALOGWINDOW(95, 195, 6), 0);  // not loaded: nothing, no alert
  EXPECT_EQ(internalErrors().size(), 1u);
  // Storing 0 forgets the window, so the search by window no longer finds 4242.
  EXPECT_EQ(_SETDIALOGWINDOW(P, 601, 0), 0);
  EXPECT_EQ(_FINDPROCOFWINDOW(4242), -1);
}

TEST_F(LookupTest, ControlWindowOnlyInItsOpenDialog) {
  const WINDOW main = open(194, {ctl(1, CtlClass::Button, "OK"),
                                 ctl(301, CtlClass::CheckBox, "Mean"),
                                 ctl(341, CtlClass::CheckBox, "Layered")});
  const WINDOW check = _GETCTLWINDOW(P, 301);
  EXPECT_NE(check, 0);
  EXPECT_EQ(check, GET_CTL_WINDOW(main, 301));
  EXPECT_EQ(_GETCTLWINDOW(P, 611), 0);   // its sub-dialog is not open
  EXPECT_EQ(_GETCTLWINDOW(P, -301), 0);
  EXPECT_EQ(_GETCTLWINDOW(P, 999), 0);
  const WINDOW sub = open(601, {ctl(1, CtlClass::Button, "Continue"),
                                ctl(611, CtlClass::CheckBox, "Median")});
  EXPECT_EQ(_GETCTLWINDOW(P, 611), GET_CTL_WINDOW(sub, 611));
  EXPECT_EQ(_FINDPROCOFWINDOW(sub), P);
}

TEST_F(LookupTest, CurrentValueFollowsTheWorkingCopyByte) {
  ProcRecord& rec = _PROCEDUREVECTOR[P];
  EXPECT_EQ(_CURRENTVALUERECORD(P, 1), &kept(P, 1));
  rec.working = std::make_unique<ValuePool>();
  // The same vector index is used in both pools, so the working pool needs as many records as the
  // kept one. Having the pool is not enough to switch over: the vector's workingInUse byte
  // decides.
  rec.working->rec.resize(rec.kept->rec.size());
  EXPECT_EQ(_CURRENTVALUERECORD(P, 1), &kept(P, 1));
  image(P).vectors[1].workingInUse = 1;
  EXPECT_EQ(_CURRENTVALUERECORD(P, 1), &rec.working->rec[1]);
  rec.working.reset();  // no working pool: the kept record stays current
  EXPECT_EQ(_CURRENTVALUERECORD(P, 1), &kept(P, 1));
  // The vectors end at 6, so 7 is the first index past them.
  EXPECT_EQ(_CURRENTVALUERECORD(P, 7), nullptr);
  EXPECT_EQ(_CURRENTVALUERECORD(P, -1), nullptr);
  EXPECT_EQ(_CURRENTVALUERECORD(95, 0), nullptr);
}
