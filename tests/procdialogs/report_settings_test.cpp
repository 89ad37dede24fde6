// REPORT settings records on list elements: stores of a sub-dialog's
// Continue, fills at its opening, copies and frees with the elements, the
// total-column arrays and the list-element routines.
#include <algorithm>
#include <string>
#include <vector>

#include "quordlg/value_copies.h"
#include "report_fixture.h"

namespace W = plat::testing;

namespace {

// Drives the store and fill routines of the report sub-dialogs against lists in an open dialog and
// inspects the records they leave on the list elements. A test opens a dialog, selects a line,
// sets kept control values and calls a store, which turns those values into a record on the
// selected element; a fill goes the other way. The list box must be filled before a line is
// selected, and line numbers match element positions. Live block counts and forced allocation
// failures show who owns each record and when it is freed.
class SettingsTest : public ReportTest {
 protected:
  // Dialog 278 open, list 130 holding AGE (numeric) and NAME (string), list
  // 160 holding AGE and NAME; the sub-dialogs are not open, so their
  // controls answer with their kept values.
  WINDOW openRows() {
    start(reportFile());
    const WINDOW dlg = open(278);
    EXPECT_NE(dlg, 0);
    const int32_t age = variable("AGE", true, 3);
    const int32_t name = variable("NAME", false, 8);
    for (int32_t id : {130, 160}) {
      // The lists go into the working record, at the index the procedure has for the control, so
      // that the store and fill routines find the same elements the test holds pointers to.
      auto els = setList(rec().working->rec[size_t(_LGETCTLINDEXINPROCVEC(P, id))], {{"AGE", age}, {"NAME", name}});
      (id == 130 ? cols_ : breaks_) = els;
      // Selection works on list box lines, so the box has to show the items before selectLines is
      // called.
      _QUORFILLLBOX(int16_t(id), value(id)->list.get(), P);
    }
    return dlg;
  }
  // Dialog 279 of procedure 179 (the columns dialog) open; 179 becomes the
  // procedure the test acts on.
  WINDOW openColumns() {
    cbfw::File f = reportFile();
    // The procedure is added before start, which takes the finished description.
    addColumnsProc(f);
    start(f);
    proc_ = 179;
    return open(279);
  }
  // Counts the attributes of one type on an element. A store that added a second node instead of
  // replacing the first would give 2; an empty chain gives 0.
  static int nodes(const VlElementHeader* h, int16_t type) {
    int n = 0;
    for (const VlAttributeNode* a = h->head; a != nullptr; a = a->next) n += a->type == type ? 1 : 0;
    return n;
  }
  // Plain pointers to elements inside the lists; deleting a list's elements makes them invalid.
  std::vector<VlElementHeader*> cols_, breaks_;
};

}  // namespace

