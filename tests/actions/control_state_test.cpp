// The control-state actions and the enable rules, each action's cases in one
// table, run on a loaded procedure with its main dialog open or closed.
#include <functional>
#include <string>

#include "../engine/ops_fixture.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/interpreter.h"

using cbfw::op;
using opsfx::ids;
using opsfx::log;
using opsfx::P;
using opsfx::op32;

namespace {

using Lines = std::vector<std::string>;

// Test action: logs the control and event it names and the control's value.
constexpr int32_t SEEN = 29;
// The parameters are 32 bits wide, so the second one starts at word 3: op32(SEEN, {301, 4}) gives
// id 301 and event 4. The event number is copied from the op and not observed, so a logged "ev4"
// proves which list ran. The value is read as the op runs, which lets a case tell whether a record
// changed before or after its event. A control without a record logs v-99.
void seenOp(const OpWords& w, int32_t p) {
  const int32_t id = w.pp(1);
  const ValueRecord* r = _CURRENTVALUERECORD(p, _LGETCTLINDEXINPROCVEC(p, id));
  log().push_back(std::to_string(id) + " ev" + std::to_string(w.pp(3)) + " v" + std::to_string(r ? r->value : -99));
}
// Test action: logs whether the control's window is enabled now.
constexpr int32_t WINSTATE = 30;
// Reads the window itself and not the record's enabled flag, so an op placed inside a bracket
// shows whether the window has followed yet.
void winStateOp(const OpWords& w, int32_t p) {
  log().push_back(std::string("window ") + (plat::testing::enabled(_GETCTLWINDOW(p, w.pp(1))) ? "on" : "off"));
}

// The dialog every case starts from.
//  301 check box, 311..313 radio group, 321 edit (20 chars), 322 edit (10),
//  331/332 string lists, 341 static (20), 342 static (5), 350 drop-down of
//  three items with member radios 351..353, 360 arrow button, 371/372 guard
//  check boxes (rule 4: checked), 380 check box on three layers, 10 a push
//  button whose list is the case's ops.
cbfw::File dialogFile(std::vector<cbfw::Op> pushOps = {}) {
  // List 0 of a check box or radio button logs event 4 and list 1 logs event 5; the events
  // expected in the tables below rest on that pairing.
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.push(10).on(0, pushOps);
  d.check(301).on(0, {op32(SEEN, {301, 4})}).on(1, {op32(SEEN, {301, 5})});
  d.radioGroup({311, 312, 313});
  // The size is one more than the text the control can hold: 21 here for 20 characters, 11 for 10.
  d.edit(321, 21);
  d.edit(322, 11);
  d.stringList(331);
  d.stringList(332);
  d.staticText(341, 21);
  d.staticText(342, 6);
  // The item texts are string resources 1000 to 1002, which fresh() supplies. The members are the
  // ids right after the drop-down, so item n belongs to control 351 + n.
  d.dropDown(350, 1000, 3);
  d.radioGroup({351, 352, 353});
  // radioGroup() makes several controls in one call, so their event lists are added afterwards,
  // each op naming its own control. The loop variable must stay a reference, or the lists would go
  // to copies.
  for (cbfw::Control& c : d.controls)
    if ((c.id >= 311 && c.id <= 313) || (c.id >= 351 && c.id <= 353)) c.on(0, {op32(SEEN, {c.id, 4})}).on(1, {op32(SEEN, {c.id, 5})});
  d.push(360);
  d.check(371).rule(4);
  d.check(372).rule(4);
  d.layered(380, Kind::Check, 3);
  return f;
}

class ControlStateTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    actions_ = {{SEEN, seenOp}, {WINSTATE, winStateOp}};
    arrows_ = {360};
  }
  void TearDown() override {
    _CLEANUPARROWBUTTON();
    OpsTest::TearDown();
  }
  // A fresh library with the dialog file loaded, its main dialog open or not.
  void fresh(bool open, const cbfw::File& f = dialogFile()) {
    _CLEANUPARROWBUTTON();  // its class and pattern belong to the world about to go
    resetLibraryForTests();
    plat::testing::reset();
    log().clear();
    // The strings and the arrow button class have to be in place before the dialog opens, because
    // the reset above discarded whatever an earlier case had set up.
    for (int i = 0; i < 3; ++i) plat::testing::resourceString(1000 + i, std::string(1, char('a' + i)));
    plat::testing::resourceString(2000, "New title");
    _INITARROWBUTTON();
    load(f);
    if (open) dialog_ = openMain();
    else dialog_ = 0;
    // Cleared a second time so that anything logged while loading and opening does not count
    // towards the case.
    log().clear();
  }
  // Gives the first argument of each alert with this number, in the order shown, and 0 for one
  // without arguments. Alerts pile up until fresh() resets the platform, so a second action in the
  // same test adds to the list. The result is cut to 32 bits, so an id beyond that range cannot be
  // checked with it.
  static std::vector<int32_t> alertArgs(int16_t number) {
    std::vector<int32_t> out;
    for (const auto& m : plat::testing::alerts())
      if (m.number == number) out.push_back(m.args.empty() ? 0 : int32_t(std::get<int64_t>(m.args[0])));
    return out;
  }
  // The main dialog's window, or 0 when the case runs with the dialog closed.
  WINDOW dialog_ = 0;
};

}  // namespace

