// The event handler of procedure dialogs: first and later openings, OK,
// Cancel, Reset, Paste, Help, the close box, sub-dialogs with Continue and
// Cancel, the pending-edit rule, focus and the dictionary stamp.
#include <algorithm>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/quormgr.h"
#include "platform/win16.h"
#include "quordlg/dictionary.h"
#include "quordlg/value_copies.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

constexpr int32_t P = 50, MAIN = 150, SUB = 1510;
constexpr int32_t OK = 1, CANCEL = 2, PASTE = 6, RESET = 8;
constexpr int32_t CHECK = 301, EDIT = 321, LIST = 331, LAYERED = 341, OPEN_SUB = 40;
constexpr int32_t SUB_CHECK = 501, CONTINUE = 20;

// Procedure 50: OK, Cancel, Paste, Reset, a check box checked by the default
// ops, an edit, a string list, a control on two layers and a button opening
// sub-dialog 1510 (Continue, Cancel and a check box of its own).
cbfw::File procedureFile() {
  cbfw::File f;
  cbfw::Proc& p = f.proc(P);
  cbfw::Dialog& d = p.dialog(MAIN);
  d.push(OK);
  d.push(CANCEL);
  d.push(PASTE);
  d.push(RESET);
  d.check(CHECK);
  d.edit(EDIT, 32);
  d.stringList(LIST);
  d.layered(LAYERED, Kind::Check, 2);
  d.push(OPEN_SUB).on(0, {cbfw::op(69, {SUB})});
  d.staticText(99, 16);
  d.push(9000 + MAIN);
  cbfw::Dialog& s = p.dialog(SUB);
  s.push(CONTINUE);
  s.push(CANCEL);
  s.check(SUB_CHECK);
  s.push(9000 + SUB);
  p.defaultOp(cbfw::op(36, {CHECK}));
  return f;
}

}  // namespace

class DialogEventsTest : public DialogTest {};

TEST_F(DialogEventsTest, FirstOpeningLoadsFillsAndRunsDefaultThenOpeningOps) {
  start(procedureFile());
  const WINDOW w = open(MAIN);
  ASSERT_NE(w, 0);
  ASSERT_TRUE(rec().loaded());
  EXPECT_EQ(rec().state, -2);
  EXPECT_EQ(rec().currentDialog, MAIN);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0:-1", "301:4", "9150:1"}));
  EXPECT_TRUE(pt::checked(ctl(w, CHECK)));
  EXPECT_EQ(describeControl(w, CHECK), "enabled=1 value=1");
  EXPECT_EQ(pt::registered().count(w), 1u);
  EXPECT_EQ(_GETDIALOGRECORDOFWINDOW(w, nullptr), &rec().image->dialogs[0]);
  // a first opening takes no PermI: its Cancel unloads instead
  EXPECT_FALSE(rec().permI);
}

TEST_F(DialogEventsTest, OkCommitsAndALaterOpeningShowsTheKeptValues) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  const int blocksOpen = pt::liveBlocks("DlgMisc");
  pu::click(w, CHECK);
  pu::type(w, EDIT, "abc");
  pu::click(w, OK);
  EXPECT_FALSE(pt::windowAlive(w));
  EXPECT_EQ(rec().currentDialog, 0);
  EXPECT_EQ(rec().valuesAccepted, 1);
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 0);
  EXPECT_TRUE(pt::registered().empty());
  EXPECT_FALSE(rec().working);
  EXPECT_EQ(kept(CHECK).value, 0);
  EXPECT_EQ(kept(EDIT).text.s, "abc");

  takeEvents();
  w = open(MAIN);
  ASSERT_NE(w, 0);
  // accepted values: the default ops do not run again
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"9150:1"}));
  EXPECT_EQ(describeControl(w, CHECK), "enabled=1 value=0");
  EXPECT_EQ(describeControl(w, EDIT), "enabled=1 text=\"abc\"");
  EXPECT_FALSE(pt::checked(ctl(w, CHECK)));
  EXPECT_EQ(pt::text(ctl(w, EDIT)), "abc");
  EXPECT_TRUE(rec().permI);
  // the app data of the closed window went with it
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), blocksOpen + 1);  // + PermI
}