TEST_F(SettingsTest, StoringReplacesTheRecordInPlace) {
  const WINDOW dlg = openRows();
  EXPECT_EQ(_STOREROWSSPECS(P, 130, 1430), nullptr) << "nothing selected";
  W::selectLines(dlg, 130, {1});
  kept(250).text.s = "First";
  kept(270).value = 1;
  kept(290).text.s = "4";
  auto* first = static_cast<ColumnFormatRecord*>(_STOREROWSSPECS(P, 130, 1430));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cols_[1]->head->type, 1) << "an empty chain gets the node as its head";
  EXPECT_EQ(*first->title, "First");
  EXPECT_EQ(*first->offsetText, "4");
  // Measured with one record in place. The second store must end at the same count, having
  // allocated a new record and released the old one, so first must not be read after it.
  const int blocks = W::liveBlocks("DlgMisc");
  kept(250).text.s = "Second";
  // Edit 290 still holds "4", but with 270 off the store leaves the offset text out of the record.
  kept(270).value = 0;
  auto* second = static_cast<ColumnFormatRecord*>(_STOREROWSSPECS(P, 130, 1430));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(nodes(cols_[1], 1), 1);
  EXPECT_EQ(_COLUMNFORMATOF(cols_[1]), second);
  EXPECT_EQ(*second->title, "Second");
  EXPECT_FALSE(second->offsetText.has_value()) << "no offset text without the offset given";
  EXPECT_EQ(W::liveBlocks("DlgMisc"), blocks) << "the first record was freed";
  // A copy of the list owns copies of the records.
  SLIST copy = _COPYVLSLIST(value(130)->list.get());
  const VlElementHeader* copied = elementAt(copy, 1);
  ASSERT_NE(_COLUMNFORMATOF(copied), nullptr);
  EXPECT_NE(_COLUMNFORMATOF(copied), second);
  EXPECT_EQ(*_COLUMNFORMATOF(copied)->title, "Second");
  EXPECT_FALSE(_COLUMNFORMATOF(copied)->offsetText.has_value());
  // The 1 asks for the element data to be freed too, which brings the count back to where it was
  // before the copy.
  _DELETESLIST(copy, 1);
  EXPECT_EQ(W::liveBlocks("DlgMisc"), blocks);
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(SettingsTest, AFailedStoreKeepsTheOldRecord) {
  const WINDOW dlg = openRows();
  W::selectLines(dlg, 160, {0});
  kept(423).text.s = "3";
  kept(420).value = 0;
  kept(421).value = 1;
  auto* old = static_cast<BreakOptionsRecord*>(_STOREROWSSPECS(P, 160, 1440));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->choice, 1);
  // Makes the next allocation fail. The new record has to be obtained before the old one is
  // released, otherwise the element would lose its settings here.
  W::failAllocation(1);
  EXPECT_EQ(_STOREROWSSPECS(P, 160, 1440), nullptr);
  ASSERT_EQ(_BREAKOPTIONSOF(breaks_[0]), old);
  EXPECT_EQ(*old->firstNumberText, "3");
  EXPECT_NE(std::find(W::transcript().begin(), W::transcript().end(), "outofmemory"), W::transcript().end());
}

TEST_F(SettingsTest, StoresOnlyTheirOwnSubDialogs) {
  const WINDOW dlg = openRows();
  W::selectLines(dlg, 130, {0});
  // 1430 + 65536 has the same low 16 bits as 1430, so a comparison on a shortened number would
  // wrongly accept it.
  for (int32_t sub : {1470, 1431, 1430 + 65536}) EXPECT_EQ(_STOREROWSSPECS(P, 130, sub), nullptr) << sub;
  EXPECT_EQ(_STORECOLSSPECS(P, 130, 1430), nullptr);
  // A refused store must leave no empty node behind.
  EXPECT_EQ(cols_[0]->head, nullptr);
  // A missing control is alerted; the record is still stored.
  EXPECT_NE(_STORECOLSSPECS(P, 130, 1480), nullptr);
  EXPECT_FALSE(W::alerts().empty());
  EXPECT_NE(_COLSBREAKOPTIONSOF(cols_[0]), nullptr);
  EXPECT_EQ(_BREAKOPTIONSOF(cols_[0]), nullptr) << "type 3 of the other layout is told apart";
}

// Without a stored record the fill sets defaults by variable type: alignment 2 for the numeric AGE
// and 0 for the string NAME, with offset 0.
TEST_F(SettingsTest, FillingTheColumnFormat) {
  const WINDOW dlg = openRows();
  struct Case { int line; int16_t alignment; };
  for (const Case& c : {Case{0, 2}, Case{1, 0}}) {
    W::selectLines(dlg, 130, {c.line});
    // Non-default values are planted first, so the checks fail if the fill leaves a control
    // untouched.
    kept(290).text.s = "9";
    kept(271).value = 1;
    _FILLROWSSUBDLG(P, 130, 1430);
    EXPECT_EQ(kept(74).text.s, c.line == 0 ? "AGE" : "NAME");
    EXPECT_EQ(kept(260).value, c.alignment) << "numeric right, string left";
    EXPECT_EQ(kept(270).value, 1);
    EXPECT_EQ(kept(271).value, 0);
    EXPECT_EQ(kept(290).text.s, "0");
    EXPECT_EQ(kept(310).value, 1);
  }
  // A stored record comes back.
  kept(250).text.s = "Heading";
  kept(262).value = 1;
  kept(260).value = 1;
  kept(271).value = 1;
  kept(270).value = 0;
  kept(300).text.s = "12";
  kept(311).value = 1;
  kept(310).value = 0;
  // NAME is still selected from the loop's last pass, so the record lands on that element.
  ASSERT_NE(_STOREROWSSPECS(P, 130, 1430), nullptr);
  // The two edits are blanked so that their texts can only come back from the record.
  for (int32_t id : {250, 300}) kept(id).text.s = "";
  _FILLROWSSUBDLG(P, 130, 1430);
  EXPECT_EQ(kept(250).text.s, "Heading");
  EXPECT_EQ(kept(260).value, 1);
  EXPECT_EQ(kept(271).value, 1);
  EXPECT_EQ(kept(300).text.s, "12");
  EXPECT_EQ(kept(311).value, 1);
  EXPECT_EQ(kept(20).enabled, 1);
}