// Each event is expected after the value has changed: 4 sees v1 and 5 sees v0. It is raised even
// if the box already had that value, and an inactive box can be checked by the action too.
TEST_F(ControlStateTest, CheckAndClearSetTheBoxAndRaiseTheirEvent) {
  struct Case {
    const char* name;
    bool open;
    int16_t before, enabled;
    void (*action)(const OpWords&, int32_t);
    int16_t after;
    Lines events;
  };
  const std::vector<Case> cases = {
      {"check a clear box", true, 0, 1, _CHECKCHECKBOX, 1, {"301 ev4 v1"}},
      {"check a checked box raises 4 again", true, 1, 1, _CHECKCHECKBOX, 1, {"301 ev4 v1"}},
      {"check an inactive box", true, 0, 0, _CHECKCHECKBOX, 1, {"301 ev4 v1"}},
      {"clear a checked box", true, 1, 1, _CLEARCHECKBOX, 0, {"301 ev5 v0"}},
      {"check in a closed dialog", false, 0, 1, _CHECKCHECKBOX, 1, {"301 ev4 v1"}},
      {"clear in a closed dialog", false, 1, 1, _CLEARCHECKBOX, 0, {"301 ev5 v0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.open);
    cur(301).value = c.before;
    cur(301).enabled = c.enabled;
    c.action(ids({301}), P);
    EXPECT_EQ(cur(301).value, c.after);
    EXPECT_EQ(log(), c.events);
    // The window can be compared only while the dialog is open. The kept record must still read 0
    // in the cases that start from a checked box as well, because both the setup and the action
    // write to the working records.
    if (c.open) {
      EXPECT_EQ(plat::testing::checked(ctl(301)), c.after == 1);
      EXPECT_EQ(_PROCEDUREVECTOR[P].kept->rec[size_t(vi(301))].value, 0) << "the kept value waits for OK";
    }
  }
  // A missing control gives alert 1068 with its id and raises no event.
  fresh(true);
  _CHECKCHECKBOX(ids({399}), P);
  EXPECT_EQ(alertArgs(1068), std::vector<int32_t>{399});
  EXPECT_TRUE(log().empty());
}

// The target is 313 in each case, and the enabled column is its flag. With {1, 1, 0} in an open
// dialog the search goes back from 313, so 312 and then 311 run their event 5, each still reading
// 1. In a closed dialog both are cleared first, and the single event 5 goes to 311, the last one
// found, which by then reads 0.
TEST_F(ControlStateTest, CheckRadioChecksOneMemberAndRaisesEventsInOrder) {
  struct Case {
    const char* name;
    bool open;
    std::array<int16_t, 3> before;
    int16_t enabled;
    std::array<int16_t, 3> after;
    Lines events;
  };
  const std::vector<Case> cases = {
      {"open: the old member's 5 runs while it still reads 1", true, {1, 0, 0}, 1, {0, 0, 1},
       {"311 ev5 v1", "313 ev4 v1"}},
      {"open: every set member, nearest first", true, {1, 1, 0}, 1, {0, 0, 1},
       {"312 ev5 v1", "311 ev5 v1", "313 ev4 v1"}},
      {"open: already the checked one", true, {0, 0, 1}, 1, {0, 0, 1}, {"313 ev4 v1"}},
      {"inactive: nothing at all", true, {1, 0, 0}, 0, {1, 0, 0}, {}},
      {"closed: one 5 on the last member found, after all are cleared", false, {1, 1, 0}, 1, {0, 0, 1},
       {"311 ev5 v0", "313 ev4 v1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.open);
    for (int i = 0; i < 3; ++i) cur(311 + i).value = c.before[size_t(i)];
    cur(313).enabled = c.enabled;
    _CHECKRADIO(ids({313}), P);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cur(311 + i).value, c.after[size_t(i)]) << 311 + i;
    EXPECT_EQ(log(), c.events);
    if (c.open && c.enabled) {
      EXPECT_TRUE(plat::testing::checked(ctl(313)));
      EXPECT_FALSE(plat::testing::checked(ctl(311)));
    }
  }
}

// Op 68 disables and op 67 enables; a negative id opens a bracket with 68 and closes it with 67.
// Guards within one op must all pass, while inside a bracket one passing op is enough. In the
// first case 371 passes, the window is still off when op 30 looks, the failing 372 does not undo
// the pass, and the close turns 301 on. With no pass, the close turns it off. A close without an
// open bracket disables, even with both guards checked.
TEST_F(ControlStateTest, EnableAndDisableFollowBracketsAndGuards) {
  struct Case {
    const char* name;
    std::vector<cbfw::Op> ops;   // push 10's list
    int16_t startEnabled;
    std::array<int16_t, 2> guards;  // values of 371, 372 (rule: checked)
    int32_t control;
    int16_t endEnabled;
    Lines seen;
  };
  const std::vector<Case> cases = {
      {"bracket, first guard passes", {op32(68, {-301}), op32(67, {301, 371}), op32(30, {301}), op32(67, {301, 372}),
                                       op32(67, {-301})}, 0, {1, 0}, 301, 1, {"window off"}},
      {"bracket, second guard passes", {op32(68, {-301}), op32(67, {301, 371}), op32(67, {301, 372}), op32(67, {-301})},
       0, {0, 1}, 301, 1, {}},
      {"bracket, no guard passes", {op32(68, {-301}), op32(67, {301, 371}), op32(67, {301, 372}), op32(30, {301}),
                                    op32(67, {-301})}, 1, {0, 0}, 301, 0, {"window on"}},
      {"close without an open bracket", {op32(67, {-301, 371})}, 1, {1, 1}, 301, 0, {}},
      {"failing guard changes nothing", {op32(67, {301, 371})}, 0, {0, 0}, 301, 0, {}},
      {"every guard must pass", {op32(67, {301, 371, 372})}, 0, {1, 0}, 301, 0, {}},
      {"plain enable", {op32(67, {301})}, 0, {0, 0}, 301, 1, {}},
      {"plain disable", {op32(68, {301})}, 1, {0, 0}, 301, 0, {}},
      {"drop-down bracket: members at once, the drop-down at the close",
       {op32(68, {-350}), op32(30, {351}), op32(30, {350}), op32(67, {-350})}, 1, {0, 0}, 350, 0,
       {"window off", "window on"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(true, dialogFile(c.ops));
    cur(371).value = c.guards[0];
    cur(372).value = c.guards[1];
    // The starting state is made with the action and not by writing the flag, so that the window
    // is disabled along with the record; op 30 and the checks below read the window.
    if (c.startEnabled == 0) _DISABLECTL(ids({c.control}), P);
    ASSERT_EQ(cur(c.control).enabled, c.startEnabled);
    _RUNCTLEVENTOPS(P, 10, 1);
    EXPECT_EQ(cur(c.control).enabled, c.endEnabled);
    EXPECT_EQ(plat::testing::enabled(ctl(c.control)), c.endEnabled == 1);
    // The close must leave no bracket state behind, whether or not a guard passed.
    EXPECT_EQ(cur(c.control).bracket, 0);
    EXPECT_EQ(log(), c.seen);
  }

  // all layers: every copy of a layered control, while the dialog is open
  fresh(true);
  _DISABLECTL(ids({380, 1}), P);
  // The copies of a layered control have neighbouring records, so the three layers of 380 are
  // found at vi(380) to vi(380) + 2.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(working(P, vi(380) + k).enabled, 0) << k;
  EXPECT_FALSE(plat::testing::enabled(ctl(380)));

  // a drop-down's members follow it, each its own way
  _DISABLECTL(ids({350}), P);
  for (int32_t m : {350, 351, 352, 353}) EXPECT_EQ(cur(m).enabled, 0) << m;
  _ENABLECTL(ids({350}), P);
  for (int32_t m : {350, 351, 352, 353}) EXPECT_EQ(cur(m).enabled, 1) << m;

  // the focus leaves a control that is disabled
  SetFocus(ctl(301));
  _DISABLECTL(ids({301}), P);
  EXPECT_NE(plat::testing::focus(), ctl(301));

  // in a closed dialog only the flag changes
  fresh(false);
  _DISABLECTL(ids({301}), P);
  EXPECT_EQ(cur(301).enabled, 0);

  // shut-down
  fresh(true);
  // The first call comes before shut-down has begun and must change nothing; the same call
  // disables the control once the flag is set. The flag is then put back so that it does not
  // affect the rest of the test.
  _DISABLEINSHUTDOWN(ids({301}), P);
  EXPECT_EQ(cur(301).enabled, 1);
  plat::testing::shuttingDown(true);
  _DISABLEINSHUTDOWN(ids({301}), P);
  EXPECT_EQ(cur(301).enabled, 0);
  plat::testing::shuttingDown(false);

  // missing controls: the positive id
  _ENABLECTL(ids({-399}), P);
  _DISABLECTL(ids({-398}), P);
  EXPECT_EQ(alertArgs(1068), (std::vector<int32_t>{399, 398}));
}

// Chained drop-downs: each drop-down is the first member of the one before,
// so each control is reached along many paths.  A call handles each control
// once: every one changes, and a member past the last control is reported
// once, not once per path.
TEST_F(ControlStateTest, ChainedDropDownsHandleEachControlOnce) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.push(10);
  // The drop-downs are 400 to 423, so 424 and 425 are the missing members. The paths to a control
  // add up like Fibonacci numbers, as each one is reached from the two ids before it: 424 lies on
  // 75025 paths and 425 on 46368. A walk that did not remember what it had handled would repeat
  // the alert that often.
  constexpr int32_t kFirst = 400, kChain = 24;
  for (int32_t k = 0; k < kChain; ++k) d.dropDown(kFirst + k, 1000, 2);  // members id + 1, id + 2
  const int32_t lastMissing = kFirst + kChain + 1;  // kFirst + kChain is missing as well
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    fresh(open, f);
    _DISABLECTL(ids({kFirst}), P);
    for (int32_t k = 0; k < kChain; ++k) EXPECT_EQ(cur(kFirst + k).enabled, 0) << k;
    EXPECT_EQ(alertArgs(1068), (std::vector<int32_t>{lastMissing - 1, lastMissing}));
    _ENABLECTL(ids({kFirst}), P);
    for (int32_t k = 0; k < kChain; ++k) EXPECT_EQ(cur(kFirst + k).enabled, 1) << k;
    // Nothing is reset between the two calls, so the list holds the pair from the disable followed
    // by the pair from the enable.
    EXPECT_EQ(alertArgs(1068), (std::vector<int32_t>{lastMissing - 1, lastMissing, lastMissing - 1, lastMissing}));
  }
}

// Each case runs prepare, the copy, the comparison of the codes and then check, on a freshly
// loaded library. The lambdas therefore look their records up when they run; a reference taken
// while the table is built would not belong to the library the case uses.
TEST_F(ControlStateTest, CopyControlDataCopiesByKind) {
  struct Case {
    const char* name;
    int32_t source, target;
    std::function<void()> prepare;
    std::vector<std::string> codes;   // 3346 codes shown
    std::function<void()> check;
  };
  auto T = [] {};
  const std::vector<Case> cases = {
      {"edit into a shorter edit", 321, 322,
       [] {
         // These 20 characters do not fit the 10 of control 322. The text is then refused whole
         // and not cut, so "old" stays, while the value, the enabled flag and the enable rule are
         // still copied.
         cur(321).text.assign("twenty characters!!!");
         cur(321).value = 1;
         cur(322).text.assign("old");
         cur(322).enabled = 0;
         _PROCEDUREVECTOR[P].image->vectors[size_t(vi(321))].enableRule = 9;
       },
       {"MSC011"},
       [] {
         EXPECT_EQ(cur(322).text.s, "old");
         EXPECT_EQ(cur(322).value, 1);
         EXPECT_EQ(cur(322).enabled, 1);
         EXPECT_EQ(_PROCEDUREVECTOR[P].image->vectors[size_t(vi(322))].enableRule, 9);
       }},
      {"edit into a longer edit", 322, 321, [] { cur(322).text.assign("short"); }, {},
       [] {
         EXPECT_EQ(cur(321).text.s, "short");
         EXPECT_EQ(plat::testing::text(ctl(321)), "short");
       }},
      {"string list: a copy of its own", 331, 332,
       [] {
         // The target starts with a line of its own, so the check also proves that the old content
         // is replaced and not added to.
         fill(cur(331), {"x", "y"});
         fill(cur(332), {"gone"});
       },
       {},
       [] {
         EXPECT_EQ(texts(cur(332).list.get()), (std::vector<std::string>{"x", "y"}));
         EXPECT_NE(cur(332).list.get(), cur(331).list.get());
         EXPECT_EQ(cur(332).value, 2);
         EXPECT_EQ(plat::testing::listLines(ctl(332)), (std::vector<std::string>{"x", "y"}));
       }},
      {"static into a shorter static", 341, 342, [] { cur(341).text.assign("a long title"); },
       {"MSC012"}, [] { EXPECT_EQ(cur(342).text.s, ""); }},
      {"drop-down", 350, 350, T, {"MSC013"}, T},
      {"check box into a check box: value and vector fields", 301, 371,
       [] {
         cur(301).value = 1;
         ControlVector& v = _PROCEDUREVECTOR[P].image->vectors[size_t(vi(301))];
         v.enableRule = 5;
         v.extra10 = 7;
         v.layer = 3;
       },
       {},
       [] {
         const ControlVector& v = _PROCEDUREVECTOR[P].image->vectors[size_t(vi(371))];
         EXPECT_EQ(cur(371).value, 1);
         EXPECT_EQ(v.enableRule, 5);
         EXPECT_EQ(v.extra10, 7);
         EXPECT_EQ(v.layer, 3) << "between unlayered controls the layer state goes too";
       }},
      {"a layered source leaves the target's layer state", 380, 371,
       [] {
         cur(380).value = 1;
         _PROCEDUREVECTOR[P].image->vectors[size_t(vi(380))].layer = 2;
       },
       {},
       [] {
         EXPECT_EQ(cur(371).value, 1);
         EXPECT_EQ(_PROCEDUREVECTOR[P].image->vectors[size_t(vi(371))].layer, 1);
       }},
      {"kinds differ: the common fields only", 301, 311,
       [] {
         // The source value is 0 because radio button 311 starts out set: had the value been
         // copied between the two kinds, 311 would read 0. Its enabled flag does follow the
         // source.
         cur(301).value = 0;
         cur(301).enabled = 0;
       },
       {"MSC010"},
       [] {
         EXPECT_EQ(cur(311).value, 1);
         EXPECT_EQ(cur(311).enabled, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(true);
    c.prepare();
    // The parameters are two pairs of procedure and control, first the source and then the target.
    _COPYCTLDATA(ids({P, c.source, P, c.target}), P);
    EXPECT_EQ(internalErrors(), c.codes);
    c.check();
  }
  fresh(true);
  // The alert names the control that was not found: the source 399, then the target 398. In the
  // third call 301 exists in P but not under procedure 251, and the alert still carries the
  // control id, not the procedure number.
  _COPYCTLDATA(ids({P, 399, P, 301}), P);
  _COPYCTLDATA(ids({P, 301, P, 398}), P);
  _COPYCTLDATA(ids({P, 301, 251, 301}), P);
  EXPECT_EQ(alertArgs(1068), (std::vector<int32_t>{399, 398, 301}));
}

// Item n checks member 351 + n with the radio button events, so item 1 runs 5 on 351, which is set
// from the start, and then 4 on 352. With three items the valid indexes are 0 to 2; 3 shows MSC014
// and leaves the value alone.
TEST_F(ControlStateTest, SelectDropDownItemChecksTheMemberOfTheItem) {
  struct Case {
    const char* name;
    bool open;
    int32_t index;
    int16_t stored;       // value before
    int32_t windowShows;  // combo selection before (-1 none)
    int16_t after;
    std::vector<std::string> codes;
    Lines events;
  };
  const std::vector<Case> cases = {
      {"an item", true, 1, 0, 0, 1, {}, {"351 ev5 v1", "352 ev4 v1"}},
      {"index equal to the count", true, 3, 0, 0, 0, {"MSC014"}, {}},
      {"negative: the window's item", true, -1, 0, 2, 2, {}, {"351 ev5 v1", "353 ev4 v1"}},
      {"negative, closed: the stored item again", false, -1, 0, -1, 0, {}, {"351 ev4 v1"}},
      {"negative, no selection anywhere: no change", true, -1, -1, -1, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.open);
    cur(350).value = c.stored;
    // The window may be given another selection than the record. In the third case the record says
    // 0 and the window 2, and the result 2 shows that a negative index takes the window's item
    // while the dialog is open.
    if (c.open) _DLG_DROPDOWN_SET_SEL(dialog_, 350, int16_t(c.windowShows));
    _SELECTDROPDOWNITEM(ids({350, c.index, 194}), P);
    EXPECT_EQ(cur(350).value, c.after);
    EXPECT_EQ(internalErrors(), c.codes);
    EXPECT_EQ(log(), c.events);
    if (c.open && c.after >= 0) {
      EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dialog_, 350), c.after);
    }
  }
  fresh(true);
  _SELECTDROPDOWNITEM(ids({399, 0, 194}), P);
  EXPECT_TRUE(plat::testing::alerts().empty()) << "a missing drop-down is ignored silently";
}

TEST_F(ControlStateTest, DirectionFocusAndTitle) {
  fresh(true);
  // The stored value is the parameter plus one: 1 gives value 2 and left, 0 gives value 1 and
  // right.
  _SETBUTTONDIRECTION(ids({360, 1}), P);
  EXPECT_EQ(cur(360).value, 2);
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(ctl(360)), ARROW_LEFT);
  _SETBUTTONDIRECTION(ids({360, 0}), P);
  EXPECT_EQ(cur(360).value, 1);
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(ctl(360)), ARROW_RIGHT);

  SET_TITLE(ctl(321), "abc");
  _SETFOCUSTOEDIT(ids({321}), P);
  // The whole text is selected, 0 to 3 for "abc", and the control is remembered as pending under
  // its negated id.
  EXPECT_EQ(plat::testing::editSelection(ctl(321)).start, 0);
  EXPECT_EQ(plat::testing::editSelection(ctl(321)).end, 3);
  EXPECT_EQ(cur(321).value, 1);
  EXPECT_EQ(_PROCEDUREVECTOR[P].pendingEdit, -321);
  cur(322).enabled = 0;
  _SETFOCUSTOEDIT(ids({322}), P);
  _SETFOCUSTOEDIT(ids({301}), P);
  EXPECT_EQ(_PROCEDUREVECTOR[P].pendingEdit, -321) << "inactive edits and other kinds are left alone";

  _SETDLGTITLE(ids({194, 2000}), P);
  EXPECT_EQ(plat::testing::text(dialog_), "New title");
  _SETDLGTITLE(ids({194, 2001}), P);
  _SETDLGTITLE(ids({195, 2000}), P);  // no such dialog window: nothing
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"MSC015"});
  _TRIGGERCTLBRACKET(ids({301}), P);

  fresh(false);
  // With the dialog closed the direction is still stored in the record, and a missing button
  // passes without an alert.
  _SETBUTTONDIRECTION(ids({360, 1}), P);
  EXPECT_EQ(cur(360).value, 2);
  _SETBUTTONDIRECTION(ids({399, 1}), P);
  EXPECT_TRUE(plat::testing::alerts().empty());
}

