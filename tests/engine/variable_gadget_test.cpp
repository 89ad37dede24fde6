// The variable gadget and the enable tree on a loaded procedure with its
// main dialog open: the source list and its targets' events, moves right
// and back with the reserved names of three procedures, and trees of
// enabled children, checked against the row-by-row reading on random
// tables.
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ops_fixture.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/list_transfer.h"
#include "quordlg/variable_gadget.h"

namespace pt = plat::testing;
using opsfx::log;
using opsfx::op32;
using opsfx::SEEN;
using opsfx::seenOp;

namespace {

constexpr int32_t SOURCE = 101, TARGET = 102, ARROW = 103, RANGE = 104, RANGE_ARROW = 105, EXTRA = 106,
                  IDLE = 107;
// Enable tree: check box 10 over check boxes 11 and 12; 11 over button 13,
// 12 over check box 14, 14 over button 15.
constexpr int32_t ROOT = 10, LEFT = 11, RIGHT = 12, LEAF = 13, INNER = 14, DEEP = 15;

cbfw::File gadgetFile(int32_t p) {
  cbfw::File f;
  auto& d = f.proc(p).dialog(p + 100);
  // the source logs its event 8
  d.varList(SOURCE).validation(7).source().on(2, {op32(SEEN, {SOURCE, 8})});
  d.varList(TARGET).validation(7);
  d.push(ARROW);
  d.varList(RANGE).validation(7);
  d.push(RANGE_ARROW);
  d.push(EXTRA);
  d.varList(IDLE).validation(7);
  for (int32_t id : {ROOT, LEFT, RIGHT, INNER}) d.check(id);
  d.push(LEAF);
  d.push(DEEP);
  return f;
}

// Entry 2 takes no part (its button is 0); entry 3 has an extra control.
VarGadget gadget() {
  VarGadget g;
  g.source = SOURCE;
  g.targets[0] = {ARROW, TARGET, 0};
  g.targets[1] = {0, IDLE, 0};
  g.targets[2] = {RANGE_ARROW, RANGE, EXTRA};
  return g;
}

const char* const kVars[] = {"age", "rowtype_", "educ", "VarName_", "income"};
enum { AGE, ROWTYPE, EDUC, VARNAME, INCOME };

class VariableGadgetTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    arrows_ = {ARROW, RANGE_ARROW};
    actions_ = {{SEEN, seenOp}};
  }
  // A fresh library with procedure p's dialog open, its source filled.
  void prepare(int32_t p, bool reservedNames = true) {
    _CLEANUPARROWBUTTON();  // its class belongs to the world about to go
    OpsTest::SetUp();
    _INITARROWBUTTON();
    // the three procedures' events go to their module's entries, which log them
    ModuleEntry entry;
    entry.dialog = [](int32_t, int32_t control, int32_t number) {
      log().push_back(std::to_string(control) + ":" + std::to_string(number));
      return int16_t(0);
    };
    pt::addModule("QUORADV.DLL", {{"GenFactAnova", entry}, {"MultivarAnova", entry}, {"vRepeatedMeasuresANOVA", entry}});
    p_ = p;
    if (reservedNames)
      for (int32_t n = 6590; n <= 6604; ++n) pt::resourceString(n, "RES" + std::to_string(n));
    pt::resourceString(6590, "ROWTYPE_");
    pt::resourceString(6591, "varname_");
    for (const char* name : kVars) addEntry(name);
    load(gadgetFile(p), p);
    openMain(p);
    fill(SOURCE, {AGE, ROWTYPE, EDUC, VARNAME, INCOME});
    log().clear();
  }
  void addEntry(const char* name) { opsfx::addVariableEntry(name, 1, 8); }
  void fill(int32_t id, const std::vector<int32_t>& entries) {
    ValueRecord& r = cur(id, p_);
    r.list.reset(SLIST_NEW());
    for (int32_t e : entries)
      SLIST_ADD(r.list.get(), 0, _DLGDICT.entries[size_t(e)].name.c_str(),
                reinterpret_cast<SLIST_DATA>(_NEWVLELEMENT(e, 0)));
    _QUORFILLLBOX(int16_t(id), r.list.get(), p_);
    r.value = int16_t(entries.size());
  }
  void select(int32_t id, const std::vector<int32_t>& lines) {
    WIN_LIST_SET_SEL(ctl(id, p_), -1, 0);
    for (int32_t k : lines) WIN_LIST_SET_SEL(ctl(id, p_), k, 1);
  }
  void event(int32_t id, int32_t number) {
    const VarGadget g = gadget();
    _VARGADGETEVENT(p_, &g, id, number);
  }
  std::vector<std::string> names(int32_t id) { return texts(cur(id, p_).list.get()); }
  std::vector<int32_t> selected(int32_t id) { return pt::listSelection(ctl(id, p_)); }
  bool on(int32_t id) { return cur(id, p_).enabled != 0; }
  // Alerts and numeric warnings, in order.
  static std::vector<int16_t> alertNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : pt::messages())
      if (m.ordinal == 36 || m.ordinal == 42 || m.ordinal == 46) out.push_back(m.number);
    return out;
  }

  void TearDown() override {
    _CLEANUPARROWBUTTON();
    OpsTest::TearDown();
  }

  int32_t p_ = 28;
};

}  // namespace