TEST_F(SettingsTest, TheBreakColumnRule) {
  const WINDOW dlg = openRows();
  W::click(dlg, 640);
  for (int line : {1, 0}) {
    SCOPED_TRACE(line);
    W::selectLines(dlg, 160, {line});
    kept(441).value = 1;
    kept(440).value = 0;
    _FILLROWSSUBDLG(P, 160, 1445);
    const bool shared = line == 1;
    for (int32_t id : {430, 435, 460, 428, 432, 457, 441}) EXPECT_EQ(kept(id).enabled, shared ? 0 : 1) << id;
    EXPECT_EQ(kept(440).value, 1);
    EXPECT_EQ(kept(466).value, 1);
    EXPECT_EQ(kept(23).enabled, 1);
  }
}

// The radio buttons 250 to 261 stand for codes 0 to 11, so code 9 is button 259. With none of them
// on, the code is 12, one past the last button, and the marker reports 0.
TEST_F(SettingsTest, SummaryFunctionWithoutAChoice) {
  const WINDOW dlg = openColumns();
  ASSERT_NE(dlg, 0);
  auto cols = setList(rec().working->rec[size_t(_LGETCTLINDEXINPROCVEC(179, 120))], {{"AGE", variable("AGE", true, 3)}});
  _QUORFILLLBOX(120, value(120)->list.get(), 179);
  W::selectLines(dlg, 120, {0});
  W::resourceString(5132, " (none)");
  for (int32_t id = 250; id <= 261; ++id) kept(id).value = 0;
  auto* r = static_cast<SummaryFunctionRecord*>(_STORECOLSSPECS(179, 120, 1470));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->code, 12);
  // The suffix from the resource is added to the item's text in the list box, not only to the
  // record.
  EXPECT_EQ(W::listLines(ctl(dlg, 120)), std::vector<std::string>{"AGE (none)"});
  EXPECT_EQ(_MARKERRADIOOF(cols[0]), 0);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{});
  // Code 9 keeps its argument; the marker names its radio button.
  kept(259).value = 1;
  kept(275).text.s = "50";
  r = static_cast<SummaryFunctionRecord*>(_STORECOLSSPECS(179, 120, 1470));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->code, 9);
  EXPECT_EQ(*r->firstArg, "50");
  EXPECT_EQ(_MARKERRADIOOF(cols[0]), 259);
  // The fill shows the stored choice and enables its argument.
  _FILLCOLSSUBDLG(179, 120, 1470);
  EXPECT_EQ(kept(259).value, 1);
  EXPECT_EQ(kept(275).enabled, 1);
}

// The arrays start with capacity 0. The first append raises it to 10 and the eleventh to 20, and
// the ids 100 to 1100 must survive the growth in order.
TEST_F(SettingsTest, TotalComponentArraysGrowByTen) {
  start(reportFile());
  TotalColumnRecord r;
  const TotalComponentArrays none;
  r.arrays = _COPYTOTALARRAYS(&none, 0);
  ASSERT_NE(r.arrays, nullptr);
  for (int32_t n = 1; n <= 11; ++n) ASSERT_EQ(_APPENDTOTALCOMPONENT(&r, n * 100), 1);
  EXPECT_EQ(r.capacity, 20);
  EXPECT_EQ(r.count, 11);
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(r.arrays->columnIds[i], (i + 1) * 100);
  // The copy is made by capacity, so it has 20 places, including the eleventh id at index 10. It
  // is separate memory and is freed separately.
  TotalComponentArrays* copy = _COPYTOTALARRAYS(r.arrays, r.capacity);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->columnIds[10], 1100);
  // A null source or a negative size gives null instead of empty arrays.
  EXPECT_EQ(_COPYTOTALARRAYS(nullptr, 4), nullptr);
  EXPECT_EQ(_COPYTOTALARRAYS(copy, -1), nullptr);
  _FREETOTALARRAYS(copy);
  _FREETOTALARRAYS(r.arrays);
}

