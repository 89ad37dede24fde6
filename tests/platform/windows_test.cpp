// Dialog windows, the modal loop, closing, the post queue and controls.
#include <gtest/gtest.h>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

namespace pt = plat::testing;
using pt::ControlTemplate;

namespace {
// What the handler saw, for the handler below.
struct Seen {
  // One word per event in arrival order; tests compare the whole list, so a missing, extra or
  // misplaced event fails.
  std::vector<std::string> events;
  // Makes the handler close the window while CREATE_RES_DIALOG is still running.
  bool closeOnCreate = false;
  // Lets a control event from id 2 close the dialog. Tests that need the platform to do the
  // closing turn it off.
  bool closeOnCancel = true;
  WINDOW win = 0;
};
// The handler is a plain function that cannot reach the fixture, so it records through this
// pointer. It must be set before a dialog using the handler is made.
Seen* seen = nullptr;

// Records the event first and closes afterwards, so that "create" or "control 2" stands in the
// list ahead of the "destroy" that the close brings.
long handler(WINDOW win, EVENT* ev) {
  std::string e;
  switch (ev->type) {
    case E_CREATE: e = "create"; break;
    case E_DESTROY: e = "destroy"; break;
    case E_CLOSE: e = "closebox"; break;
    case E_FOCUS: e = "focus"; break;
    case E_CONTROL: e = "control " + std::to_string(ev->ctl.id); break;
    // Other event types still leave an entry, so an unexpected one breaks the list comparison.
    default: e = "other";
  }
  seen->events.push_back(e);
  seen->win = win;
  if (ev->type == E_CREATE && seen->closeOnCreate) CLOSE_WINDOW(win);
  if (ev->type == E_CONTROL && ev->ctl.id == 2 && seen->closeOnCancel) {
    CLOSE_WINDOW(win);
    // the window is dead at once but still safe to name
    EXPECT_FALSE(pt::windowAlive(win));
    EXPECT_EQ(GET_CTL_WINDOW(win, 100), 0);
  }
  return 1;
}
}  // namespace

class PlatWindows : public ::testing::Test {
 protected:
  // Tests compare the transcript and error list as wholes, so each one starts from a reset world.
  void SetUp() override {
    pt::reset();
    seen = &s;
    // WS_GROUP on 140 starts the radio group that 141 belongs to, which is why checking one of the
    // two clears the other.
    pt::dialogTemplate(273, {{1, CtlClass::Button, "OK"},
                             {2, CtlClass::Button, "Cancel"},
                             {100, CtlClass::Edit, ""},
                             {140, CtlClass::Radio, "One", WS_GROUP},
                             {141, CtlClass::Radio, "Two"},
                             {150, CtlClass::CheckBox, "Check"}},
                       "Title");
  }
  // The record is a member of the fixture and dies with it, so the pointer must not outlive the
  // test.
  void TearDown() override { seen = nullptr; }
  Seen s;
};

TEST_F(PlatWindows, ModelessCreationDeliversCreateInsideTheCall) {
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 273, -1, handler, 1);
  ASSERT_NE(d, 0);
  // Nothing has been pumped yet, so "create" can only have come from inside the creating call.
  EXPECT_EQ(s.events, std::vector<std::string>{"create"});
  EXPECT_EQ(pt::dialogWindow(273), d);
  EXPECT_EQ(GET_VALUE(d, ATTR_NATIVE_WINDOW), d);
  EXPECT_NE(GET_VALUE(0, ATTR_APP_INSTANCE), 0);
  char title[16];
  EXPECT_STREQ(GET_TITLE(d, title, sizeof title), "Title");
  WINDOW edit = GET_CTL_WINDOW(d, 100);
  EXPECT_EQ(GetDlgItem(d, 100), edit);
  // An id the template lacks gives 0 rather than some other control.
  EXPECT_EQ(GET_CTL_WINDOW(d, 999), 0);
  EXPECT_EQ(pt::frontWindow(), d);
  EXPECT_EQ(pt::transcript().back(), "open 273");
}

