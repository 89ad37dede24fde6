// Variable lists: the fill from the dictionary with its type marks, the
// refreshes at the next opening and at focus, ordered insertion, the check
// of target lists before a run, and string-table pseudo entries.
#include <cstring>
#include <random>

#include "../engine/dialog_fixture.h"
#include "actions/dictionary_internal.h"
#include "platform/testing/user.h"
#include "quordlg/dictionary.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

constexpr int32_t P = 50, MAIN = 150, OK = 1, CANCEL = 2;
constexpr int32_t SOURCE = 10, TARGET = 20, NUMERIC = 30, PSEUDO = 40;
constexpr int16_t PSEUDO_TYPE = 16 * P;

VarDescriptor var(const std::string& name, uint8_t type = 1) {
  VarDescriptor d;
  std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
  d.type = type;
  return d;
}

// Procedure 50: a source list of every type, a numeric source list, a
// source list of the procedure's pseudo entries (resources 5000, 5001), and
// a checked numeric target list; the default ops fill the source lists.
cbfw::File listFile() {
  cbfw::File f;
  cbfw::Proc& p = f.proc(P);
  cbfw::Dialog& d = p.dialog(MAIN);
  d.push(OK);
  d.push(CANCEL);
  d.varList(SOURCE).source().typeMask(7);
  d.varList(NUMERIC).source().typeMask(1);
  d.varList(PSEUDO).source().typeMask(PSEUDO_TYPE);
  d.varList(TARGET).typeMask(1).checked();
  d.push(9000 + MAIN);
  p.defaultOp(cbfw::op(1, {SOURCE}));
  p.defaultOp(cbfw::op(1, {NUMERIC}));
  p.defaultOp(cbfw::op(99, {0, 0, 5000, 0, 2}));
  p.defaultOp(cbfw::op(1, {PSEUDO}));
  return f;
}

class VariableListsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    pt::resourceString(5000, "SUM");
    pt::resourceString(5001, "MEAN");
    pt::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
    for (const auto& [n, t] : std::vector<std::pair<std::string, uint8_t>>{{"age", 1}, {"longname", 2}, {"essay", 3}})
      pt::addVariable(var(n, t));
    start(listFile());
    _BUILDDLGDICT();
  }
  void focusGained(WINDOW w) {
    EVENT ev;
    ev.type = E_FOCUS;
    ev.focus.gained = true;
    pt::dispatch(w, ev);
  }
  void addVar(const std::string& name, uint8_t type = 1) {
    pt::addVariable(var(name, type));
    _ADDTODLGDICT(QUORIPC_16(1, 0), 0);
  }
  std::vector<std::string> lines(WINDOW w, int32_t id) { return pt::listLines(ctl(w, id)); }
  // The element texts of a list value.
  static std::vector<std::string> texts(const ValueRecord& r) {
    std::vector<std::string> out;
    for (SLIST_ELT e = SLIST_FIRST(r.list.get()); e != 0; e = SLIST_NEXT(r.list.get(), e))
      out.push_back(SLIST_GET(r.list.get(), e, nullptr));
    return out;
  }
};

TEST_F(VariableListsTest, FillShowsEachTypeMarkInDisplayOrder) {
  const WINDOW w = open(MAIN);
  ASSERT_NE(w, 0);
  EXPECT_EQ(lines(w, SOURCE), (std::vector<std::string>{"age      #", "essay    &", "longname $"}));
  EXPECT_EQ(lines(w, NUMERIC), (std::vector<std::string>{"age      #"}));
  // a pseudo entry drawn gets the numeric mark
  EXPECT_EQ(lines(w, PSEUDO), (std::vector<std::string>{"SUM      #", "MEAN     #"}));
  EXPECT_EQ(pt::listSelection(ctl(w, SOURCE)), (std::vector<int32_t>{0}));
  EXPECT_EQ(value(SOURCE)->value, 3);
  EXPECT_EQ(rec().state, _DLGDICT.stamp);
  EXPECT_EQ(rec().seenAdded, _DLGDICT.added);
}