TEST_F(DialogEventsTest, CancelOfAFirstOpeningUnloadsAndTheNextOpeningStartsAfresh) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::click(w, CHECK);
  pu::click(w, CANCEL);
  EXPECT_FALSE(pt::windowAlive(w));
  EXPECT_FALSE(rec().loaded());
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 1);
  EXPECT_TRUE(pt::registered().empty());
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);

  takeEvents();
  w = open(MAIN);
  ASSERT_TRUE(rec().loaded());
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 0);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0:-1", "301:4", "9150:1"}));
  EXPECT_EQ(describeControl(w, CHECK), "enabled=1 value=1");
}

TEST_F(DialogEventsTest, CancelOfALaterOpeningRestoresValuesListsAndLayers) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::click(w, OK);
  w = open(MAIN);
  ASSERT_NE(w, 0);
  // what the user and the actions changed while the dialog was open
  pu::click(w, CHECK);
  SLIST_ADD(value(LIST)->list.get(), 0, "added", 0);
  const int32_t first = _LGETCTLINDEXINPROCVEC(P, LAYERED);
  rec().image->vectors[size_t(first)].layer = -1;
  rec().image->vectors[size_t(first) + 1].layer = 2;
  pu::click(w, CANCEL);

  EXPECT_FALSE(pt::windowAlive(w));
  ASSERT_TRUE(rec().loaded());
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 1);
  EXPECT_EQ(rec().currentDialog, 0);
  EXPECT_EQ(kept(CHECK).value, 1);
  EXPECT_EQ(SLIST_COUNT(kept(LIST).list.get()), 0);
  EXPECT_EQ(rec().image->vectors[size_t(first)].layer, 1);
  EXPECT_EQ(rec().image->vectors[size_t(first) + 1].layer, -2);
  EXPECT_FALSE(rec().permI);
  EXPECT_TRUE(pt::registered().empty());
}

TEST_F(DialogEventsTest, ResetRunsItsOpsThenRestoresTheDefaults) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::click(w, OK);
  w = open(MAIN);
  pu::click(w, CHECK);
  EXPECT_EQ(describeControl(w, CHECK), "enabled=1 value=0");
  pu::type(w, EDIT, "xy");
  takeEvents();
  pu::click(w, RESET);
  EXPECT_TRUE(pt::windowAlive(w));
  // the edit's focus loss, Reset's own ops, then the default ops
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"321:16", "8:1", "0:-1", "301:4"}));
  EXPECT_EQ(describeControl(w, CHECK), "enabled=1 value=1");
  EXPECT_EQ(describeControl(w, EDIT), "enabled=1 text=\"\"");
  EXPECT_EQ(rec().valuesAccepted, 0);
  EXPECT_EQ(rec().stop, 0);
}

TEST_F(DialogEventsTest, ResetDuringAFirstOpeningKeepsTheProcedureLoadedOnCancel) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::type(w, EDIT, "before");
  pu::click(w, RESET);
  EXPECT_TRUE(rec().permI);
  pu::type(w, EDIT, "after");
  pu::click(w, CANCEL);
  ASSERT_TRUE(rec().loaded());
  EXPECT_EQ(kept(EDIT).text.s, "");  // as Reset left it
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 1);
}

TEST_F(DialogEventsTest, ResetRefusedByItsOpsChangesNothing) {
  cbfw::File f = procedureFile();
  f.proc(P).dialogs[0].controls[3].on(0, {dlgfx::refuser()});
  start(f);
  WINDOW w = open(MAIN);
  pu::click(w, CHECK);
  refusing_ = true;
  pu::click(w, RESET);
  EXPECT_EQ(describeControl(w, CHECK), "enabled=1 value=0");
  EXPECT_EQ(rec().stop, 0);
}

