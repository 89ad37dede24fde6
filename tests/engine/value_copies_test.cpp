// Working copies, commit, the Cancel snapshots and Reset.
#include <string>

#include "ops_fixture.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"

using opsfx::P;

namespace {

using Texts = std::vector<std::string>;

// One control of every kind; 311..313 a radio group; 360 an edit on three
// layers; 350 a drop-down of three items with its member radios; dialog 195
// a sub-dialog with a check box and a string list.
cbfw::File everyKind() {
  // Ids 331 and 332 have separate kinds of list because their items are copied differently: 331
  // holds plain strings, 332 holds items with element data. Id 360 yields three vectors next to
  // each other, so one id plus an offset of 0 to 2 reaches any of its layers.
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(194);
  d.push(10);
  d.check(301);
  d.radioGroup({311, 312, 313});
  d.edit(321, 21);
  d.stringList(331);
  d.varList(332);
  d.staticText(341, 21);
  d.dropDown(350, 1000, 3);
  d.radioGroup({351, 352, 353});
  d.layered(360, Kind::Edit, 3, 21);
  auto& s = p.dialog(195);
  s.check(401);
  s.stringList(431);
  return f;
}

// The tests move values between kept records, working records and two snapshots. Through
// _PROCIMAGEOP, 6 takes PermI from the kept values and 2 restores and destroys it; 1 takes WorkI
// from the working values and 4 restores and destroys it. Operations 3 and 5 are used on the ways
// out that keep the changes, 3 before a commit and 5 after Continue.
class ValueCopiesTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    // Strings 1000 to 1002 become "a", "b" and "c", the items of drop-down 350. They have to exist
    // before the load, and expectState relies on exactly these three.
    for (int i = 0; i < 3; ++i) plat::testing::resourceString(1000 + i, std::string(1, char('a' + i)));
    load(everyKind());
  }
  static ProcRecord& rec() { return _PROCEDUREVECTOR[P]; }
  // The offset k selects among records that share an id: kept(360, 1) is the second layer of the
  // edit. For every other control it stays 0.
  static ValueRecord& kept(int32_t id, int k = 0) { return rec().kept->rec[size_t(vi(id) + k)]; }
  static ControlVector& vec(int32_t index) { return rec().image->vectors[size_t(index)]; }
  // Items for a variable list: each with element data of its own.
  static void fillVars(ValueRecord& r, const Texts& names) {
    // SLIST_ADD appends to whatever the list already holds, so callers put a new list in the
    // record first. The item count goes into value, as it does for a string list.
    for (size_t i = 0; i < names.size(); ++i)
      SLIST_ADD(r.list.get(), 0, names[i].c_str(), SLIST_DATA(_NEWVLELEMENT(int32_t(i), 0)));
    r.value = int16_t(names.size());
  }

  // A state of every kind, in the records given by `at`.
  static void setState(ValueRecord& (*at)(int32_t, int), const std::string& tag) {
    // The accessor decides which pool is written, so one state can be set in the kept or the
    // working records and compared later in either. Push button 10 gets a value that expectState
    // does not check, because a commit does not carry it over.
    at(10, 0).value = 2;
    at(301, 0).value = 1;
    at(301, 0).enabled = 0;
    at(311, 0).value = 0;
    at(313, 0).value = 1;
    at(321, 0).text.assign(tag + "edit");
    at(321, 0).value = 1;
    at(331, 0).list.reset(SLIST_NEW());
    fill(at(331, 0), {tag + "a", tag + "b"});
    // A selection count is set so that a restore can be seen to clear it; expectState leaves it
    // out for that reason.
    at(331, 0).selCount = 1;
    at(332, 0).list.reset(SLIST_NEW());
    fillVars(at(332, 0), {tag + "v1"});
    at(341, 0).text.assign(tag + "static");
    at(350, 0).value = 2;
    // Only the middle layer gets a text, which catches a copy that handles just the first vector
    // of an id.
    at(360, 1).text.assign(tag + "layer2");
  }
  static void expectState(ValueRecord& (*at)(int32_t, int), const std::string& tag) {
    EXPECT_EQ(at(301, 0).value, 1);
    EXPECT_EQ(at(301, 0).enabled, 0);
    EXPECT_EQ(at(311, 0).value, 0);
    EXPECT_EQ(at(313, 0).value, 1);
    EXPECT_EQ(at(321, 0).text.s, tag + "edit");
    EXPECT_EQ(at(321, 0).value, 1);
    EXPECT_EQ(texts(at(331, 0).list.get()), (Texts{tag + "a", tag + "b"}));
    // setState never assigns this 2; it is the item count that goes with filling the list with two
    // strings.
    EXPECT_EQ(at(331, 0).value, 2);
    EXPECT_EQ(texts(at(332, 0).list.get()), Texts{tag + "v1"});
    EXPECT_EQ(at(341, 0).text.s, tag + "static");
    EXPECT_EQ(at(350, 0).value, 2);
    // setState does not touch these items either. They come from the resource strings, and a copy
    // or restore has to keep them along with the selected index.
    EXPECT_EQ(texts(at(350, 0).list.get()), (Texts{"a", "b", "c"}));
    EXPECT_EQ(at(360, 1).text.s, tag + "layer2");
  }
  static ValueRecord& keptAt(int32_t id, int k) { return kept(id, k); }
  static ValueRecord& workingAt(int32_t id, int k) { return working(P, vi(id) + k); }

  // Live copy of the layered edit: copy k (0-based) live, the others hidden.
  static void liveLayer(int k) {
    const int32_t first = vi(360);
    // The sign says whether a layer is live and the magnitude is its 1-based number. With k = 2
    // the three words become -1, -2, 3; with k = 1 they become -1, 2, -3.
    for (int j = 0; j < 3; ++j) vec(first + j).layer = int8_t(j == k ? j + 1 : -(j + 1));
  }
  static std::vector<int8_t> layers() {
    std::vector<int8_t> out;
    for (const ControlVector& v : rec().image->vectors)
      if (v.id == 360) out.push_back(v.layer);
    return out;
  }
};

}  // namespace