// A copy made with 0 has items without data, while one made with 1 has new elements that keep the
// variable index but not the attributes. Neither shares memory with the source list.
TEST_F(SettingsTest, ListElementRoutines) {
  start(reportFile());
  ValueRecord v;
  auto els = setList(v, {{"A", variable("A", true, 3)}, {"B", variable("B", true, 3)}});
  format(els[1], ColumnFormatRecord{});
  const SLIST list = v.list.get();
  const SLIST bare = _COPYSLISTTOSPECS(list, 0);
  const SLIST specs = _COPYSLISTTOSPECS(list, 1);
  ASSERT_NE(specs, 0);
  EXPECT_EQ(SLIST_COUNT(bare), 2);
  SLIST_DATA d = 0;
  SLIST_GET(bare, SLIST_FIRST(bare), &d);
  EXPECT_EQ(d, 0u);
  const VlElementHeader* h = elementAt(specs, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->index, els[1]->index);
  EXPECT_EQ(h->head, nullptr) << "a fresh element without attributes";
  EXPECT_EQ(_COPYSLISTTOSPECS(0, 1), 0);
  // Taken after both copies exist, so the difference of 3 is due to the deletion alone.
  const int blocks = W::liveBlocks("DlgMisc");
  EXPECT_EQ(_DELETEVLISTELTBYINDEX(list, 1), 1);
  EXPECT_EQ(SLIST_COUNT(list), 1);
  EXPECT_EQ(W::liveBlocks("DlgMisc"), blocks - 3) << "element, attribute node and record freed";
  EXPECT_EQ(_DELETEVLISTELT(list, 0), 0);
  // The bare list owns no elements, so disposing of the list is enough; the other one needs its
  // elements freed as well.
  SLIST_DISPOSE(bare);
  _DELETESLIST(specs, 1);
}