TEST_F(DialogEventsTest, SubDialogContinueCommitsOnlyItsControlsAndCancelRestoresThem) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::click(w, OK);
  w = open(MAIN);
  ASSERT_EQ(kept(CHECK).value, 1);
  pu::click(w, CHECK);  // main: 1 -> 0, not committed
  pt::pushModalStep([] {
    const WINDOW s = pt::dialogWindow(SUB);
    ASSERT_NE(s, 0);
    pu::click(s, SUB_CHECK);
    pu::click(s, CONTINUE);
  });
  pu::click(w, OPEN_SUB);
  EXPECT_EQ(pt::dialogWindow(SUB), 0);
  EXPECT_EQ(kept(SUB_CHECK).value, 1);
  EXPECT_EQ(kept(CHECK).value, 1);
  EXPECT_EQ(value(CHECK)->value, 0);
  EXPECT_EQ(rec().currentDialog, MAIN);
  EXPECT_FALSE(rec().workI);
  EXPECT_EQ(pt::registered().size(), 1u);  // only the main dialog
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 0);

  pt::pushModalStep([this] {
    const WINDOW s = pt::dialogWindow(SUB);
    ASSERT_NE(s, 0);
    EXPECT_EQ(describeControl(s, SUB_CHECK), "enabled=1 value=1");
    pu::click(s, SUB_CHECK);
    EXPECT_EQ(value(SUB_CHECK)->value, 0);
    pu::click(s, CANCEL);
  });
  pu::click(w, OPEN_SUB);
  EXPECT_EQ(pt::dialogWindow(SUB), 0);
  EXPECT_EQ(value(SUB_CHECK)->value, 1);
  EXPECT_TRUE(pt::windowAlive(w));
  EXPECT_EQ(rec().currentDialog, MAIN);
  // a sub-dialog's Cancel is no cancel of the procedure
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 0);
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(DialogEventsTest, PendingEditShowsTheAlertAndLetsCancelResetAndHelpThrough) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  SET_TITLE(ctl(w, EDIT), "12x");
  rec().pendingEdit = EDIT;  // another module asks for this edit to be corrected
  pu::click(w, OK);
  EXPECT_TRUE(pt::windowAlive(w));
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1010}));
  EXPECT_EQ(rec().pendingEdit, -EDIT);
  EXPECT_EQ(pt::editSelection(ctl(w, EDIT)).start, 0);
  EXPECT_EQ(pt::editSelection(ctl(w, EDIT)).end, 3);
  EXPECT_EQ(g_dialogBusy, 0);

  for (int32_t through : {900, RESET}) {
    rec().pendingEdit = EDIT;
    pt::dispatch(w, EVENT{E_CONTROL, {int16_t(through), CtlClass::Button, {}, {}}, {}});
    EXPECT_EQ(alertNumbers().size(), 1u) << through;
  }
  EXPECT_EQ(rec().pendingEdit, 0);  // Reset cleared it
  rec().pendingEdit = EDIT;
  pu::click(w, CANCEL);
  EXPECT_FALSE(pt::windowAlive(w));
  EXPECT_EQ(alertNumbers().size(), 1u);
}

TEST_F(DialogEventsTest, PasteShowsItsNoteAndHelpShowsTheDialogsTopic) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::click(w, PASTE);
  ASSERT_EQ(pt::notes().size(), 1u);
  EXPECT_EQ(pt::notes()[0].number, 6607);
  EXPECT_TRUE(pt::windowAlive(w));

  pt::namedSetting("DbgHelp", 1);
  pt::dispatch(w, EVENT{E_CONTROL, {5400, CtlClass::Button, {}, {}}, {}});
  EXPECT_EQ(pt::helpShown(), (std::vector<int32_t>{MAIN}));
  EXPECT_EQ(pt::xvtNotes(), 1);
}

TEST_F(DialogEventsTest, CloseBoxActsAsCancel) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::closebox(w);
  EXPECT_FALSE(pt::windowAlive(w));
  EXPECT_FALSE(rec().loaded());
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 1);
}

TEST_F(DialogEventsTest, CloseBoxWithoutOkOrCancelStaysOpen) {
  cbfw::File f;
  f.proc(P).dialog(MAIN).check(CHECK);
  start(f);
  WINDOW w = open(MAIN);
  pu::closebox(w);
  EXPECT_TRUE(pt::windowAlive(w));
  ASSERT_EQ(pt::alerts().size(), 1u);
  EXPECT_EQ(pt::alerts()[0].number, 3346);
  EXPECT_EQ(std::get<std::string>(pt::alerts()[0].args.at(0)), "EVM001");
}