TEST_F(ValueCopiesTest, PermIGivesBackEveryKindListsAndLayers) {
  setState(keptAt, "old ");
  // The snapshot comes before liveLayer and the edits below, so whatever they change must be
  // undone by the restore.
  ASSERT_EQ(_PROCIMAGEOP(P, 6), 1);
  const int32_t live = vi(360);
  liveLayer(2);
  // everything changes after the snapshot
  kept(301, 0).value = 0;
  kept(301, 0).enabled = 1;
  kept(313, 0).value = 0;
  kept(321, 0).text.assign("new");
  fill(kept(331, 0), {"new"});
  kept(332, 0).list.reset(SLIST_NEW());
  // This is the same record as kept(360, 1), the one layer whose text expectState compares.
  rec().kept->rec[size_t(live + 1)].text.assign("new layer");
  kept(341, 0).text.assign("new");
  kept(350, 0).value = 0;

  ASSERT_EQ(_PROCIMAGEOP(P, 2), 1);
  EXPECT_FALSE(rec().permI) << "restore and destroy";
  // Before the restore the words were -1, -2, 3, so the first layer has to come alive again and
  // the third has to be hidden.
  EXPECT_EQ(layers(), (std::vector<int8_t>{1, -2, -3}));
  expectState(keptAt, "old ");
  EXPECT_EQ(kept(331, 0).selCount, 0) << "restored lists have no selection";
  EXPECT_TRUE(plat::testing::errors().empty());
}

