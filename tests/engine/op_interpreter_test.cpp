// Running op lists: slots by kind, the stop flag, the engine bracket, the
// hook modules, and runs whose procedure goes away under them.
#include <string>

#include "ops_fixture.h"
#include "platform/quoripc.h"
#include "quordlg/actions.h"
#include "quordlg/control_state.h"
#include "quordlg/interpreter.h"

using cbfw::op;
using opsfx::log;
using opsfx::P;
using opsfx::op32;

namespace {

// Test actions, on numbers of empty slots.
constexpr int32_t LOG = 29, STOP = 30, RAISE = 31, UNLOAD = 32, RELOAD = 33, DEPTH = 34;

// The test routines leave their trace in the shared log, so the order of its lines is the order in
// which the interpreter called the ops, nested lists included.
void logOp(const OpWords& w, int32_t) { log().push_back("op " + std::to_string(w.pp(1))); }
void stopOp(const OpWords& w, int32_t p) {
  log().push_back("stop " + std::to_string(w.pp(1)));
  _PROCEDUREVECTOR[p].stop = 1;
}
// pp(n) reads an int32 that begins at word n, so the second parameter sits at word 3: op32(RAISE,
// {12, 1}) raises event 1 of control 12 and runs its list inside the current one.
void raiseOp(const OpWords& w, int32_t p) { _EXECUTEOPCODES(w.pp(1), p, w.pp(3)); }
// Takes away the image that holds the very list being run; the interpreter must not read another
// op from that list once this returns.
void unloadOp(const OpWords&, int32_t p) {
  log().push_back("unload");
  _UNLOADPROCIMAGE(p);
  _CLEARPROCRECORD(p);
}
// On return the procedure is loaded again, but with a new image whose ops are not the ones being
// walked and are not bound to the test routines.
void reloadOp(const OpWords&, int32_t p) {
  log().push_back("reload");
  _UNLOADPROCIMAGE(p);
  _LOADPROCIMAGE(p);
}
void depthOp(const OpWords&, int32_t) { log().push_back("depth " + std::to_string(plat::testing::bracketDepth())); }

class OpRunTest : public OpsTest {
 protected:
  // The map must be filled before load(), which binds each op whose action number it finds here.
  // The numbers have no routine in the real action table.
  void SetUp() override {
    OpsTest::SetUp();
    actions_ = {{LOG, logOp}, {STOP, stopOp}, {RAISE, raiseOp}, {UNLOAD, unloadOp}, {RELOAD, reloadOp},
                {DEPTH, depthOp}};
  }
  // The log of one run, the stop flag cleared first.
  std::vector<std::string> run(int32_t ctl, int32_t event, int32_t p = P) {
    log().clear();
    // A run leaves the flag as its ops set it, so a stop from one case would otherwise carry over
    // into the next.
    _PROCEDUREVECTOR[p].stop = 0;
    _RUNCTLEVENTOPS(p, ctl, event);
    return log();
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(OpRunTest, EachKindRunsTheSlotOfItsEvent) {
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(194);
  // Each kind counts its events from its own base: push buttons from 1, check boxes and radio
  // buttons from 4, lists from 6, edits and static texts from 12. The slot is the event minus that
  // base, so event 11 of variable list 50 runs slot 11 - 6 = 5 and logs 61.
  d.push(10).on(0, {op(LOG, {10})}).on(5, {op(LOG, {15})});
  d.check(20).on(0, {op(LOG, {24})});
  d.radio(30).on(1, {op(LOG, {35})});
  d.stringList(40).on(0, {op(LOG, {46})});
  d.varList(50).on(5, {op(LOG, {61})});
  d.edit(60, 8).on(0, {op(LOG, {612})});
  d.staticText(70, 8).on(2, {op(LOG, {714})});
  d.dropDown(80, 1, 1);
  p.defaultOp(op32(LOG, {-1}));
  // Gives the drop-down its one item text, so that the load raises no alert and the check at the
  // end speaks for the runs.
  plat::testing::resourceString(1, "item");
  load(f);

  struct Case { int32_t ctl, event; Lines expected; };
  const std::vector<Case> cases = {
      {10, 1, {"op 10"}},   {10, 6, {"op 15"}},  {10, 7, {}},  {10, 0, {}},
      {20, 4, {"op 24"}},   {20, 3, {}},         {30, 5, {"op 35"}},
      {40, 6, {"op 46"}},   {50, 11, {"op 61"}}, {50, 12, {}},
      {60, 12, {"op 612"}}, {70, 14, {"op 714"}},
      {80, 1, {}},          {80, 4, {}},  // a drop-down has no ops
      {99, 1, {}},          // no such control
      {0, -1, {"op -1"}},   // default ops
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.ctl, c.event), c.expected) << c.ctl << " event " << c.event;
  // An unknown control or an event outside the range of its kind is passed over silently.
  EXPECT_TRUE(plat::testing::alerts().empty());
}

TEST_F(OpRunTest, StopEndsTheListAndEveryOuterListOfTheProcedure) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.push(10).on(0, {op(STOP, {1}), op(LOG, {2})});
  // Control 11 raises 12 and 12 raises 10, whose first op stops. The three lists share the flag of
  // one procedure, so after "stop 1" ops 2, 4 and 3 are all skipped.
  d.push(11).on(0, {op(LOG, {1}), op32(RAISE, {12, 1}), op(LOG, {3})});
  d.push(12).on(0, {op(LOG, {2}), op32(RAISE, {10, 1}), op(LOG, {4})});
  d.push(13).on(0, {op32(RAISE, {14, 1}), op(LOG, {5})});
  d.push(14).on(0, {op(LOG, {6})});
  load(f);