TEST_F(DialogEventsTest, RefusalsKeepTheDialogOpenAndOnlyCancelLeavesTheStopFlag) {
  // OK refused in its first phase: stays, flag cleared; refused in its second
  // phase: closes anyway, and the run is no cancel; Cancel refused: stays
  struct Case {
    int slot;
    int32_t button;
    bool closes;
  } cases[] = {{0, OK, false}, {1, OK, true}, {0, CANCEL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " slot " + std::to_string(c.slot));
    cbfw::File f = procedureFile();
    f.proc(P).dialogs[0].controls[size_t(c.button - 1)].on(c.slot, {dlgfx::refuser()});
    start(f);
    WINDOW w = open(MAIN);
    refusing_ = true;
    pu::click(w, c.button);
    refusing_ = false;
    EXPECT_EQ(pt::windowAlive(w), !c.closes);
    EXPECT_EQ(rec().stop, 0);
    EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 0);
    EXPECT_EQ(pt::registered().size(), c.closes ? 0u : 1u);
    if (pt::windowAlive(w)) pu::click(w, CANCEL);
    TearDown();
    SetUp();
    events_.clear();
  }
}

TEST_F(DialogEventsTest, OpeningOpsThatRefuseRelayTheDialogOutAndLeaveItOpen) {
  cbfw::File f = procedureFile();
  f.proc(P).dialogs[0].controls.back().on(0, {dlgfx::refuser()});
  start(f);
  refusing_ = true;
  WINDOW w = open(MAIN);
  ASSERT_TRUE(pt::windowAlive(w));
  EXPECT_EQ(rec().stop, 0);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 32767);
}

TEST_F(DialogEventsTest, OkWaitsForTheEngineWhenTheProcedureHasCommandText) {
  cbfw::File f = procedureFile();
  f.proc(P).command("FREQUENCIES");
  start(f);
  WINDOW w = open(MAIN);
  pt::engineReady(false);
  pu::click(w, OK);
  EXPECT_TRUE(pt::windowAlive(w));
  ASSERT_EQ(pt::notes().size(), 1u);
  EXPECT_EQ(pt::notes()[0].number, 3381);
  EXPECT_FALSE(ran("1:1"));
  pt::engineReady(true);
  pu::click(w, OK);
  EXPECT_FALSE(pt::windowAlive(w));
  ASSERT_EQ(pt::submitted().size(), 1u);
  EXPECT_EQ(pt::submitted()[0].text.rfind("FREQUENCIES", 0), 0u);
}

TEST_F(DialogEventsTest, AnOpeningThatCannotGoOnClosesAndLeavesNothingBehind) {
  // registration refused
  start(procedureFile());
  pt::refuseRegistration(true);
  WINDOW w = open(MAIN);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3346}));
  EXPECT_FALSE(rec().loaded());
  pt::refuseRegistration(false);

  // a sub-dialog of a procedure that is not loaded
  _EVENTMAPPERNEWDIALOG(P, WD_MODAL, SUB);
  EXPECT_EQ(pt::dialogWindow(SUB), 0);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3346, 3346}));
  EXPECT_FALSE(rec().loaded());

  // any allocation of the first opening refused: either the dialog opens
  // (and Cancel unloads it) or it closes at once; nothing stays behind
  for (int nth = 1; nth <= 8; ++nth) {
    SCOPED_TRACE(nth);
    pt::failAllocation(nth);
    w = open(MAIN);
    pt::failAllocation(0);
    if (w != 0) pu::click(w, CANCEL);
    EXPECT_EQ(pt::dialogWindow(MAIN), 0);
    EXPECT_FALSE(rec().loaded());
    EXPECT_TRUE(pt::registered().empty());
    EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
  }
}

TEST_F(DialogEventsTest, FocusResetsOnceAfterTheWorkingFileChanged) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::click(w, OK);
  w = open(MAIN);
  pu::click(w, CHECK);
  rec().state = 5;  // the stamp of an earlier fill
  _DLGDICT.stamp = 10;
  takeEvents();

  // a focus loss does nothing
  pt::dispatch(w, EVENT{E_FOCUS, {}, {false}});
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(value(CHECK)->value, 0);

  pu::activate(w);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0:-1", "301:4"}));
  EXPECT_EQ(value(CHECK)->value, 1);
  EXPECT_EQ(rec().valuesAccepted, 0);
  // the default ops filled no list: the next focus does not Reset again
  EXPECT_EQ(rec().state, -2);
  pu::click(w, CHECK);
  takeEvents();
  pu::activate(w);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(value(CHECK)->value, 0);
}