TEST_F(ValueCopiesTest, WorkIRestoresTheOpenDialogsWorkingValues) {
  openMain();
  setState(workingAt, "open ");
  // WorkI is taken from the working pool, so the dialog must be open by now.
  ASSERT_EQ(_PROCIMAGEOP(P, 1), 1);
  setState(workingAt, "changed ");
  ASSERT_EQ(_PROCIMAGEOP(P, 4), 1);
  EXPECT_FALSE(rec().workI);
  expectState(workingAt, "open ");
  EXPECT_EQ(texts(kept(331, 0).list.get()), Texts{}) << "the kept values are not touched";

  // a second WorkI taken while one is held replaces it: one slot, the later values
  ASSERT_EQ(_PROCIMAGEOP(P, 1), 1);
  // The first snapshot holds 1 for the check box and the second 0, and the live value is then set
  // to 1. Reading 0 after the restore can only come from the second snapshot.
  workingAt(301, 0).value = 0;
  ASSERT_EQ(_PROCIMAGEOP(P, 1), 1);
  workingAt(301, 0).value = 1;
  // Unlike operation 4, this call leaves the image in place, which makes a second restore
  // possible. The argument 1 selects WorkI and 0 selects PermI; the image is destroyed separately
  // further down.
  _VRESTOREPROCIMAGE(P, 1);
  EXPECT_EQ(workingAt(301, 0).value, 0);
  // restoring twice: the slots were emptied, the lists come back empty
  _VRESTOREPROCIMAGE(P, 1);
  EXPECT_EQ(texts(workingAt(331, 0).list.get()), Texts{});
  // An emptied slot still leaves the record with a real list handle, so code that adds or counts
  // items needs no null check after a restore.
  EXPECT_NE(workingAt(331, 0).list.get(), 0);
  _VDESTROYIMAGE(P, 1);
  EXPECT_TRUE(plat::testing::errors().empty());
}

TEST_F(ValueCopiesTest, FillShowsTheKeptValuesAndCommitTakesTheWorkingOnes) {
  setState(keptAt, "kept ");
  kept(321, 0).validation = 3;
  // Only the window is opened here; the test performs the later steps itself, in this order:
  // allocate the pool, fill the dialog, then begin its values. That leaves room to put template
  // contents in the window first.
  const WINDOW dlg = openWindow(P, 194);
  // the template shows the group's first button checked
  WIN_CHECK_BOX(ctl(311), 1);
  SET_TITLE(ctl(341), "template");
  kept(341, 0).text.assign("");
  ASSERT_EQ(_ALLOCWORKINGPOOL(P), 1);
  ASSERT_EQ(_FILLDIALOGFROMVALUES(P, 194, 0), 1);
  _BEGINDIALOGVALUES(P, &rec().image->dialogs[0]);

  EXPECT_TRUE(plat::testing::checked(ctl(301)));
  EXPECT_FALSE(plat::testing::enabled(ctl(301))) << "an inactive control's window is disabled";
  EXPECT_FALSE(plat::testing::checked(ctl(311))) << "the whole group is set, buttons before the checked one too";
  EXPECT_TRUE(plat::testing::checked(ctl(313)));
  EXPECT_EQ(plat::testing::text(ctl(321)), "kept edit");
  EXPECT_EQ(plat::testing::text(ctl(341)), "template") << "an empty static keeps its template text";
  EXPECT_EQ(plat::testing::listLines(ctl(331)), (Texts{"kept a", "kept b"}));
  EXPECT_EQ(_DLG_DROPDOWN_COUNT_ALL(dlg, 350), 3);
  EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dlg, 350), 2);
  EXPECT_EQ(workingAt(321, 0).validation, 3);
  EXPECT_NE(workingAt(331, 0).list.get(), kept(331, 0).list.get()) << "the working list is a copy";
  // the sub-dialog's controls have working copies too, not yet in use
  EXPECT_EQ(vec(vi(401)).workingInUse, 0);
  EXPECT_EQ(vec(vi(301)).workingInUse, 1);

  setState(workingAt, "ok ");
  DialogRecord* main = &rec().image->dialogs[0];
  _ENDDIALOGVALUES(main, 1);
  // The return value is the number of controls handled, so equality with controlCount means that
  // none was skipped or failed.
  EXPECT_EQ(_COMMITDIALOGVALUES(main), int16_t(main->controlCount));
  expectState(keptAt, "ok ");
  EXPECT_EQ(kept(10, 0).value, 0) << "a push button's value does not keep";
  // Ownership passes to the kept record and the working handle becomes null. Otherwise freeing the
  // pool below would delete a list that the kept record still uses.
  EXPECT_FALSE(workingAt(331, 0).list) << "the working list moved into the kept record";
  EXPECT_FALSE(workingAt(350, 0).list);
  // The commit alone does not end the first opening; freeing the working pool does, as the next
  // two lines show.
  EXPECT_EQ(_BISFIRSTOPENING(P), 1);
  _FREEWORKINGPOOL(P);
  EXPECT_EQ(_BISFIRSTOPENING(P), 0) << "the main dialog closed once";
  EXPECT_TRUE(plat::testing::errors().empty()) << "no list deleted twice";

  // the next opening copies the kept lists afresh
  openMain();
  EXPECT_EQ(texts(workingAt(331, 0).list.get()), (Texts{"ok a", "ok b"}));
  // a reload is a first opening again
  _FREEWORKINGPOOL(P);
  _UNLOADPROCIMAGE(P);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  EXPECT_EQ(_BISFIRSTOPENING(P), 1);
}