  EXPECT_EQ(run(10, 1), (Lines{"stop 1"}));
  EXPECT_EQ(_PROCEDUREVECTOR[P].stop, 1) << "the flag stays set after the run";
  // the innermost list stops; each outer list ends after the op that raised it
  EXPECT_EQ(run(11, 1), (Lines{"op 1", "op 2", "stop 1"}));
  // a nested list that does not stop lets the outer list go on
  EXPECT_EQ(run(13, 1), (Lines{"op 6", "op 5"}));
}

TEST_F(OpRunTest, EveryRunIsBracketedOnceExceptTheTextEvents) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  // The first op sees depth 1, the raised push button 11 opens a second bracket and sees 2, and
  // the text event 12 of edit 60 opens none and sees 1. Back in the outer list the depth is 1
  // again, with two brackets opened in all.
  d.push(10).on(0, {op(DEPTH), op32(RAISE, {11, 1}), op32(RAISE, {60, 12}), op(DEPTH)});
  d.push(11).on(0, {op(DEPTH)});
  d.push(12).on(0, {op(STOP)});
  d.push(13);  // no ops
  auto& e = d.edit(60, 8);
  // Slots 0 to 5 of an edit are events 12 to 17. Events 12, 13 and 14 run without a bracket, while
  // 15 and 17 get one.
  for (int s = 0; s < 6; ++s) e.on(s, {op(DEPTH)});
  load(f);

  struct Case { int32_t ctl, event; int opened; Lines expected; };
  const std::vector<Case> cases = {
      {10, 1, 2, {"depth 1", "depth 2", "depth 1", "depth 1"}},  // the nested run brackets itself
      {12, 1, 1, {"stop 0"}},
      {13, 1, 0, {}},  // nothing to run: no bracket
      {60, 12, 0, {"depth 0"}}, {60, 13, 0, {"depth 0"}}, {60, 14, 0, {"depth 0"}},
      {60, 15, 1, {"depth 1"}}, {60, 17, 1, {"depth 1"}},
  };
  for (const Case& c : cases) {
    // The counter is a running total over the whole test, so each case compares the difference.
    const int before = plat::testing::bracketsOpened();
    EXPECT_EQ(run(c.ctl, c.event), c.expected) << c.ctl << " event " << c.event;
    EXPECT_EQ(plat::testing::bracketsOpened() - before, c.opened) << c.ctl << " event " << c.event;
    EXPECT_EQ(plat::testing::bracketDepth(), 0);
  }
}

TEST_F(OpRunTest, ARunEndsWhenAnOpUnloadsOrReloadsItsProcedure) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.push(10).on(0, {op(LOG, {1}), op(UNLOAD), op(LOG, {2})});
  d.push(11).on(0, {op(RELOAD), op(LOG, {3})});
  d.push(12).on(0, {op32(RAISE, {10, 1}), op(LOG, {4})});
  load(f);

  EXPECT_EQ(run(11, 1), (Lines{"reload"}));
  ASSERT_TRUE(_PROCEDUREVECTOR[P].loaded());
  // A fresh image takes its routines from the action table, where the test numbers have none, so
  // they have to be bound again after each load.
  bind(P);
  EXPECT_EQ(run(10, 1), (Lines{"op 1", "unload"}));
  // The bracket was opened before the op took the image away and must still be closed after it.
  EXPECT_EQ(plat::testing::bracketDepth(), 0);
  // The unload op also cleared the record, but the offset of the procedure's block survives a
  // clear, so the load needs no new install.
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  bind(P);
  // the outer list of the unloaded procedure ends too
  EXPECT_EQ(run(12, 1), (Lines{"op 1", "unload"}));
  EXPECT_FALSE(_PROCEDUREVECTOR[P].loaded());
  EXPECT_EQ(plat::testing::bracketDepth(), 0);
}

