// Total columns of the columns REPORT dialog on an open dialog 279: the
// pseudo variable, insertion places, column numbers from the counter edit,
// extra-column counts and the move limit, removal, compositions kept in
// step, and the two lists of the total-column sub-dialog.
#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "procdialogs/report_totals.h"
#include "quordlg/value_copies.h"
#include "report_fixture.h"

namespace W = plat::testing;

namespace {

class TotalsTest : public ReportTest {
 protected:
  static constexpr int32_t C = kReportColsProc;

  void SetUp() override {
    ReportTest::SetUp();
    proc_ = C;
    W::resourceString(5138, "Total column");
  }

  // Dialog 279 with the source list 100, the column list 120, the counter
  // edit 69 and, for the tests, the total-column sub-dialog's lists and
  // controls beside them.
  static cbfw::File columnsFile(int16_t counterBytes = 12, int16_t availableMask = 1584) {
    cbfw::File f;
    // The source list filled from the dictionary, as the dialog's defaults do.
    f.proc(C).defaultOp(cbfw::op(1, {100, 0, 0, 0}));
    auto& d = f.proc(C).dialog(279);
    d.push(1);
    d.varList(100).source();
    d.varList(120);
    d.edit(69, counterBytes);
    d.varList(565).typeMask(availableMask);
    d.push(570);
    d.varList(575);
    d.staticText(580, 20);
    d.dropDown(585, 5139, 3);
    d.radioGroup({586, 587, 588});
    return f;
  }

  // Variables AGE, SEX, INCOME, CITY (a string) in the dictionary built from the engine.
  WINDOW openColumns(const cbfw::File& f = columnsFile()) {
    for (const char* name : {"AGE", "SEX", "INCOME", "CITY"}) {
      VarDescriptor d;
      std::snprintf(d.name, sizeof d.name, "%s", name);
      d.type = std::string(name) == "CITY" ? 2 : 1;
      d.fmtWidth = 8;
      W::addVariable(d);
    }
    start(f);
    _BUILDDLGDICT();
    dlg_ = open(279);
    EXPECT_NE(dlg_, 0);
    return dlg_;
  }
  static int32_t entry(const std::string& name) {
    for (size_t i = 0; i < _DLGDICT.entries.size(); ++i)
      if (_DLGDICT.entries[i].name == name && _DLGDICT.entries[i].type != 1025) return int32_t(i);
    return -1;
  }

  // List 120 (working value and window) holding these variables; "T" is a
  // total column, "AGE#3" the variable AGE numbered 3.
  std::vector<VlElementHeader*> columns(const std::vector<std::string>& items, int32_t listId = 120) {
    SLIST l = SLIST_NEW();
    std::vector<VlElementHeader*> out;
    for (const std::string& item : items) {
      const size_t hash = item.find('#');
      const std::string name = item.substr(0, hash);
      const bool total = name == "T";
      VlElementHeader* h =
          _NEWVLELEMENT(total ? _TOTALCOLUMNDICTENTRY(5138, 1025) : entry(name), int16_t(total ? -1 : 0));
      if (total) _INSERTVLNODE(h, _NEWVLATTRIBUTE(_FREETOTALCOLUMN, _COPYTOTALCOLUMN, nullptr, 12));
      if (hash != std::string::npos) number(h, std::stoi(item.substr(hash + 1)));
      SLIST_ADD(l, 0, total ? "Total column" : name.c_str(), reinterpret_cast<SLIST_DATA>(h));
      out.push_back(h);
    }
    value(listId)->list.reset(l);
    _QUORFILLLBOX(int16_t(listId), l, C);
    return out;
  }
  static void number(VlElementHeader* h, int32_t n) {
    ColumnIdRecord id;
    id.number = n;
    _INSERTVLNODE(h, _NEWVLATTRIBUTE(_FREECOLUMNID, _COPYCOLUMNID, _COPYCOLUMNID(&id), 13));
  }
  // Gives a total column its composition.
  static void compose(VlElementHeader* h, const std::vector<int32_t>& numbers, int16_t function = 0) {
    VlAttributeNode* n = _LOCATEVLNODE(h, 12);
    ASSERT_NE(n, nullptr);
    TotalColumnRecord r;
    auto* record = static_cast<TotalColumnRecord*>(_COPYTOTALCOLUMN(&r));
    record->function = function;
    record->arrays = new (_DLGMALLOC(uint16_t(sizeof(TotalComponentArrays)), "TEST")) TotalComponentArrays();
    for (int32_t x : numbers) _APPENDTOTALCOMPONENT(record, x);
    if (n->data != nullptr) _FREETOTALCOLUMN(n->data);
    n->data = record;
  }
  static std::vector<int32_t> composition(const VlElementHeader* h) {
    const TotalColumnRecord* r = _TOTALCOLUMNOF(h);
    std::vector<int32_t> out;
    if (r == nullptr || r->arrays == nullptr) return out;
    for (int16_t i = 0; i < r->count; ++i) out.push_back(r->arrays->columnIds[i]);
    return out;
  }
  std::vector<std::string> items(int32_t id) {
    std::vector<std::string> out;
    const SLIST l = value(id)->list.get();
    for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0; e = SLIST_NEXT(l, e)) {
      SLIST_DATA d = 0;
      std::string t = SLIST_GET(l, e, &d);
      if (const ColumnIdRecord* id = _COLUMNIDOF(reinterpret_cast<const VlElementHeader*>(d)))
        t += "#" + std::to_string(id->number);
      out.push_back(t);
    }
    return out;
  }
  std::vector<std::string> lines(int32_t id) { return W::listLines(ctl(dlg_, id)); }
  // The items' texts without their numbers.
  std::vector<std::string> names(int32_t id) {
    std::vector<std::string> out = items(id);
    for (std::string& t : out) t = t.substr(0, t.find('#'));
    return out;
  }
  std::vector<int32_t> selection(int32_t id) { return W::listSelection(ctl(dlg_, id)); }
  void select(int32_t id, const std::vector<int32_t>& which) {
    W::selectLines(dlg_, id, which);
    takeEvents();
  }