TEST_F(ValueCopiesTest, ResetPutsEveryKindBackAndTakesANewPermI) {
  openMain();
  // Both pools get a changed state with different tags, so a Reset that cleared only one of them
  // would fail in the loop below.
  setState(workingAt, "w ");
  setState(keptAt, "k ");
  liveLayer(1);
  vec(vi(10)).lengthWord = 2;
  _DISABLECTL(OpWords::of({301}), P);
  // A WorkI is held when Reset runs. It has to be dropped, or a later cancel would bring back
  // values from before the Reset.
  ASSERT_EQ(_PROCIMAGEOP(P, 1), 1);

  ASSERT_EQ(_CLEARMEM(P), 1);
  EXPECT_TRUE(rec().permI);
  EXPECT_FALSE(rec().workI);
  EXPECT_EQ(layers(), (std::vector<int8_t>{1, -2, -3}));
  EXPECT_EQ(vec(vi(10)).lengthWord, 0);
  for (auto at : {keptAt, workingAt}) {
    EXPECT_EQ(at(301, 0).value, 0);
    EXPECT_EQ(at(301, 0).enabled, 1);
    // A radio group does not go back to all off: its first button, 311, becomes the checked one.
    EXPECT_EQ(at(311, 0).value, 1);
    EXPECT_EQ(at(313, 0).value, 0);
    EXPECT_EQ(at(321, 0).text.s, "");
    EXPECT_EQ(texts(at(331, 0).list.get()), Texts{});
    EXPECT_EQ(at(331, 0).value, 0);
    EXPECT_EQ(texts(at(332, 0).list.get()), Texts{});
    EXPECT_EQ(at(341, 0).text.s, "");
    EXPECT_EQ(at(350, 0).value, 0);
  }
  EXPECT_TRUE(plat::testing::enabled(ctl(301)));
  EXPECT_TRUE(plat::testing::checked(ctl(311)));
  EXPECT_FALSE(plat::testing::checked(ctl(313)));
  EXPECT_EQ(plat::testing::text(ctl(321)), "");
  EXPECT_TRUE(plat::testing::listLines(ctl(331)).empty());
  EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(_GETDIALOGWINDOW(P, 194), 350), 0);
  // the snapshot holds the Reset values: a Cancel now gives them back
  kept(301, 0).value = 1;
  _PROCIMAGEOP(P, 2);
  EXPECT_EQ(kept(301, 0).value, 0);
}