TEST_F(VariableGadgetTest, SourceEventsReachEveryTargetThatTakesPart) {
  prepare(28);
  fill(TARGET, {});
  select(SOURCE, {0, 2});
  event(SOURCE, 7);
  // both arrows point right and may move; the entry without a button is
  // skipped, so no control 0 is looked for
  EXPECT_TRUE(on(ARROW));
  EXPECT_EQ(cur(ARROW, p_).value, 1);
  EXPECT_TRUE(on(RANGE_ARROW));
  EXPECT_TRUE(alertNumbers().empty());

  fill(TARGET, {INCOME});
  fill(IDLE, {INCOME});
  select(TARGET, {0});
  select(IDLE, {0});
  event(SOURCE, 6);
  EXPECT_TRUE(selected(TARGET).empty());
  EXPECT_EQ(selected(IDLE), (std::vector<int32_t>{0}));

  event(SOURCE, 8);
  EXPECT_FALSE(on(ARROW));
  EXPECT_FALSE(on(RANGE_ARROW));
  EXPECT_TRUE(alertNumbers().empty());
}

TEST_F(VariableGadgetTest, ArrowsAndDoubleClicksMoveRightAndBack) {
  prepare(28);
  select(SOURCE, {2});
  event(SOURCE, 7);
  event(ARROW, 2);
  EXPECT_EQ(names(TARGET), (std::vector<std::string>{"educ"}));
  EXPECT_EQ(names(SOURCE), (std::vector<std::string>{"age", "rowtype_", "VarName_", "income"}));
  EXPECT_FALSE(on(ARROW));

  // the target's selection points the arrow left, and the arrow moves back
  select(TARGET, {0});
  event(TARGET, 7);
  EXPECT_TRUE(on(ARROW));
  EXPECT_EQ(cur(ARROW, p_).value, 2);
  event(ARROW, 3);
  EXPECT_TRUE(names(TARGET).empty());
  EXPECT_EQ(names(SOURCE).size(), 5u);
  EXPECT_FALSE(on(ARROW));

  // a double click on a target item moves it back and disables the arrow
  select(SOURCE, {0});
  event(ARROW, 2);
  ASSERT_EQ(names(TARGET), (std::vector<std::string>{"age"}));
  select(TARGET, {0});
  event(TARGET, 7);
  ASSERT_TRUE(on(ARROW));
  event(TARGET, 9);
  EXPECT_TRUE(names(TARGET).empty());
  EXPECT_EQ(names(SOURCE).size(), 5u);
  EXPECT_FALSE(on(ARROW));
  EXPECT_TRUE(alertNumbers().empty());
}