TEST_F(DialogEventsTest, EventsOfNoProcedureDialogOrWhileBusyAreIgnored) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  takeEvents();
  g_dialogBusy = 77;
  pu::click(w, CHECK);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(value(CHECK)->value, 1);
  g_dialogBusy = 0;
  EXPECT_EQ(_EVENTMAPPER_CB(12345, nullptr), 1);
  EVENT ev{E_CONTROL, {OK, CtlClass::Button, {}, {}}, {}};
  EXPECT_EQ(_EVENTMAPPER_CB(12345, &ev), 1);
  EXPECT_TRUE(pt::windowAlive(w));
}

TEST_F(DialogEventsTest, TheHandlerRefusesEverythingBeforeStartUp) {
  EVENT ev{E_CONTROL, {OK, CtlClass::Button, {}, {}}, {}};
  EXPECT_EQ(_EVENTMAPPER_CB(1, &ev), 0);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3362}));
}

TEST_F(DialogEventsTest, ForcedFocusOutDoesNotKeepTheClickedControlFromRunning) {
  // the edit's focus-out refuses; the check box's two ops still both run
  cbfw::File f = procedureFile();
  cbfw::Dialog& d = f.proc(P).dialogs[0];
  d.controls[5].on(4, {dlgfx::refuser()});                             // edit 321, event 16
  d.controls[4].on(0, {cbfw::op(36, {302}), cbfw::op(36, {303})});    // check 301, event 4
  d.check(302);
  d.check(303);
  start(f);
  WINDOW w = open(MAIN);
  pu::click(w, CHECK);  // 1 -> 0
  takeEvents();
  rec().pendingEdit = -EDIT;  // the edit has the focus, but no focus loss came
  refusing_ = true;
  pt::dispatch(w, EVENT{E_CONTROL, {CHECK, CtlClass::CheckBox, {}, {}}, {}});
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"321:16", "301:4", "302:4", "303:4"}));
  EXPECT_EQ(rec().pendingEdit, 0);
  EXPECT_EQ(rec().stop, 0);
}

TEST_F(DialogEventsTest, LaterOpeningWithoutItsSnapshotStaysLoadedOnCancel) {
  start(procedureFile());
  WINDOW w = open(MAIN);
  pu::click(w, CHECK);
  pu::click(w, OK);
  // the n-th allocation of the reopening is PermI's: find it by its alert
  for (int nth = 1; nth <= 6; ++nth) {
    pt::failAllocation(nth);
    w = open(MAIN);
    pt::failAllocation(0);
    const std::vector<int16_t> alerts = alertNumbers();
    const bool noSnapshot = std::find(alerts.begin(), alerts.end(), 3379) != alerts.end();
    pu::click(w, CANCEL);
    if (!noSnapshot) continue;
    EXPECT_TRUE(rec().loaded());
    EXPECT_EQ(kept(CHECK).value, 0);
    return;
  }
  FAIL() << "PermI was never refused";
}

TEST_F(DialogEventsTest, ContinueOfTheFirstDialogEndsTheOpeningAsOkDoes) {
  cbfw::File f = procedureFile();
  f.proc(P).dialogs[0].push(CONTINUE);
  start(f);
  WINDOW w = open(MAIN);
  pu::click(w, CHECK);
  pu::click(w, CONTINUE);
  EXPECT_FALSE(pt::windowAlive(w));
  EXPECT_FALSE(rec().working);
  EXPECT_FALSE(rec().permI);
  EXPECT_EQ(rec().currentDialog, 0);
  EXPECT_EQ(rec().valuesAccepted, 1);
  EXPECT_EQ(kept(CHECK).value, 0);
  EXPECT_TRUE(pt::registered().empty());
  EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 0);
  // the next opening is a later one: it takes PermI and keeps the values
  w = open(MAIN);
  EXPECT_TRUE(rec().permI);
  EXPECT_EQ(describeControl(w, CHECK), "enabled=1 value=0");
}