TEST_F(ValueCopiesTest, OpeningsLeaveNoListOrBlockBehind) {
  // The baseline is counted after loading, since the loaded records own lists of their own.
  const int slistsAtLoad = plat::testing::liveSlists();
  for (int opening = 0; opening < 3; ++opening) {
    openMain();
    // The first pass runs without a PermI, so operation 3 at its end must cope with there being
    // nothing to discard.
    if (opening > 0) {
      ASSERT_EQ(_PROCIMAGEOP(P, 6), 1);
    }
    setState(workingAt, "w ");
    // a sub-dialog opened and left with Continue, one opened and cancelled
    ASSERT_EQ(_PROCIMAGEOP(P, 1), 1);
    _PROCIMAGEOP(P, 5);
    ASSERT_EQ(_PROCIMAGEOP(P, 1), 1);
    _PROCIMAGEOP(P, 4);
    DialogRecord* main = &rec().image->dialogs[0];
    _ENDDIALOGVALUES(main, 1);
    // The second pass restores PermI and skips the commit, leaving its working lists for the pool
    // to free. The other passes move theirs into the kept records, so both ways of disposing of a
    // list are counted.
    if (opening == 1) {
      _PROCIMAGEOP(P, 2);  // Cancel
    } else {
      _PROCIMAGEOP(P, 3);
      _COMMITDIALOGVALUES(main);
    }
    _FREEWORKINGPOOL(P);
  }
  _CLEARMEM(P);
  // Reset has just taken a new PermI with its own list copies. It must go before the count can
  // equal the baseline.
  _VDESTROYIMAGE(P, 0);
  EXPECT_EQ(plat::testing::liveSlists(), slistsAtLoad);
  _UNLOADPROCIMAGE(P);
  _CLEARPROCRECORD(P);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
  EXPECT_EQ(plat::testing::liveSlists(), 0);
  EXPECT_TRUE(plat::testing::errors().empty());
}

TEST_F(ValueCopiesTest, ASnapshotThatCannotBeMadeLosesNoKeptValue) {
  struct Case {
    const char* name;
    int16_t operation;
    int failNth;   // which heap allocation fails
    int16_t alert;
  };
  const std::vector<Case> cases = {
      {"PermI block", 6, 1, 3379},
      {"PermI list item copy", 6, 2, 3379},
      {"WorkI block", 1, 1, 3380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds everything, because alerts, snapshots and the first-opening state would
    // carry over. The platform reset also calls for the resource strings to be registered again
    // before the load.
    resetLibraryForTests();
    plat::testing::reset();
    for (int i = 0; i < 3; ++i) plat::testing::resourceString(1000 + i, std::string(1, char('a' + i)));
    load(everyKind());
    setState(keptAt, "kept ");
    _FREEWORKINGPOOL(P);  // a later opening
    openMain();
    const int blocks = plat::testing::liveBlocks("DlgMisc");
    const int slists = plat::testing::liveSlists();
    // The failure is armed directly before the operation, so the count starts there: for operation
    // 6, allocation 1 is the snapshot block and allocation 2 the first item copied into it.
    plat::testing::failAllocation(c.failNth);
    EXPECT_EQ(_PROCIMAGEOP(P, c.operation), 0);
    ASSERT_EQ(plat::testing::alerts().size(), 1u);
    EXPECT_EQ(plat::testing::alerts()[0].number, c.alert);
    EXPECT_FALSE(rec().permI);
    EXPECT_FALSE(rec().workI);
    // In the second case the block already exists when the item copy fails, so the unfinished
    // snapshot has to be released in full for both counts to match.
    EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), blocks);
    EXPECT_EQ(plat::testing::liveSlists(), slists);
    // Cancel finds nothing to restore, and this opening is not a first one
    EXPECT_EQ(_BISFIRSTOPENING(P), 0);
    _ENDDIALOGVALUES(&rec().image->dialogs[0], 2);
    // The restore that matches the failed operation is still called, as a cancel would do. With no
    // image to read, it must leave the kept values alone.
    _PROCIMAGEOP(P, c.operation == 6 ? 2 : 4);
    _FREEWORKINGPOOL(P);
    expectState(keptAt, "kept ");
  }

  // no working pool: nothing is filled, out of memory is reported
  resetLibraryForTests();
  plat::testing::reset();
  load(everyKind());
  plat::testing::failAllocation(1);
  EXPECT_EQ(_ALLOCWORKINGPOOL(P), 0);
  EXPECT_EQ(_FILLDIALOGFROMVALUES(P, 194, 0), 0);
  ASSERT_FALSE(plat::testing::messages().empty());
  EXPECT_EQ(plat::testing::messages().back().ordinal, 31);
}