TEST_F(OpRunTest, TheHookModuleClaimsEventsBeforeTheListRuns) {
  cbfw::File f;
  auto& p = f.proc(P);
  p.dialog(194).push(10).on(0, {op(LOG, {1})});
  p.defaultOp(op32(LOG, {-1}));
  load(f);

  std::vector<std::array<int32_t, 3>> offered;
  // A nonzero answer claims the event and keeps the list from running; 0 lets it go on. Default
  // ops are offered too, as control 0 with event -1.
  plat::testing::trnbHook3([&](int32_t proc, int32_t control, int32_t event) -> int16_t {
    offered.push_back({proc, control, event});
    return control == 10 ? 1 : 0;
  });
  const int before = plat::testing::bracketsOpened();
  EXPECT_EQ(run(10, 1), Lines{});
  EXPECT_EQ(plat::testing::bracketsOpened(), before) << "a claimed event is not bracketed";
  EXPECT_EQ(run(0, -1), Lines{"op -1"});
  EXPECT_EQ(offered, (std::vector<std::array<int32_t, 3>>{{P, 10, 1}, {P, 0, -1}}));
}

TEST_F(OpRunTest, TheAddOnProceduresNeverRunTheirOwnOps) {
  // For these procedures both the button's list and the default ops are held back, since the
  // add-on module claims the event first.
  for (int32_t proc : {28, 29, 30, 38, 181}) {
    cbfw::File f;
    auto& p = f.proc(proc);
    p.dialog(proc + 100).push(10).on(0, {op(LOG, {1})});
    p.defaultOp(op32(LOG, {-1}));
    load(f, proc);
    int offered = 0;
    // The hook refers to this round's local counter, so it must not be called once the round is
    // over.
    plat::testing::trnbHook3([&](int32_t, int32_t, int32_t) -> int16_t {
      ++offered;
      return 0;
    });
    const int before = plat::testing::bracketsOpened();
    EXPECT_EQ(run(10, 1, proc), Lines{}) << proc;
    EXPECT_EQ(run(0, -1, proc), Lines{}) << proc;
    EXPECT_EQ(_ADVOPHOOK(proc, 10, 1), 1);
    EXPECT_EQ(offered, 0) << "the add-on module takes the event before the hook module";
    EXPECT_EQ(plat::testing::bracketsOpened(), before);
    // The next round installs another file, so the state of this procedure is wiped from the
    // library and the platform first.
    resetLibraryForTests();
    plat::testing::reset();
  }
  EXPECT_EQ(_ADVOPHOOK(P, 10, 1), 0);
  // The two add-on hooks do not cover the same procedures: 28 is claimed for ops but not for
  // reordering.
  EXPECT_EQ(_ADVREORDERHOOK(181, 140, 1), 1);
  EXPECT_EQ(_ADVREORDERHOOK(28, 140, 1), 0);
}

TEST_F(OpRunTest, ACycleOfEventsEndsAtTheDepthLimit) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  // Action 36 is _CHECKCHECKBOX, which raises the check event of its control. The LOG ops stand
  // behind it, so they could run only while the nested calls return, and by then the depth limit
  // has set the stop flag.
  d.check(301).on(0, {op(36, {302}), op(LOG, {1})});   // checking A checks B ...
  d.check(302).on(0, {op(36, {301}), op(LOG, {2})});   // ... and B checks A
  load(f);
  _PROCEDUREVECTOR[P].stop = 0;
  _CHECKCHECKBOX(OpWords::of({301}), P);
  EXPECT_EQ(_PROCEDUREVECTOR[P].stop, 1);
  EXPECT_TRUE(log().empty()) << "the stop ends every list of the cycle";
  EXPECT_EQ(plat::testing::bracketDepth(), 0);
}

TEST_F(OpRunTest, ABracketLeftOpenByAStoppedListIsClosedAfterTheRun) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  // Actions 68 and 67 disable and enable; a negative id opens or closes a bracket on the control
  // instead. The stop keeps the closing op from being reached, which leaves the bracket to the end
  // of the run.
  d.push(10).on(0, {op32(68, {-301}), op(STOP), op32(67, {-301})});
  d.check(301);
  load(f);
  // Starts disabled, so that the enable below has a visible effect.
  cur(301).enabled = 0;
  run(10, 1);
  EXPECT_EQ(cur(301).bracket, 0);
  _ENABLECTL(OpWords::of({301}), P);
  EXPECT_EQ(cur(301).enabled, 1) << "a later enable is not swallowed by the stale bracket";
}