TEST_F(PlatWindows, ModalLoopRunsStepsAndReturnsAfterTheClose) {
  std::vector<std::string> during;
  // Steps are queued before the dialog exists because the modal call does not return until the
  // dialog has closed. They look the window up by resource id, since d has no value yet while they
  // run.
  pt::pushModalStep([&] { pt::click(pt::dialogWindow(273), 150); });
  pt::pushModalStep([&] {
    // Copied before the second click, this shows that the event of the first step had been handled
    // before the second step began.
    during = s.events;
    pt::click(pt::dialogWindow(273), 2);
  });
  WINDOW d = CREATE_RES_DIALOG(WD_MODAL, 273, -1, handler, 1);
  // The modal call returns the window's handle although that window is already gone, so a nonzero
  // result means it was made, not that it is still open.
  EXPECT_NE(d, 0);
  EXPECT_FALSE(pt::windowAlive(d));
  std::vector<std::string> want = {"create", "control 150"};
  EXPECT_EQ(during, want);
  want = {"create", "control 150", "control 2", "destroy"};
  EXPECT_EQ(s.events, want);
  std::vector<std::string> lines = {"open 273", "close 273"};
  EXPECT_EQ(pt::transcript(), lines);
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(PlatWindows, AModalDialogLeftOpenIsForcedShutAndReported) {
  // With no steps queued and the handler refusing to close, nothing ends the loop. The dialog
  // first gets a "closebox" event, and as that changes nothing it is destroyed and one error is
  // noted.
  s.closeOnCancel = false;
  WINDOW d = CREATE_RES_DIALOG(WD_MODAL, 273, -1, handler, 1);
  EXPECT_NE(d, 0);
  EXPECT_FALSE(pt::windowAlive(d));
  std::vector<std::string> want = {"create", "closebox", "destroy"};
  EXPECT_EQ(s.events, want);
  ASSERT_EQ(pt::errors().size(), 1u);
}

TEST_F(PlatWindows, ClosingInsideCreateStillReturnsTheWindow) {
  s.closeOnCreate = true;
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 273, -1, handler, 1);
  // Zero is kept for a dialog that could not be made, as the refused 274 below shows; one that
  // closed itself during "create" still returns its handle.
  EXPECT_NE(d, 0);
  EXPECT_FALSE(pt::windowAlive(d));
  std::vector<std::string> want = {"create", "destroy"};
  EXPECT_EQ(s.events, want);
  pt::refuseDialog(274);
  EXPECT_EQ(CREATE_RES_DIALOG(WD_MODELESS, 274, -1, handler, 1), 0);
}

TEST_F(PlatWindows, PostedCommandsArriveInOrderWhenPumped) {
  // The handler must not close on 2 here, so that the "destroy" at the end can only be the
  // platform's doing.
  s.closeOnCancel = false;
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 273, -1, handler, 1);
  QUORMGR_43(d, 903);
  // A directly posted WM_COMMAND shares the queue with QUORMGR_43: it arrives as "control 1"
  // between 903 and 75.
  PostMessage(d, WM_COMMAND, 1, 0);
  QUORMGR_43(d, 75);
  QUORMGR_43(d, 2);     // closes the window itself
  QUORMGR_43(d, 70);    // to a closed window: dropped
  // Posting delivers nothing by itself; until the pump runs, only "create" is recorded.
  EXPECT_EQ(s.events.size(), 1u);
  pt::pump();
  // Command 2 appears only as "destroy", with no "control 2" before it, and 70 leaves no trace.
  std::vector<std::string> want = {"create", "control 903", "control 1", "control 75", "destroy"};
  EXPECT_EQ(s.events, want);
  EXPECT_FALSE(pt::windowAlive(d));
}

TEST_F(PlatWindows, SimulatedActsUpdateControlsThenPump) {
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 273, -1, handler, 1);
  pt::click(d, 141);
  EXPECT_TRUE(pt::checked(GET_CTL_WINDOW(d, 141)));
  pt::click(d, 140);
  EXPECT_TRUE(pt::checked(GET_CTL_WINDOW(d, 140)));
  EXPECT_FALSE(pt::checked(GET_CTL_WINDOW(d, 141)));
  pt::typeText(d, 100, "x > 1");
  EXPECT_EQ(pt::text(GET_CTL_WINDOW(d, 100)), "x > 1");
  QUORMGR_41(d, 141, 140, 141);
  EXPECT_TRUE(pt::checked(GET_CTL_WINDOW(d, 141)));
  EXPECT_FALSE(pt::checked(GET_CTL_WINDOW(d, 140)));
  // This call names the button to check and its group by window, not by id; checking 140 has to
  // clear 141, which was on.
  WINDOW group[2] = {GET_CTL_WINDOW(d, 140), GET_CTL_WINDOW(d, 141)};
  WIN_CHECK_RADIO_BUTTON(group[0], group, 2);
  EXPECT_TRUE(pt::checked(group[0]));
  EXPECT_FALSE(pt::checked(group[1]));
  QUORMGR_20(d, 100, 0);
  EXPECT_EQ(pt::focus(), GET_CTL_WINDOW(d, 100));
}