  WINDOW dlg_ = 0;
};

}  // namespace

TEST_F(TotalsTest, PseudoEntryMadeOnceAndReused) {
  openColumns();
  const int32_t before = _DLGDICT.entriesUsed;
  const int32_t added = _DLGDICT.added;
  const int32_t e = _TOTALCOLUMNDICTENTRY(5138, 1025);
  ASSERT_EQ(e, before);
  const DlgDictEntry& x = _DLGDICT.entries[size_t(e)];
  EXPECT_EQ(x.name, "Total co") << "the name is the resource's first 8 characters";
  EXPECT_EQ(x.type, 1025);
  EXPECT_EQ(x.position, before + 1);
  EXPECT_EQ(x.index, before + 1);
  EXPECT_EQ(x.visible, 1);
  EXPECT_EQ(x.width, 0);
  EXPECT_EQ(_DLGDICT.added, added + 1);
  EXPECT_EQ(_TOTALCOLUMNDICTENTRY(5138, 1025), e) << "the second total column shares the entry";
  EXPECT_EQ(_DLGDICT.entriesUsed, before + 1);
  EXPECT_TRUE(W::alerts().empty());
  // A resource the host lacks gives 1078 and no entry.
  EXPECT_EQ(_TOTALCOLUMNDICTENTRY(5999, 1025), -1);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1078});
  EXPECT_EQ(_DLGDICT.entriesUsed, before + 1);
}

TEST_F(TotalsTest, NoEntryWhenTheDictionaryIsFull) {
  openColumns();
  // Fill the dictionary to its limit; the reservation then fails and no
  // entry of the dictionary is written.
  while (_DLGDICT.entriesUsed < kDictMaxEntries) ASSERT_GE(_NEWDLGDICTENTRY(), 0);
  const DlgDictEntry last = _DLGDICT.entries.back();
  EXPECT_EQ(_TOTALCOLUMNDICTENTRY(5138, 1025), -1);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{3346}) << "the dictionary's own alert";
  EXPECT_EQ(_DLGDICT.entries.back().name, last.name);
  EXPECT_EQ(_DLGDICT.entries.back().type, last.type);
  const std::vector<std::string> before = items(120);
  EXPECT_EQ(_INSERTTOTALCOLUMN(C), 0);
  EXPECT_EQ(items(120), before) << "no total column without its entry";
}