// A slot's place in the table equals its number. A named slot has its parameter words, and one
// without a name has no routine.
TEST(ActionTable, EveryNumberHasItsRow) {
  int named = 0;
  for (int32_t n = 0; n < kActionSlots; ++n) {
    const ActionSlot* s = _ACTIONSLOT(n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->number, n);
    if (s->name != nullptr) {
      ++named;
      EXPECT_NE(s->words, nullptr) << n;
    } else {
      EXPECT_EQ(s->fn, nullptr) << n;
    }
    EXPECT_EQ(_ACTIONROUTINE(n), s->fn);
  }
  // With the 39 empty numbers this makes 163 slots, 0 to 162, which is why 163 is the first number
  // past the end below.
  EXPECT_EQ(named, 124);
  for (int32_t n : {0, 6, 29, 35, 38, 40, 44, 45, 53, 55, 64, 65, 77, 94, 101, 103})
    EXPECT_EQ(_ACTIONSLOT(n)->name, nullptr) << n;
  struct Row { int32_t n; ActionFn fn; const char* name; };
  for (const Row& r : {Row{36, _CHECKCHECKBOX, "_CHECKCHECKBOX"}, Row{41, _CHECKRADIO, "_CHECKRADIO"},
                       Row{67, _ENABLECTL, "_ENABLECTL"}, Row{68, _DISABLECTL, "_DISABLECTL"},
                       Row{119, _COPYCTLDATA, "_COPYCTLDATA"}, Row{120, _SELECTDROPDOWNITEM, "_SELECTDROPDOWNITEM"},
                       Row{156, _DISABLEINSHUTDOWN, "_DISABLEINSHUTDOWN"}, Row{1, nullptr, "_FILLFROMDICT"},
                       Row{162, nullptr, "_CONFIRMOUTPUTFILE"}}) {
    EXPECT_STREQ(_ACTIONSLOT(r.n)->name, r.name);
    // A row with a null routine compares the name alone.
    if (r.fn != nullptr) {
      EXPECT_EQ(_ACTIONROUTINE(r.n), r.fn) << r.n;
    }
  }
  EXPECT_EQ(_ACTIONROUTINE(-1), nullptr);
  EXPECT_EQ(_ACTIONROUTINE(163), nullptr);
}

TEST_F(OpRunTest, ABracketOpenedOutsideTheListsOutlivesTheirRuns) {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.push(10).on(0, {op32(68, {-302}), op(STOP)});  // leaves its own bracket open
  d.check(301);
  d.check(302);
  load(f);
  // a caller brackets 301 around a run of op lists
  _DISABLECTL(OpWords::fromParams({-301, 0, 0, 0, 0}), P);
  // Only brackets opened during the run are closed at its end: 302 was bracketed by the list, 301
  // by the caller before it.
  run(10, 1);
  EXPECT_EQ(cur(301).bracket, 2) << "the caller's bracket is still open";
  EXPECT_EQ(cur(302).bracket, 0) << "the stopped list's bracket is closed";
  _ENABLECTL(OpWords::fromParams({301, 0, 0, 0, 0}), P);
  _ENABLECTL(OpWords::fromParams({-301, 0, 0, 0, 0}), P);
  EXPECT_EQ(cur(301).enabled, 1) << "the enable asked for inside the bracket decides the close";
  EXPECT_EQ(cur(301).bracket, 0);
}

TEST(ActionTable, TheEmptyNumbersAreExactlyThoseWithoutARoutineName) {
  std::vector<int32_t> empty;
  // The numbers are collected in rising order because the comparison with the table's own order is
  // exact. The groups hold 2 + 7 + 3 + 7 + 18 + 2 = 39.
  for (int32_t n : {0, 6}) empty.push_back(n);
  for (int32_t n = 29; n <= 35; ++n) empty.push_back(n);
  for (int32_t n = 38; n <= 40; ++n) empty.push_back(n);
  for (int32_t n : {44, 45, 53, 54, 55, 64, 65}) empty.push_back(n);
  for (int32_t n = 77; n <= 94; ++n) empty.push_back(n);
  for (int32_t n : {101, 103}) empty.push_back(n);
  ASSERT_EQ(empty.size(), 39u);
  const ActionTable& table = _ACTIONTABLE();
  std::vector<int32_t> unnamed;
  for (const ActionSlot& s : table)
    if (s.name == nullptr) unnamed.push_back(s.number);
  EXPECT_EQ(unnamed, empty);
  // The lookup hands out the table's own slot, not a copy.
  EXPECT_EQ(&table[120], _ACTIONSLOT(120));
}