TEST_F(ValueCopiesTest, ValuesListFindsTheControlInAnyPool) {
  openMain();
  fill(kept(431, 0), {"sub"});
  ASSERT_EQ(_PROCIMAGEOP(P, 6), 1);
  const int32_t sub = _FINDDIALOGINDEX(P, 195);
  // The lookup takes a position within the dialog, so the dialog's first vector is subtracted from
  // the index that runs over the whole image.
  const int16_t inSub = int16_t(vi(431) - rec().image->dialogs[size_t(sub)].firstVector);
  OwnedSList* l = _GETVALUESLIST(P, rec().permI.get(), int16_t(sub), inSub);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(texts(l->get()), Texts{"sub"});
  // For the kept pool the result is the address of the record's own list, not a copy, so changes
  // made through it reach the kept values.
  EXPECT_EQ(_GETVALUESLIST(P, rec().kept.get(), int16_t(sub), inSub), &kept(431, 0).list);
  // The file has two dialogs, so index 7 is out of range; that and a missing pool both give null.
  EXPECT_EQ(_GETVALUESLIST(P, rec().kept.get(), 7, 0), nullptr);
  EXPECT_EQ(_GETVALUESLIST(P, nullptr, 0, 0), nullptr);
}

TEST_F(ValueCopiesTest, ASubDialogCancelShowsTheMainDialogsValuesAgain) {
  kept(311, 0).value = 1;
  kept(321, 0).text.assign("before");
  kept(341, 0).text.assign("label");
  kept(331, 0).list.reset(SLIST_NEW());
  fill(kept(331, 0), {"a", "b"});
  kept(350, 0).value = 2;
  const WINDOW dlg = openMain();
  ASSERT_EQ(_PROCIMAGEOP(P, 1), 1);

  // a sub-dialog's ops change controls of the main dialog, values and windows
  auto words = [](std::array<int32_t, 5> a) { return OpWords::fromParams(a); };
  // These calls change the value and the window together. For the texts and the string list the
  // test changes each side by hand, so the restore has to put back both.
  _CHECKCHECKBOX(words({301}), P);
  _CHECKRADIO(words({313}), P);
  _DISABLECTL(words({321}), P);
  workingAt(321, 0).text.assign("changed");
  SET_TITLE(ctl(321), "changed");
  workingAt(341, 0).text.assign("other");
  SET_TITLE(ctl(341), "other");
  fill(workingAt(331, 0), {"c"});
  WIN_LIST_CLEAR(ctl(331));
  _SELECTDROPDOWNITEM(words({350, 0, 194}), P);
  // The selection must really have moved from 2 to 0 first, or the check for 2 after the cancel
  // would prove nothing.
  ASSERT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dlg, 350), 0);

  _PROCIMAGEOP(P, 4);
  EXPECT_FALSE(plat::testing::checked(ctl(301)));
  EXPECT_TRUE(plat::testing::checked(ctl(311)));
  EXPECT_FALSE(plat::testing::checked(ctl(313)));
  EXPECT_TRUE(plat::testing::enabled(ctl(321)));
  EXPECT_EQ(plat::testing::text(ctl(321)), "before");
  EXPECT_EQ(plat::testing::text(ctl(341)), "label");
  EXPECT_EQ(plat::testing::listLines(ctl(331)), (Texts{"a", "b"}));
  EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dlg, 350), 2);
  // Showing the values again must not append the three items a second time, which would give 6.
  EXPECT_EQ(_DLG_DROPDOWN_COUNT_ALL(dlg, 350), 3);
  EXPECT_TRUE(plat::testing::errors().empty());
}