TEST_F(TotalsTest, InsertionPlaces) {
  struct Case {
    std::vector<std::string> list;
    std::vector<int32_t> selected;
    std::vector<std::string> expected;
    int32_t newLine;
  };
  const std::vector<Case> cases = {
      {{}, {}, {"Total column"}, 0},
      {{"AGE", "SEX"}, {}, {"AGE", "SEX", "Total column"}, 2},
      {{"AGE", "SEX", "INCOME", "CITY", "AGE", "SEX"}, {2, 4},
       {"AGE", "SEX", "INCOME", "CITY", "AGE", "Total column", "SEX"}, 5},
      {{"AGE", "SEX"}, {0}, {"AGE", "Total column", "SEX"}, 1},
  };
  openColumns();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list.size() << " items, " << c.selected.size() << " selected");
    columns(c.list);
    select(120, c.selected);
    ASSERT_EQ(_INSERTTOTALCOLUMN(C), 1);
    EXPECT_EQ(items(120), c.expected);
    EXPECT_EQ(lines(120), c.expected);
    EXPECT_EQ(selection(120), std::vector<int32_t>{c.newLine}) << "only the new item is selected";
    EXPECT_EQ(value(120)->value, int16_t(c.expected.size()));
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"120:7"});
    const VlElementHeader* h = elementAt(value(120)->list.get(), c.newLine);
    EXPECT_EQ(_DLGDICT.entries[size_t(h->index)].type, 1025);
    EXPECT_EQ(h->kind, -1);
    ASSERT_NE(_LOCATEVLNODE(h, 12), nullptr);
    EXPECT_EQ(_TOTALCOLUMNOF(h), nullptr) << "no composition yet";
  }
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(TotalsTest, InsertionLosesNothingWhenTheHeapRefuses) {
  openColumns();
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    columns({"AGE", "SEX"});
    select(120, {0});
    W::failAllocation(nth);
    const int16_t inserted = _INSERTTOTALCOLUMN(C);
    W::failAllocation(0);
    if (inserted == 0) {
      EXPECT_EQ(items(120), (std::vector<std::string>{"AGE", "SEX"}));
      EXPECT_EQ(lines(120), items(120));
    } else {
      EXPECT_EQ(items(120), (std::vector<std::string>{"AGE", "Total column", "SEX"}));
    }
  }
}