TEST_F(PlatWindows, EditSelectionIsClampedAndReplaced) {
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 273, -1, handler, 1);
  WINDOW edit = GET_CTL_WINDOW(d, 100);
  SET_TITLE(edit, "hello world");
  // The end 32767 is cut to the text length: "hello world" has 11 characters.
  WIN_SELECT_ITEM_TEXT(edit, 0, 32767);
  EXPECT_EQ(pt::editSelection(edit).start, 0);
  EXPECT_EQ(pt::editSelection(edit).end, 11);
  // The 16-bit message packs the start in the low word and the end in the high word, so 6 to 11
  // covers "world".
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(6, 11));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("there"));
  EXPECT_EQ(pt::text(edit), "hello there");
  LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  // After the replacement the selection is empty and sits behind the inserted text: 6 + 5 = 11 for
  // both ends.
  EXPECT_EQ(LOWORD(sel), 11);
  EXPECT_EQ(HIWORD(sel), 11);
  // The text holds 11 characters, so a limit of 12 leaves room for just one of the three marks.
  SendMessage(edit, EM_LIMITTEXT, 12, 0);
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("!!!"));
  EXPECT_EQ(pt::text(edit), "hello there!");  // the limit holds
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));  // 0..-1: everything
  EXPECT_EQ(pt::editSelection(edit).end, 12);
}

TEST_F(PlatWindows, RegistrationCanBeRefusedAndAppDataIsPerWindow) {
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 273, -1, handler, 1);
  // The last argument of the creating call becomes the window's first app data.
  EXPECT_EQ(GET_APP_DATA(d), 1);
  SET_APP_DATA(d, 0x1234);
  EXPECT_EQ(GET_APP_DATA(d), 0x1234);
  EXPECT_EQ(QUORMGR_69(d, 7, 273), 1);
  EXPECT_EQ(pt::registered().at(d), 273);
  QUORMGR_72(d);
  EXPECT_TRUE(pt::registered().empty());
  // The same registration that gave 1 above must now give 0.
  pt::refuseRegistration(true);
  EXPECT_EQ(QUORMGR_69(d, 7, 273), 0);
}

TEST_F(PlatWindows, TemplateProviderFillsDialogsWithNoTemplate) {
  // The provider has three answers: nullopt for an id it does not know, an empty list for a dialog
  // without controls, and a filled list for one with controls.
  pt::setTemplateProvider([](int32_t id) -> std::optional<std::vector<ControlTemplate>> {
    if (id == 501) return std::vector<ControlTemplate>{};
    if (id != 500) return std::nullopt;
    return std::vector<ControlTemplate>{{810, CtlClass::ListBox, "", LBS_EXTENDEDSEL}};
  });
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 500, -1, handler, 1);
  EXPECT_EQ(pt::windowClass(GET_CTL_WINDOW(d, 810)), "LISTBOX");
  WINDOW empty = CREATE_RES_DIALOG(WD_MODELESS, 501, -1, handler, 1);
  ASSERT_NE(empty, 0);
  // The empty list still made a window, only one without children.
  EXPECT_EQ(GetWindow(empty, GW_CHILD), 0);
}

// A dialog that neither a template nor the provider holds is no resource:
// nothing is made, opened or shown.
TEST_F(PlatWindows, ADialogTheResourcesLackIsNotMade) {
  // An empty template counts as a resource, so 700 is made from the template and 701 from the
  // provider, while 702 is in neither.
  pt::dialogTemplate(700, {});
  pt::setTemplateProvider([](int32_t id) -> std::optional<std::vector<ControlTemplate>> {
    if (id != 701) return std::nullopt;
    return std::vector<ControlTemplate>{};
  });
  EXPECT_NE(CREATE_RES_DIALOG(WD_MODELESS, 700, -1, handler, 1), 0);
  EXPECT_NE(CREATE_RES_DIALOG(WD_MODELESS, 701, -1, handler, 1), 0);
  EXPECT_EQ(CREATE_RES_DIALOG(WD_MODELESS, 702, -1, handler, 1), 0);
  // The modal form also returns 0 for a missing resource, and the transcript below has no "open
  // 702" from either call.
  EXPECT_EQ(CREATE_RES_DIALOG(WD_MODAL, 702, -1, handler, 1), 0);
  EXPECT_EQ(pt::openDialogs().size(), 2u);
  EXPECT_EQ(pt::transcript(), (std::vector<std::string>{"open 700", "open 701"}));
}

TEST_F(PlatWindows, AControlOfAnUnknownClassIsReported) {
  pt::dialogTemplate(600, {{103, CtlClass::Other, "", 0, "NoSuchClass"}, {1, CtlClass::Button, "OK"}});
  WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 600, -1, handler, 1);
  // The control of unknown class is left out and noted as one error, but the dialog and its OK
  // button are still made.
  EXPECT_EQ(GET_CTL_WINDOW(d, 103), 0);
  EXPECT_NE(GET_CTL_WINDOW(d, 1), 0);
  EXPECT_EQ(pt::errors().size(), 1u);
}