TEST_F(VariableGadgetTest, ATargetTakingTheSelectionClearsTheOthers) {
  prepare(28);
  fill(TARGET, {AGE});
  fill(RANGE, {EDUC});
  fill(IDLE, {INCOME});
  select(SOURCE, {0});
  select(RANGE, {0});
  select(IDLE, {0});
  _ENABLECTL(OpWords::fromParams({RANGE_ARROW, 0, 0, 0, 0}), p_);
  _DISABLECTL(OpWords::fromParams({EXTRA, 0, 0, 0, 0}), p_);

  select(TARGET, {0});
  event(TARGET, 6);
  EXPECT_TRUE(selected(SOURCE).empty());
  EXPECT_TRUE(selected(RANGE).empty());
  EXPECT_FALSE(on(RANGE_ARROW));
  // the entry without a button is no part of the gadget
  EXPECT_EQ(selected(IDLE), (std::vector<int32_t>{0}));
  EXPECT_FALSE(on(EXTRA));
  EXPECT_TRUE(alertNumbers().empty());

  // a target with an extra control brings it along, and takes it away with
  // its selection
  select(RANGE, {0});
  event(RANGE, 6);
  EXPECT_TRUE(on(EXTRA));
  EXPECT_TRUE(selected(TARGET).empty());
  event(RANGE, 8);
  EXPECT_FALSE(on(RANGE_ARROW));
  EXPECT_FALSE(on(EXTRA));
}

TEST_F(VariableGadgetTest, TheExtraControlFollowsOnlyWhatReallyMoved) {
  prepare(28);
  _DISABLECTL(OpWords::fromParams({EXTRA, 0, 0, 0, 0}), p_);
  const size_t before = names(RANGE).size();
  select(SOURCE, {0});
  event(RANGE_ARROW, 2);
  EXPECT_FALSE(on(RANGE_ARROW));
  EXPECT_EQ(on(EXTRA), names(RANGE).size() > before);

  // back: the extra control goes off
  _ENABLECTL(OpWords::fromParams({EXTRA, 0, 0, 0, 0}), p_);
  event(RANGE_ARROW, 3);
  EXPECT_FALSE(on(EXTRA));
}

TEST_F(VariableGadgetTest, ReservedNamesStayBehindInThreeProcedures) {
  struct Case {
    const char* name;
    int32_t proc;
    std::vector<int32_t> lines;  // selected in the source
    bool allNames;               // every reserved-name resource present
    std::vector<std::string> moved;
    std::vector<int16_t> alerts;
    bool emptied;                // the source's event 8 ran first
  };
  const Case cases[] = {
      // one reserved name (in another case) beside an ordinary variable:
      // one alert, the ordinary variable moves
      {"mixed", 28, {1, 2, 3}, true, {"educ"}, {6605}, false},
      // reserved names alone: nothing stays selected, the source's event 8
      // runs before the move, and nothing moves
      {"reserved only", 181, {1, 3}, true, {}, {6605}, true},
      {"other procedure", 30, {1, 2}, true, {"rowtype_", "educ"}, {}, false},
      // a name missing from the resources: its alert, and no name is kept back
      {"missing resource", 29, {1, 2}, false, {"rowtype_", "educ"}, {1078}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.proc, c.allNames);
    select(SOURCE, c.lines);
    event(ARROW, 2);
    EXPECT_EQ(names(TARGET), c.moved);
    EXPECT_EQ(alertNumbers(), c.alerts);
    EXPECT_EQ(!log().empty() && log().front() == "101:8", c.emptied);
    if (!c.allNames) {
      EXPECT_EQ(std::get<int64_t>(pt::alerts().at(0).args.at(0)), 6592);
    }
    if (c.emptied) {
      EXPECT_EQ(pt::focus(), ctl(SOURCE, p_));
    }
  }
}