// The meaning of a rule number depends on the kind of control. For lists, -9002 asks for at least
// 2 items, 9052 asks that list 52 have more items than this one, and a plain 50 asks for as many
// items as list 50. Rule 8 rejects a question mark in any item of a list, but in an edit a quoted
// one is accepted.
TEST_F(ControlStateTest, EnableRulesByKind) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.push(10).rule(2);
  d.check(20).rule(4);
  d.layered(21, Kind::Check, 2).rule(10);
  d.radio(30).rule(7);
  d.edit(40, 16).rule(1);
  d.edit(41, 16).rule(8);
  d.edit(42, 16).rule(9);
  d.stringList(50).rule(-9002);
  d.stringList(51).rule(9052);
  d.stringList(52).rule(50);
  d.stringList(53).rule(8);
  d.stringList(54).rule(9099);  // no control 99
  d.stringList(55).rule(20);    // control 20 is a check box
  d.varList(56).rule(-5);
  d.staticText(60, 8).rule(4);
  struct Case {
    const char* name;
    int32_t id;
    std::function<void()> prepare;
    int16_t passes;
  };
  // The returned function runs long after this call has ended, so it has to capture the id and the
  // texts by value.
  auto items = [](int32_t id, std::vector<std::string> t) { return [=] { fill(cur(id), t); }; };
  const std::vector<Case> cases = {
      {"push active", 10, [] {}, 1},
      {"push inactive", 10, [] { cur(10).enabled = 0; }, 0},
      {"box clear", 20, [] {}, 0},
      {"box checked", 20, [] { cur(20).value = 1; }, 1},
      {"one layer checked of two", 21, [] { cur(21).value = 1; }, 0},
      {"both layers checked", 21,
       [] {
         cur(21).value = 1;
         // The second layer's record follows the first, and it is written among the kept records
         // because this test opens no dialog.
         _PROCEDUREVECTOR[P].kept->rec[size_t(vi(21) + 1)].value = 1;
       },
       1},
      {"radio set, rule clear", 30, [] {}, 0},
      {"radio clear", 30, [] { cur(30).value = 0; }, 1},
      {"empty edit", 40, [] {}, 0},
      {"empty inactive edit", 40, [] { cur(40).enabled = 0; }, 1},
      {"A = '?'", 41, [] { cur(41).text.assign("A = '?'"); }, 1},
      {"A = ?", 41, [] { cur(41).text.assign("A = ?"); }, 0},
      {"A = \"it's\" ?", 41, [] { cur(41).text.assign("A = \"it's\" ?"); }, 0},
      {"text present", 42, [] { cur(42).text.assign("x"); }, 1},
      {"two items, at least two", 50, items(50, {"a", "b"}), 1},
      {"one item, at least two", 50, items(50, {"a"}), 0},
      {"partner has more", 51, items(52, {"a"}), 1},
      {"partner has as many", 51, [] {}, 0},
      {"as many as list 50", 52, [] {}, 1},
      {"more than list 50", 52, items(52, {"a"}), 0},
      {"items without '?'", 53, items(53, {"a", "b"}), 1},
      {"an item with '?'", 53, items(53, {"a", "b?"}), 0},
      {"no items", 53, [] {}, 0},
      {"a static always passes", 60, [] {}, 1},
      {"a missing control passes", 99, [] {}, 1},
      {"a missing partner list fails", 54, [] {}, 0},
      {"a partner that is no list fails", 55, [] {}, 0},
      {"rules -9000 to -1 pass", 56, [] {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLibraryForTests();
    plat::testing::reset();
    load(f);
    c.prepare();
    EXPECT_EQ(_EVALENABLERULE(c.id, P), c.passes);
    // Of all the cases, only the missing partner list of control 54 alerts. The missing control 99
    // and the check box used as a partner by 55 are silent.
    EXPECT_EQ(plat::testing::alerts().size(), c.id == 54 ? 1u : 0u);
  }
}

TEST_F(ControlStateTest, CopyControlDataShowsTheTextInTheTargetProceduresWindow) {
  constexpr int32_t Q = 95;
  cbfw::File f = dialogFile();
  f.proc(Q).dialog(Q + 100).edit(321, 21);
  fresh(true, f);
  ASSERT_EQ(_LOADPROCIMAGE(Q), 1);
  openMain(Q);
  cur(321).text.assign("from P");
  // P's window is given a text that differs from its record. A copy that looked up id 321 in the
  // running procedure's dialog would overwrite this text, and the check on it below would fail.
  SET_TITLE(ctl(321), "P's own");
  _COPYCTLDATA(ids({P, 321, Q, 321}), P);
  EXPECT_EQ(cur(321, Q).text.s, "from P");
  EXPECT_EQ(plat::testing::text(ctl(321, Q)), "from P");
  EXPECT_EQ(plat::testing::text(ctl(321)), "P's own") << "the running procedure's control of that id is left alone";
  EXPECT_TRUE(internalErrors().empty());
}

// Ids worked out from an op's id (a bracket's negated id, the focused edit
// kept negated, a drop-down's members after it) are computed in 64 bits: one
// that is no int32 names no control, shows alert 1068 with it and sets the
// stop flag, and the control at the wrapped-around id is left alone.
TEST_F(ControlStateTest, IdsPastTheInt32RangeNameNoControl) {
  constexpr int32_t kLowest = INT32_MIN, kHighest = INT32_MAX;
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.push(10);
  // This edit sits where a 32-bit calculation would land: both -INT32_MIN and INT32_MAX + 1 are
  // 2147483648, which wraps around to INT32_MIN.
  d.edit(kLowest, 11);
  d.dropDown(kHighest, 1000, 3);
  struct Case {
    const char* name;
    std::function<void()> act;
    int16_t lowestEnabled;  // the wrapped-around control's enabled byte before
    std::vector<int64_t> alerted;
  };
  const int64_t past = int64_t(kHighest) + 1;
  // The drop-down's three members are reported from the highest id down, so the list starts with
  // INT32_MAX + 3.
  const std::vector<int64_t> once = {past}, members = {past + 2, past + 1, past};
  const Case cases[] = {
      {"enable closing the bracket of -INT32_MIN", [] { _ENABLECTL(ids({kLowest}), P); }, 0, once},
      {"disable opening the bracket of -INT32_MIN", [] { _DISABLECTL(ids({kLowest}), P); }, 1, once},
      {"focus kept as the negated id", [] { _SETFOCUSTOEDIT(ids({kLowest}), P); }, 1, once},
      {"enable the members past INT32_MAX", [] { _ENABLECTL(ids({kHighest}), P); }, 0, members},
      {"disable the members past INT32_MAX", [] { _DISABLECTL(ids({kHighest}), P); }, 1, members},
      {"the member of an item past INT32_MAX", [] { _SELECTDROPDOWNITEM(ids({kHighest, 0, 194}), P); }, 1, once},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(false, f);
    ValueRecord& lowest = cur(kLowest);
    // The flag starts as the opposite of what the action would write, 0 before an enable and 1
    // before a disable, so a hit on the wrong control shows.
    lowest.enabled = c.lowestEnabled;
    const int16_t value = lowest.value;
    c.act();
    std::vector<int64_t> alerted;
    for (const auto& m : plat::testing::alerts()) {
      EXPECT_EQ(m.number, 1068);
      // Read in 64 bits and not through alertArgs(), whose cast would turn 2147483648 into the
      // very id the action must not touch.
      alerted.push_back(m.args.empty() ? 0 : std::get<int64_t>(m.args[0]));
    }
    EXPECT_EQ(alerted, c.alerted);
    EXPECT_EQ(_PROCEDUREVECTOR[P].stop, 1);
    EXPECT_EQ(lowest.enabled, c.lowestEnabled);
    EXPECT_EQ(lowest.bracket, 0);
    EXPECT_EQ(lowest.value, value);
    EXPECT_EQ(_PROCEDUREVECTOR[P].pendingEdit, 0);
  }
}