TEST_F(TotalsTest, ColumnNumbersCountOnFromTheEdit) {
  openColumns();
  value(69)->text.s = "3";
  columns({"AGE", "SEX"});
  ASSERT_EQ(_INSERTTOTALCOLUMN(C), 1);
  _ASSIGNCOLUMNIDS(120, 69, C);
  EXPECT_EQ(items(120), (std::vector<std::string>{"AGE", "SEX", "Total column#4"}));
  EXPECT_EQ(value(69)->text.s, "4");
  EXPECT_EQ(W::text(ctl(dlg_, 69)), "4");
  // The selected items without a number get the next ones in order; a
  // numbered item keeps its number.
  select(120, {0, 1, 2});
  _ASSIGNCOLUMNIDS(120, 69, C);
  EXPECT_EQ(items(120), (std::vector<std::string>{"AGE#5", "SEX#6", "Total column#4"}));
  EXPECT_EQ(value(69)->text.s, "6");
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(TotalsTest, CounterKeepsItsDigitsInAShortEdit) {
  // An edit with room for one digit: a cut counter would give 1 again.
  openColumns(columnsFile(2));
  value(69)->text.assign("9");
  columns({"AGE", "SEX", "INCOME"});
  select(120, {0, 1, 2});
  _ASSIGNCOLUMNIDS(120, 69, C);
  EXPECT_EQ(items(120), (std::vector<std::string>{"AGE#10", "SEX#11", "INCOME#12"}));
  EXPECT_EQ(_GETCTLNUMBER(C, 69), 12);
  // A counter at the largest number gives no more numbers.
  value(69)->text.s = "2147483647";
  columns({"AGE"});
  select(120, {0});
  _ASSIGNCOLUMNIDS(120, 69, C);
  EXPECT_EQ(items(120), std::vector<std::string>{"AGE"});
}

TEST_F(TotalsTest, ExtraColumnsAndTheMoveLimit) {
  struct Case {
    std::vector<std::string> list;
    std::vector<std::string> source;   // list 100
    std::vector<int32_t> selected;     // of list 100
    int16_t extras;
    int16_t allowed;
  };
  const std::vector<std::string> vars = {"AGE", "SEX", "INCOME", "CITY"};
  const std::vector<Case> cases = {
      {{}, vars, {}, 0, 1},
      // six columns with two totals and one repeat
      {{"AGE", "T", "SEX", "AGE", "T", "INCOME"}, vars, {0, 1, 2, 3}, 3, 1},
      // a repeat of a repeat counts, and is not compared against later
      {{"AGE", "AGE", "AGE", "SEX"}, vars, {}, 2, 1},
      // eleven columns: three totals and eight variables that the selection repeats
      {{"T", "T", "T", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8"},
       {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8"}, {0, 1, 2, 3, 4, 5, 6, 7}, 3, 0},
      // the same eleven with one selected variable less: ten pass
      {{"T", "T", "T", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8"},
       {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8"}, {0, 1, 2, 3, 4, 5, 6}, 3, 1},
      // five columns are never checked
      {{"T", "T", "T", "T", "T"}, vars, {0, 1, 2, 3}, 5, 1},
  };
  for (int v = 1; v <= 8; ++v) {
    VarDescriptor d;
    std::snprintf(d.name, sizeof d.name, "V%d", v);
    d.type = 1;
    W::addVariable(d);
  }
  openColumns();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list.size() << " columns, " << c.selected.size() << " selected");
    columns(c.list);
    columns(c.source, 100);
    select(100, c.selected);
    EXPECT_EQ(_COUNTEXTRACOLUMNS(), c.extras);
    EXPECT_EQ(_CHECKREPEATEDCOLUMNS(), c.allowed);
  }
}

TEST_F(TotalsTest, RemovingTotalsKeepsTheOtherSelection) {
  openColumns();
  columns({"AGE", "T", "SEX", "T", "T", "INCOME"});
  select(120, {1, 2, 3, 5});
  _REMOVETOTALCOLUMNS(C);
  EXPECT_EQ(items(120), (std::vector<std::string>{"AGE", "SEX", "Total column", "INCOME"}));
  EXPECT_EQ(lines(120), items(120));
  EXPECT_EQ(selection(120), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(value(120)->value, 4);
}

TEST_F(TotalsTest, PruningTakesSelectedNumbersOutOfEveryComposition) {
  openColumns();
  const auto cols = columns({"AGE#1", "SEX#2", "INCOME#3", "T#4", "T#5"});
  compose(cols[3], {3, 1, 2});
  compose(cols[4], {2, 9});
  select(120, {0, 1});
  _PRUNETOTALCOMPONENTS(C);
  EXPECT_EQ(composition(cols[3]), std::vector<int32_t>{3});
  EXPECT_EQ(composition(cols[4]), std::vector<int32_t>{9});
  EXPECT_EQ(_TOTALCOLUMNOF(cols[3])->capacity, 10) << "the capacity stays";
  // With every item selected nothing is pruned.
  compose(cols[3], {1, 2, 3});
  select(120, {0, 1, 2, 3, 4});
  _PRUNETOTALCOMPONENTS(C);
  EXPECT_EQ(composition(cols[3]), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TotalsTest, SubDialogListsFollowTheComposition) {
  openColumns();
  const auto cols = columns({"AGE#1", "SEX#2", "INCOME#3", "CITY", "T#4", "CITY#6", "T#5"});
  compose(cols[4], {3, 1});
  select(120, {4});
  _MOVESELWITHSPECS(120, 565, 575, C);
  // Components in composition order; the other numbered columns in list
  // order; unnumbered items and totals (the edited one included) never.
  EXPECT_EQ(items(575), (std::vector<std::string>{"INCOME#3", "AGE#1"}));
  EXPECT_EQ(items(565), (std::vector<std::string>{"SEX#2", "CITY#6"}));
  EXPECT_EQ(lines(565), names(565));
  EXPECT_EQ(lines(575), names(575));
  EXPECT_EQ(selection(565), std::vector<int32_t>{0});
  EXPECT_EQ(value(585)->enabled, 1) << "two components: the function can be chosen";
  EXPECT_EQ(value(580)->enabled, 1);
  const VlElementHeader* copy = elementAt(value(575)->list.get(), 0);
  EXPECT_NE(copy, cols[2]) << "the lists hold copies";
  EXPECT_EQ(copy->kind, 0);
  EXPECT_EQ(items(120).size(), 7u) << "the source list is not changed";
  EXPECT_TRUE(ran("565:10"));
}

TEST_F(TotalsTest, SubDialogListsWithoutComposition) {
  struct Case {
    const char* what;
    std::vector<int32_t> composition;  // empty: the record stays null
    int16_t mask;
    std::vector<std::string> available, components;
    int16_t functionEnabled;
  };
  const std::vector<Case> cases = {
      {"no record", {}, 1584, {"AGE#1", "SEX#2", "CITY#6"}, {}, 0},
      {"one component", {2}, 1584, {"AGE#1", "CITY#6"}, {"SEX#2"}, 0},
      {"numeric mask", {}, 1, {"AGE#1", "SEX#2"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    openColumns(columnsFile(12, c.mask));
    const auto cols = columns({"AGE#1", "SEX#2", "T#4", "CITY#6"});
    if (!c.composition.empty()) compose(cols[2], c.composition);
    select(120, {2});
    _MOVESELWITHSPECS(120, 565, 575, C);
    EXPECT_EQ(items(565), c.available);
    EXPECT_EQ(items(575), c.components);
    EXPECT_EQ(value(585)->enabled, c.functionEnabled);
  }
}

TEST_F(TotalsTest, SubDialogListsForAColumnThatIsNoTotal) {
  // The first selected item has no total-column attribute: a total
  // without a composition.
  openColumns();
  columns({"AGE#1", "SEX#2"});
  select(120, {0});
  _MOVESELWITHSPECS(120, 565, 575, C);
  EXPECT_EQ(items(565), (std::vector<std::string>{"AGE#1", "SEX#2"}));
  EXPECT_TRUE(items(575).empty());
  // An empty source list changes nothing.
  columns({});
  value(565)->list.reset(SLIST_NEW());
  _MOVESELWITHSPECS(120, 565, 575, C);
  EXPECT_TRUE(items(565).empty());
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(TotalsTest, CompositionOrderEqualsInsertingOneByOne) {
  std::mt19937 random(16);
  for (int round = 0; round < 200; ++round) {
    std::vector<int32_t> positions(random() % 30);
    for (int32_t& p : positions) p = int32_t(random() % 8);
    // The literal rule: each item before the first placed one of greater position.
    std::vector<size_t> literal;
    for (size_t i = 0; i < positions.size(); ++i) {
      auto at = std::find_if(literal.begin(), literal.end(), [&](size_t j) { return positions[j] > positions[i]; });
      literal.insert(at, i);
    }
    ASSERT_EQ(report::compositionOrder(positions), literal);
  }
}

TEST_F(TotalsTest, RebuiltDictionaryResetsTheColumnsDialog) {
  // A total column names the pseudo entry by number; a rebuild gives the
  // number to another entry, and the new stamp resets the dialog's values.
  openColumns();
  columns({"AGE"});
  ASSERT_EQ(_INSERTTOTALCOLUMN(C), 1);
  const int32_t oldEntry = elementAt(value(120)->list.get(), 1)->index;
  W::click(dlg_, 1);
  ASSERT_EQ(W::dialogWindow(279), 0);
  ASSERT_EQ(SLIST_COUNT(kept(120).list.get()), 2);
  VarDescriptor d;
  std::snprintf(d.name, sizeof d.name, "%s", "ZED");
  d.type = 1;
  W::addVariable(d);
  _BUILDDLGDICT();
  ASSERT_NE(_DLGDICT.entries[size_t(oldEntry)].type, 1025) << "the number now names a variable";
  dlg_ = open(279);
  ASSERT_NE(dlg_, 0);
  plat::user::activate(dlg_);
  EXPECT_EQ(value(120)->list ? SLIST_COUNT(value(120)->list.get()) : 0, 0) << "no stale total column";
  ASSERT_EQ(_INSERTTOTALCOLUMN(C), 1);
  const VlElementHeader* h = elementAt(value(120)->list.get(), 0);
  EXPECT_EQ(_DLGDICT.entries[size_t(h->index)].type, 1025) << "a new pseudo entry";
}