TEST_F(SettingsTest, BreakOptionsAndTotalColumnsOfTheColumnsDialog) {
  const WINDOW dlg = openColumns();
  ASSERT_NE(dlg, 0);
  const int32_t region = variable("REGION", true, 3);
  auto breaks = setList(rec().working->rec[size_t(_LGETCTLINDEXINPROCVEC(179, 160))], {{"REGION", region}});
  _QUORFILLLBOX(160, value(160)->list.get(), 179);
  W::selectLines(dlg, 160, {0});
  // Defaults: the break title from the label format with the name, choice 0.
  W::resourceString(5167, "Break: %s %d");
  kept(350).value = 0;
  kept(352).value = 1;
  _FILLCOLSSUBDLG(179, 160, 1480);
  EXPECT_EQ(kept(74).text.s, "REGION");
  EXPECT_EQ(kept(345).text.s, "Break: REGION %d");
  EXPECT_EQ(kept(350).value, 1);
  EXPECT_EQ(kept(360).text.s, "1");
  EXPECT_EQ(kept(365).text.s, "0");
  EXPECT_EQ(kept(360).enabled, 1);
  // A stored choice 2 disables the first number.
  kept(350).value = 0;
  kept(352).value = 1;
  kept(335).value = 1;
  auto* o = static_cast<ColsBreakOptionsRecord*>(_STORECOLSSPECS(179, 160, 1480));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->choice, 2);
  EXPECT_EQ(o->totalFlag, 1);
  _FILLCOLSSUBDLG(179, 160, 1480);
  EXPECT_EQ(kept(352).value, 1);
  EXPECT_EQ(kept(360).enabled, 0);

  // Total columns on list 120: components from list 575, the items without
  // a column number skipped.
  W::resourceString(5136, " (x)");
  auto cols = setList(rec().working->rec[size_t(_LGETCTLINDEXINPROCVEC(179, 120))], {{"Total", 0}});
  _QUORFILLLBOX(120, value(120)->list.get(), 179);
  W::selectLines(dlg, 120, {0});
  // List 575 is still empty for this store, so the record gets no arrays at all, rather than
  // arrays of capacity 0.
  kept(585).value = 1;
  auto* empty = static_cast<TotalColumnRecord*>(_STORECOLSSPECS(179, 120, 1510));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->arrays, nullptr) << "no components";
  EXPECT_EQ(empty->capacity, 0);
  EXPECT_EQ(empty->count, 0);
  EXPECT_EQ(_MARKERRADIOOF(cols[0]), 587);
  auto comps = setList(kept(575), {{"A", 0}, {"B", 0}, {"C", 0}});
  // Only the first and third items get a column number, 7 and 9. The store packs them into places
  // 0 and 1 without a gap for B, and the first append sets the capacity to 10.
  attach(comps[0], 13, _FREECOLUMNID, _COPYCOLUMNID, ColumnIdRecord{7});
  attach(comps[2], 13, _FREECOLUMNID, _COPYCOLUMNID, ColumnIdRecord{9});
  auto* total = static_cast<TotalColumnRecord*>(_STORECOLSSPECS(179, 120, 1510));
  ASSERT_NE(total, nullptr);
  ASSERT_NE(total->arrays, nullptr);
  EXPECT_EQ(total->count, 2);
  EXPECT_EQ(total->capacity, 10);
  EXPECT_EQ(total->arrays->columnIds[0], 7);
  EXPECT_EQ(total->arrays->columnIds[1], 9);
  EXPECT_EQ(total->function, 1);
  EXPECT_EQ(W::listLines(ctl(dlg, 120)).size(), 1u);
  EXPECT_EQ(SLIST_GET(value(120)->list.get(), SLIST_FIRST(value(120)->list.get()), nullptr), std::string("Total (sum)"));
  // Switched off so that only the stored function 1 can turn the button on again.
  kept(585).value = 0;
  _FILLCOLSSUBDLG(179, 120, 1510);
  EXPECT_EQ(kept(585).value, 1) << "the stored function is selected";
}

TEST_F(SettingsTest, EveryFailedAllocationOfAStoreLosesNothing) {
  const WINDOW dlg = openRows();
  W::selectLines(dlg, 130, {0});
  kept(250).text.s = "Old";
  ASSERT_NE(_STOREROWSSPECS(P, 130, 1430), nullptr);
  kept(250).text.s = "New";
  const int blocks = W::liveBlocks("DlgMisc");
  // Fails the first, second and later allocations in turn until a store gets through. After each
  // try the element must hold one complete record, old or new, and the block count must not move.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    W::failAllocation(n);
    void* r = _STOREROWSSPECS(P, 130, 1430);
    EXPECT_EQ(nodes(cols_[0], 1), 1);
    ASSERT_NE(_COLUMNFORMATOF(cols_[0]), nullptr);
    EXPECT_EQ(*_COLUMNFORMATOF(cols_[0])->title, r == nullptr ? "Old" : "New");
    EXPECT_EQ(W::liveBlocks("DlgMisc"), blocks);
    if (r != nullptr) break;
  }
  // An item without a chain: the record, then the node can fail.
  W::selectLines(dlg, 130, {1});
  const int before = W::liveBlocks("DlgMisc");
  // Two allocations are needed here. When the second fails, the record already obtained must be
  // freed and the chain left empty; with n = 3 no allocation of the store fails.
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    W::failAllocation(n);
    void* r = _STOREROWSSPECS(P, 130, 1430);
    if (r == nullptr) {
      EXPECT_EQ(cols_[1]->head, nullptr);
      EXPECT_EQ(W::liveBlocks("DlgMisc"), before);
      continue;
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(_COLUMNFORMATOF(cols_[1]), r);
  }
  // The third failure was not used up by the store, so it is cancelled before anything else
  // allocates.
  W::failAllocation(0);
}