TEST_F(DialogEventsTest, ContinueRefusedStaysOpenAndASecondPhaseRefusalIsNoCancel) {
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    cbfw::File f = procedureFile();
    f.proc(P).dialogs[1].controls[0].on(slot, {dlgfx::refuser()});
    start(f);
    const WINDOW w = open(MAIN);
    bool stayed = false;
    pt::pushModalStep([&] {
      const WINDOW s = pt::dialogWindow(SUB);
      ASSERT_NE(s, 0);
      pu::click(s, SUB_CHECK);
      refusing_ = true;
      pu::click(s, CONTINUE);
      refusing_ = false;
      stayed = pt::windowAlive(s);
      EXPECT_EQ(rec().stop, 0);
      EXPECT_EQ(_BWASPROCDLGCANCELLED(P), 0);
      if (stayed) pu::click(s, CANCEL);
    });
    pu::click(w, OPEN_SUB);
    EXPECT_EQ(stayed, slot == 0);
    EXPECT_EQ(pt::dialogWindow(SUB), 0);
    EXPECT_EQ(kept(SUB_CHECK).value, slot == 0 ? 0 : 1);
    EXPECT_EQ(rec().currentDialog, MAIN);
    pu::click(w, CANCEL);
    TearDown();
    SetUp();
    events_.clear();
  }
}

// Ids 2, 6, 8 and 900 stand in every dialog of a procedure.  The events of
// a dialog's own controls run the ops of that dialog's copy: a sub-dialog's
// Cancel runs its own ops, not those of the main dialog's Cancel.
TEST_F(DialogEventsTest, SubDialogCancelRunsItsOwnCancelOps) {
  cbfw::File f = procedureFile();
  f.proc(P).dialogs[0].controls[1].on(0, {cbfw::op(36, {302})});
  f.proc(P).dialogs[0].check(302);
  f.proc(P).dialogs[1].controls[1].on(0, {cbfw::op(36, {SUB_CHECK})});
  start(f);
  const WINDOW w = open(MAIN);
  takeEvents();
  pt::pushModalStep([] { pu::click(pt::dialogWindow(SUB), CANCEL); });
  pu::click(w, OPEN_SUB);
  EXPECT_EQ(pt::dialogWindow(SUB), 0);
  EXPECT_TRUE(pt::windowAlive(w));
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"40:1", "10510:1", "2:1", "501:4"}));
  // the main dialog's Cancel still runs the main dialog's ops
  pu::click(w, CANCEL);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"2:1", "302:4"}));
}

// The window of a control whose id an earlier, closed sub-dialog also holds
// is the open dialog's; other lookups keep the procedure's first copy.
TEST_F(DialogEventsTest, ControlWindowIsThatOfTheDialogWhoseControlItIs) {
  constexpr int32_t OTHER_SUB = 1511, SHARED = 900;
  cbfw::File f = procedureFile();
  cbfw::Proc& pr = f.proc(P);
  pr.dialogs[0].push(41).on(0, {cbfw::op(69, {OTHER_SUB})});
  pr.dialogs[1].push(SHARED);
  cbfw::Dialog& other = pr.dialog(OTHER_SUB);
  other.push(CONTINUE);
  other.push(CANCEL);
  other.push(SHARED);
  other.push(9000 + OTHER_SUB);
  start(f);
  const WINDOW w = open(MAIN);
  WINDOW seen = 0, own = 0;
  int32_t firstHolder = 0;
  pt::pushModalStep([&] {
    own = GET_CTL_WINDOW(pt::dialogWindow(OTHER_SUB), SHARED);
    seen = _GETCTLWINDOW(P, SHARED);
    firstHolder = _FINDCTLDIALOG(P, SHARED);
    pu::click(pt::dialogWindow(OTHER_SUB), CANCEL);
  });
  pu::click(w, 41);
  EXPECT_NE(own, 0);
  EXPECT_EQ(seen, own);
  EXPECT_EQ(firstHolder, SUB);
  EXPECT_EQ(_GETCTLWINDOW(P, SHARED), 0);  // no dialog holding it is open
}