TEST_F(VariableGadgetTest, EnableTreeFollowsEachParentsStateDownTheTree) {
  prepare(30);
  const EnableTreeEntry table[] = {{ROOT, LEFT}, {ROOT, RIGHT}, {LEFT, LEAF}, {RIGHT, INNER}, {INNER, DEEP}, {0, 0}};
  for (int32_t id : {ROOT, LEFT, RIGHT, INNER}) cur(id, p_).value = 1;
  for (int32_t id : {LEFT, RIGHT, LEAF, INNER, DEEP}) _DISABLECTL(OpWords::fromParams({id, 0, 0, 0, 0}), p_);

  _ENABLECONTROLS(table, p_, ROOT);
  for (int32_t id : {LEFT, RIGHT, LEAF, INNER, DEEP}) EXPECT_TRUE(on(id)) << id;

  // a cleared child takes its own subtree with it
  cur(RIGHT, p_).value = 0;
  _ENABLECONTROLS(table, p_, ROOT);
  for (int32_t id : {LEFT, RIGHT, LEAF}) EXPECT_TRUE(on(id)) << id;
  for (int32_t id : {INNER, DEEP}) EXPECT_FALSE(on(id)) << id;

  // a cleared root disables everything under it; so does parent 0
  cur(RIGHT, p_).value = 1;
  cur(ROOT, p_).value = 0;
  _ENABLECONTROLS(table, p_, ROOT);
  for (int32_t id : {LEFT, RIGHT, LEAF, INNER, DEEP}) EXPECT_FALSE(on(id)) << id;
  cur(ROOT, p_).value = 1;
  _ENABLECONTROLS(table, p_, ROOT);
  _ENABLECONTROLS(table, p_, 0);
  for (int32_t id : {LEFT, RIGHT, LEAF, INNER, DEEP}) EXPECT_FALSE(on(id)) << id;
  // starting past the root's rows leaves the tree as it is
  _APPLYENABLETREE(table, 2, p_, ROOT);
  EXPECT_FALSE(on(LEFT));

  EXPECT_EQ(_ISCTLENABLED(p_, 999), 0);
  EXPECT_EQ(_GETCTLVALUEWORD(p_, 999), 0);
  EXPECT_EQ(_GETCTLVALUEWORD(p_, INNER), 1);
  EXPECT_TRUE(alertNumbers().empty());
}

// Each row is read, from the start row on, for each parent the reading
// reaches: the indexed reading gives the same states on random tables (with
// repeated rows, children that are parents of earlier rows, and parent 0).
TEST_F(VariableGadgetTest, EnableTreeMatchesTheRowByRowReadingOnRandomTables) {
  prepare(30);
  const int32_t ids[] = {ROOT, LEFT, RIGHT, INNER};
  std::mt19937 rng(1127);
  for (int round = 0; round < 200; ++round) {
    std::vector<EnableTreeEntry> table;
    const int rows = int(rng() % 9);
    for (int i = 0; i < rows; ++i) table.push_back({ids[rng() % 4], ids[rng() % 4]});
    table.push_back({0, 0});
    std::map<int32_t, bool> enabled;
    std::map<int32_t, bool> value;
    for (int32_t id : ids) {
      value[id] = rng() % 3 != 0;
      enabled[id] = rng() % 3 != 0;
      cur(id, p_).value = value[id] ? 1 : 0;
      if (enabled[id]) _ENABLECTL(OpWords::fromParams({id, 0, 0, 0, 0}), p_);
      else _DISABLECTL(OpWords::fromParams({id, 0, 0, 0, 0}), p_);
    }
    const int32_t parent = rng() % 5 == 0 ? 0 : ids[rng() % 4];
    const int16_t start = int16_t(rng() % 3);

    // the row-by-row reading on a model of the states
    std::function<void(size_t, int32_t)> literal = [&](size_t from, int32_t of) {
      const bool turnOn = of != 0 && enabled[of] && value[of];
      for (size_t i = from; table[i].child != 0; ++i) {
        if (of != 0 && table[i].parent != of) continue;
        enabled[table[i].child] = turnOn;
        literal(i + 1, table[i].child);
      }
    };
    if (size_t(start) < table.size()) literal(size_t(start), parent);
    _APPLYENABLETREE(table.data(), start, p_, parent);
    for (int32_t id : ids) ASSERT_EQ(on(id), enabled[id]) << "round " << round << " control " << id;
  }
}