TEST_F(VariableListsTest, FillTestsTheMaskAndLeavesHiddenVariablesOutUnlessAskedFor) {
  const WINDOW w = open(MAIN);
  _DLGDICT.entries[0].visible = 0;  // age hidden
  struct Case { int16_t test; int16_t all; std::vector<std::string> want; bool note; } cases[] = {
      {0, 0, {"essay    &", "longname $"}, false},
      {0, 1, {"age      #", "essay    &", "longname $"}, false},
      {8, 1, {}, true},  // no entry of type 8: an empty list and the notice
      {2, 1, {"age      #", "essay    &", "longname $"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test * 10 + c.all);
    const size_t notes = pt::notes().size();
    _FILLFROMDICT(OpWords::of({SOURCE, 0, c.test, 0, c.all, 0}), P);
    EXPECT_EQ(lines(w, SOURCE), c.want);
    EXPECT_EQ(texts(*value(SOURCE)).size(), c.want.size());
    EXPECT_EQ(pt::notes().size(), notes + (c.note ? 1 : 0));
  }
  const size_t alerts = pt::alerts().size();
  _FILLFROMDICT(OpWords::of({77}), P);
  ASSERT_EQ(pt::alerts().size(), alerts + 1);
  EXPECT_EQ(pt::alerts().back().number, 1068);
  // a list the toolkit refuses keeps the items the control had
  pt::failSlist(1);
  _FILLFROMDICT(OpWords::of({SOURCE}), P);
  EXPECT_EQ(texts(*value(SOURCE)).size(), 3u);
}

TEST_F(VariableListsTest, SourceListsFollowTheDictionaryAtTheNextOpeningAndAtFocus) {
  WINDOW w = open(MAIN);
  pu::click(w, OK);
  ASSERT_FALSE(pt::windowAlive(w));
  // while the dialog is closed: b added, age deleted
  addVar("b");
  pt::deleteVariables(1, 1);
  _DELETEFROMDLGDICT(1, 1);
  w = open(MAIN);
  EXPECT_EQ(lines(w, SOURCE), (std::vector<std::string>{"b        #", "essay    &", "longname $"}));
  EXPECT_EQ(lines(w, NUMERIC), (std::vector<std::string>{"b        #"}));
  // while it is open: the refresh at focus changes the list and its window together
  addVar("c", 2);
  addVar("zz");
  _DLGDICT.entries[size_t(_DLGDICT.entriesUsed - 1)].visible = 0;  // hidden by the sets
  focusGained(w);
  EXPECT_EQ(lines(w, SOURCE), (std::vector<std::string>{"b        #", "c        $", "essay    &", "longname $"}));
  EXPECT_EQ(texts(*value(SOURCE)), (std::vector<std::string>{"b", "c", "essay", "longname"}));
  EXPECT_EQ(value(SOURCE)->value, 4);
  pt::deleteVariables(2, 2);  // essay
  _DELETEFROMDLGDICT(2, 2);
  focusGained(w);
  EXPECT_EQ(lines(w, SOURCE), (std::vector<std::string>{"b        #", "c        $", "longname $"}));
  EXPECT_EQ(value(SOURCE)->value, 3);
  // a new pseudo entry added by the refresh shows a blank mark
  pt::resourceString(5100, "MEDIAN");
  _ADDSTRTABDICTENTRIES(5100, 1, PSEUDO_TYPE);
  focusGained(w);
  EXPECT_EQ(lines(w, PSEUDO).back(), "MEDIAN    ");
  // Cancel restores lists that match the dictionary
  pu::click(w, CANCEL);
  EXPECT_EQ(texts(kept(SOURCE)), (std::vector<std::string>{"b", "c", "longname"}));
}

TEST_F(VariableListsTest, OrderedInsertionReplacesTheSameItemAndRefusesDeletedEntries) {
  SLIST list = _FILTERDLGDICT(7, 1);  // age, essay, longname
  struct Case { int32_t entry; int32_t want; size_t count; } cases[] = {
      {1, 1, 3},   // essay again: replaced where it was
      {0, 0, 3},   // age at the head
      {2, 2, 3},   // longname
  };
  for (const Case& c : cases) {
    VlElementHeader* h = dict::newElement(c.entry, "t");
    EXPECT_EQ(_INSERTVLNODEINORDER(list, dict::entry(c.entry).name.c_str(), h), c.want);
    EXPECT_EQ(SLIST_COUNT(list), int32_t(c.count));
  }
  _DELETEFROMDLGDICT(1, 1);  // age
  VlElementHeader* h = dict::newElement(0, "t");
  EXPECT_EQ(_INSERTVLNODEINORDER(list, "age", h), -1);
  dict::freeElement(h);
  // a set item (kind not 0) of equal position goes in beside the variable
  h = dict::newElement(1, "t");
  h->kind = -2;
  EXPECT_EQ(_INSERTVLNODEINORDER(list, "set", h), 1);
  EXPECT_EQ(SLIST_COUNT(list), 4);
  _DELETESLIST(list, 1);
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
}

TEST_F(VariableListsTest, TargetListsAreCheckedBeforeARun) {
  open(MAIN);
  ValueRecord& target = *value(TARGET);
  auto put = [&](const std::string& text, int32_t entry) {
    if (!target.list) target.list = OwnedSList(SLIST_NEW(), true);
    SLIST_ADD(target.list.get(), 0, text.c_str(), entry < 0 ? 0 : reinterpret_cast<SLIST_DATA>(dict::newElement(entry, "t")));
  };
  struct Case { std::vector<std::pair<std::string, int32_t>> items; int16_t want; std::vector<int16_t> alerts; } cases[] = {
      {{{"age", 0}}, 1, {}},
      {{{"longname", 2}}, 0, {3399}},                  // a string in a numeric list
      {{{"nothing", -1}, {"age", 0}}, 1, {3346}},     // no data: passed over, the rest checked
      {{{"gone", 40000}}, 0, {3398}},                 // no such variable
      {{{"age      #", 40000}}, 1, {}},               // looked up by the name before the blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.front().first);
    target.list.reset();
    for (const auto& [t, e] : c.items) put(t, e);
    const size_t before = pt::alerts().size();
    EXPECT_EQ(_CHECKSELECTEDVARSBEFORERUN(P), c.want);
    std::vector<int16_t> got;
    for (size_t k = before; k < pt::alerts().size(); ++k) got.push_back(pt::alerts()[k].number);
    EXPECT_EQ(got, c.alerts);
  }
  // an inactive list is not checked
  target.list.reset();
  put("longname", 2);
  target.enabled = 0;
  EXPECT_EQ(_CHECKSELECTEDVARSBEFORERUN(P), 1);
}

TEST_F(VariableListsTest, RefreshesMatchOneByOneInsertionOnRandomChanges) {
  std::mt19937 rng(5);
  WINDOW w = open(MAIN);
  for (int step = 0; step < 60; ++step) {
    const int32_t n = QUORIPC_16(1, 0);
    if (rng() % 3 == 0 && n > 1) {
      const int32_t first = 1 + int32_t(rng() % uint32_t(n));
      const int32_t last = std::min(n, first + int32_t(rng() % 3));
      pt::deleteVariables(first, last);
      _DELETEFROMDLGDICT(first, last);
    } else {
      for (int k = int(rng() % 4); k >= 0; --k) addVar("v" + std::to_string(rng() % 1000) + "_" + std::to_string(step), uint8_t(1 + rng() % 3));
    }
    focusGained(w);
    // the list is the filter of the whole dictionary, and the window its lines
    SLIST want = _FILTERDLGDICT(7, 0);
    std::vector<std::string> wantTexts;
    for (SLIST_ELT e = SLIST_FIRST(want); e != 0; e = SLIST_NEXT(want, e)) wantTexts.push_back(SLIST_GET(want, e, nullptr));
    _DELETESLIST(want, 1);
    ASSERT_EQ(texts(*value(SOURCE)), wantTexts) << "step " << step;
    ASSERT_EQ(lines(w, SOURCE).size(), wantTexts.size());
    for (size_t k = 0; k < wantTexts.size(); ++k) ASSERT_EQ(lines(w, SOURCE)[k].substr(0, std::min<size_t>(8, wantTexts[k].size())), wantTexts[k].substr(0, 8));
  }
}

}  // namespace