TEST_F(DialogEventsTest, WasCancelledIsTheStopFlagExceptForTwoProceduresWithoutADefinition) {
  start(procedureFile());
  struct Case {
    int32_t proc;
    int32_t block;
    int16_t answer;
  } cases[] = {{3, 0, 0}, {177, 0, 0}, {3, 1234, 1}, {177, 1234, 1}, {4, 0, 1}};
  for (const Case& c : cases) {
    ProcRecord& r = _PROCEDUREVECTOR[c.proc];
    const int32_t block = r.blockOffset;
    r.blockOffset = c.block;
    r.stop = 1;
    EXPECT_EQ(_BWASPROCDLGCANCELLED(c.proc), c.answer) << c.proc << " " << c.block;
    r.stop = 0;
    r.blockOffset = block;
  }
}

// The main road with the nth allocation refused, for every n the road makes:
// open, set the controls, OK.  At each n the dialog ends either with the
// command text of the values it kept or with a report and the earlier kept
// values intact; nothing stays open, and once n is past the road's last
// allocation the road runs whole.
TEST_F(DialogEventsTest, EveryRefusedAllocationOfTheMainRoadLeavesAWorkingLibrary) {
  cbfw::File f = procedureFile();
  f.proc(P).command("CMD").entry(CHECK, "", "", "/CHECKED", "/UNCHECKED", 1).entry(EDIT, "/E=", "", "", "", 1);
  start(f);
  auto textOf = [](const std::string& edit) { return "CMD\n  /UNCHECKED" + (edit.empty() ? "" : "/E=" + edit) + ".\n"; };
  // the kept list has items with element records, so that the copies an
  // opening makes of it meet refused allocations too
  auto keepText = [&](const std::string& text) {
    WINDOW w = open(MAIN);
    ASSERT_NE(w, 0);
    pu::type(w, EDIT, text);
    for (int32_t i = 0; i < 3; ++i)
      SLIST_ADD(value(LIST)->list.get(), 0, ("item" + std::to_string(i)).c_str(), SLIST_DATA(_NEWVLELEMENT(i, 0)));
    value(LIST)->value = 3;
    pu::click(w, OK);
    ASSERT_EQ(kept(EDIT).text.s, text);
    ASSERT_EQ(SLIST_COUNT(kept(LIST).list.get()), 3);
  };
  // once from nothing loaded, once from values kept by an earlier OK
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "later opening" : "first opening");
    bool whole = false;
    for (int nth = 1; nth <= 400 && !whole; ++nth) {
      SCOPED_TRACE(nth);
      if (later) keepText("kept");
      const size_t sentBefore = pt::submitted().size(), reportsBefore = pt::messages().size();
      pt::failAllocation(nth);
      WINDOW w = open(MAIN);
      if (pt::windowAlive(w)) {
        if (pt::checked(ctl(w, CHECK))) pu::click(w, CHECK);
        pu::type(w, EDIT, "abc");
        pu::click(w, OK);
      }
      pt::failAllocation(0);
      whole = pt::messages().size() == reportsBefore;
      if (pt::windowAlive(w)) pu::click(w, CANCEL);
      EXPECT_EQ(pt::dialogWindow(MAIN), 0);
      EXPECT_TRUE(pt::registered().empty());
      EXPECT_FALSE(rec().working);

      const bool sent = pt::submitted().size() > sentBefore;
      if (whole) {
        EXPECT_TRUE(sent);
        EXPECT_EQ(kept(EDIT).text.s, "abc");
      }
      if (sent) {
        EXPECT_EQ(pt::submitted().size(), sentBefore + 1);
        EXPECT_EQ(pt::submitted().back().text, textOf(kept(EDIT).text.s));
      }
      if (rec().loaded()) {
        // the earlier value, or what the edit took of the typing before a
        // keystroke was refused
        const std::string edit = kept(EDIT).text.s;
        EXPECT_TRUE(edit == (later ? "kept" : "") || std::string("abc").rfind(edit, 0) == 0) << edit;
        // the road does not touch the list: it keeps every item
        EXPECT_EQ(kept(LIST).list ? SLIST_COUNT(kept(LIST).list.get()) : 0, later ? 3 : 0);
      }
      // the next round starts from nothing loaded
      _UNLOADPROCIMAGE(P);
      _CLEARPROCRECORD(P);
      EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
    }
    EXPECT_TRUE(whole) << "the road never ran whole";
  }
}
