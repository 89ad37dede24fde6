// List transfer and arrow buttons on a loaded procedure with its main dialog
// open: moves and copies in both directions with the type masks, the item
// maxima and their questions, the kind words that count copies, attribute
// chains that are never shared, the merge back into a source list against
// the one-by-one insertion on random lists, and the small list actions.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "quordlg/callbacks.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"

namespace pt = plat::testing;
using opsfx::ids;
using opsfx::log;
using opsfx::op32;
using opsfx::P;

namespace {

constexpr int32_t SOURCE = 101, TARGET = 102, ARROW = 103, NUMERIC = 104, NOMIX = 105, ONE = 106, SEGMENTS = 107,
                  ANY = 108, OTHER = 109, BUTTON = 110, EDIT = 121, STRINGS = 130;

// Test action: logs the control and event it names.
constexpr int32_t SEEN = 29;
void seenOp(const OpWords& w, int32_t) { log().push_back(std::to_string(w.pp(1)) + ":" + std::to_string(w.pp(3))); }

cbfw::File dialogFile() {
  cbfw::File f;
  auto& d = f.proc(P).dialog(opsfx::MAIN);
  auto list = [&](int32_t id, int16_t mask, int16_t maximum) -> cbfw::Control& {
    cbfw::Control& c = d.varList(id).validation(mask).length(maximum);
    // events 6, 7, 8, 10 and 11 logged
    for (int slot : {0, 1, 2, 4, 5}) c.on(slot, {op32(SEEN, {id, 6 + slot})});
    return c;
  };
  list(SOURCE, 7, 0).source();
  list(TARGET, 7, 0);
  d.push(ARROW);
  list(NUMERIC, 1, 0);
  list(NOMIX, 7 | 64, 0);
  list(ONE, 7, 1);
  list(SEGMENTS, 7, 10008);
  list(ANY, 1584, 0);
  list(OTHER, 7, 0);
  d.push(BUTTON);
  d.edit(EDIT, 21);
  d.stringList(STRINGS);
  return f;
}

// The variables: entry number = index here; display positions 1 to 6.
struct Var { const char* name; int16_t type; uint8_t width; };
const Var kVars[] = {{"age", 1, 8}, {"educ", 1, 2}, {"city", 2, 20}, {"region", 2, 20}, {"income", 1, 8}, {"name", 2, 8}};
enum { AGE, EDUC, CITY, REGION, INCOME, NAME };

class ListTransferTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    actions_ = {{SEEN, seenOp}};
    for (const Var& v : kVars) addEntry(v.name, v.type, v.width);
    load(dialogFile());
    dialog_ = openMain();
    fillList(SOURCE, {AGE, EDUC, CITY, REGION, INCOME, NAME});
    log().clear();
  }
  void TearDown() override {
    // every list held together with its window
    for (int32_t id : {SOURCE, TARGET, NUMERIC, NOMIX, ONE, SEGMENTS, ANY, OTHER})
      EXPECT_EQ(pt::listLines(ctl(id)).size(), size_t(SLIST_COUNT(cur(id).list.get()))) << id;
    OpsTest::TearDown();
  }

  static int32_t addEntry(const char* name, int16_t type, uint8_t width, int32_t position = 0) {
    return opsfx::addVariableEntry(name, type, width, position);
  }
  // The list's items, drawn into its window.
  static void fillList(int32_t id, const std::vector<int32_t>& entries, int16_t kind = 0) {
    ValueRecord& r = cur(id);
    r.list.reset(SLIST_NEW());
    for (int32_t e : entries)
      SLIST_ADD(r.list.get(), 0, _DLGDICT.entries[size_t(e)].name.c_str(), reinterpret_cast<SLIST_DATA>(_NEWVLELEMENT(e, kind)));
    _QUORFILLLBOX(int16_t(id), r.list.get(), P);
    r.value = int16_t(entries.size());
  }
  static void select(int32_t id, const std::vector<int32_t>& lines) {
    WIN_LIST_SET_SEL(ctl(id), -1, 0);
    for (int32_t k : lines) WIN_LIST_SET_SEL(ctl(id), k, 1);
  }
  static std::vector<std::string> names(int32_t id) { return texts(cur(id).list.get()); }
  static VlElementHeader* header(int32_t id, int32_t index) {
    SLIST_DATA data = 0;
    SLIST_GET(cur(id).list.get(), SLIST_ELT_AT(cur(id).list.get(), index), &data);
    return reinterpret_cast<VlElementHeader*>(data);
  }
  static std::vector<int16_t> kinds(int32_t id) {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < SLIST_COUNT(cur(id).list.get()); ++i) out.push_back(header(id, i)->kind);
    return out;
  }
  static std::vector<int32_t> selected(int32_t id) { return pt::listSelection(ctl(id)); }
  static std::vector<int16_t> questionNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : pt::questions()) out.push_back(m.number);
    return out;
  }
  static std::vector<int16_t> noteNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : pt::notes()) out.push_back(m.number);
    return out;
  }
  static std::vector<int16_t> alertNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : pt::alerts()) out.push_back(m.number);
    return out;
  }
  static void move(int32_t from, int32_t to) { _MOVESELECTTOLIST(ids({from, to}), P); }
  static void copy(int32_t from, int32_t to) { _COPYSELECTTOLIST(ids({from, to}), P); }
  int16_t stop() { return _PROCEDUREVECTOR[P].stop; }
  WINDOW dialog_ = 0;
};

// An attribute whose data is a heap int: copies copy it, frees free it.
void* copyInt(void* d) { return new int(*static_cast<int*>(d)); }
void freeInt(void* d) { delete static_cast<int*>(d); }
VlAttributeNode* attach(VlElementHeader* h, int value) {
  void* block = _DLGMALLOC(uint16_t(sizeof(VlAttributeNode)), "test");
  auto* n = new (block) VlAttributeNode;
  n->free = freeInt;
  n->copy = copyInt;
  n->data = new int(value);
  n->type = 1;
  return _INSERTVLNODE(h, n);
}

}  // namespace

TEST_F(ListTransferTest, MovesGoRightAsTheLastSelectedLinesAndBackIntoDisplayOrder) {
  select(SOURCE, {1, 3});
  move(SOURCE, TARGET);
  EXPECT_EQ(names(SOURCE), (std::vector<std::string>{"age", "city", "income", "name"}));
  EXPECT_EQ(names(TARGET), (std::vector<std::string>{"educ", "region"}));
  EXPECT_EQ(selected(TARGET), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(pt::listTopIndex(ctl(TARGET)), 0);
  EXPECT_TRUE(selected(SOURCE).empty());
  EXPECT_EQ(cur(TARGET).value, 2);
  EXPECT_EQ(cur(SOURCE).value, 4);
  // the target's events 7 and 6, then 10 as it was empty
  EXPECT_EQ(log(), (std::vector<std::string>{"102:7", "102:6", "102:10"}));

  // a second move lands after what is there and is what gets selected
  log().clear();
  select(SOURCE, {0});
  move(SOURCE, TARGET);
  EXPECT_EQ(names(TARGET), (std::vector<std::string>{"educ", "region", "age"}));
  EXPECT_EQ(selected(TARGET), (std::vector<int32_t>{2}));
  EXPECT_EQ(pt::listTopIndex(ctl(TARGET)), 2);
  EXPECT_EQ(log(), (std::vector<std::string>{"102:7", "102:6"}));

  // back: each item at its display place, selected there
  select(TARGET, {1, 2});
  move(TARGET, SOURCE);
  EXPECT_EQ(names(SOURCE), (std::vector<std::string>{"age", "city", "region", "income", "name"}));
  EXPECT_EQ(selected(SOURCE), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(pt::listTopIndex(ctl(SOURCE)), 0);
  EXPECT_EQ(names(TARGET), (std::vector<std::string>{"educ"}));
  EXPECT_EQ(kinds(SOURCE), (std::vector<int16_t>(5, 0)));

  // emptying the source raises its event 11
  log().clear();
  select(SOURCE, {0, 1, 2, 3, 4});
  move(SOURCE, TARGET);
  EXPECT_TRUE(names(SOURCE).empty());
  EXPECT_EQ(log().back(), "101:11");
}

TEST_F(ListTransferTest, CopiesCountInTheKindWordAndReplaceTheSourceItemOnTheWayBack) {
  select(SOURCE, {0});
  copy(SOURCE, TARGET);
  select(SOURCE, {0});
  copy(SOURCE, TARGET);
  EXPECT_EQ(names(SOURCE).size(), 6u);
  EXPECT_EQ(names(TARGET), (std::vector<std::string>{"age", "age"}));
  EXPECT_EQ(kinds(TARGET), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(header(SOURCE, 0)->kind, 2);

  // the second copy goes back: the source item is replaced by one of kind 1
  select(TARGET, {1});
  move(TARGET, SOURCE);
  EXPECT_EQ(names(SOURCE).size(), 6u);
  EXPECT_EQ(header(SOURCE, 0)->kind, 1);
  EXPECT_EQ(selected(SOURCE), (std::vector<int32_t>{0}));
  // and the first: kind 0 again
  select(TARGET, {0});
  move(TARGET, SOURCE);
  EXPECT_EQ(header(SOURCE, 0)->kind, 0);
  EXPECT_TRUE(names(TARGET).empty());
}

TEST_F(ListTransferTest, MasksDecideWhatMovesAndWhatIsAsked) {
  struct Case {
    const char* name;
    void (*action)(int32_t, int32_t);
    int32_t target;
    std::vector<int32_t> lines;
    int16_t answer;
    std::vector<std::string> moved;
    std::vector<int16_t> questions;
  };
  const std::vector<Case> cases = {
      {"move: the numeric one goes, the string stays", &ListTransferTest::move, NUMERIC, {0, 2}, 0, {"age"}, {}},
      {"copy: question 1071, answered 1 nothing", &ListTransferTest::copy, NUMERIC, {0, 2}, 1, {}, {1071}},
      {"copy: question 1071, answered 0 what fits", &ListTransferTest::copy, NUMERIC, {0, 2}, 0, {"age"}, {1071}},
      {"mask 1584 takes every type", &ListTransferTest::move, ANY, {0, 2}, 0, {"age", "city"}, {}},
      {"no mixing: numeric and string selected", &ListTransferTest::move, NOMIX, {0, 2}, 0, {}, {1071}},
      {"no mixing: two strings", &ListTransferTest::move, NOMIX, {2, 3}, 0, {"city", "region"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillList(SOURCE, {AGE, EDUC, CITY, REGION, INCOME, NAME});
    fillList(c.target, {});
    const size_t asked = pt::questions().size();
    if (!c.questions.empty()) pt::queueAnswer(c.answer);
    select(SOURCE, c.lines);
    c.action(SOURCE, c.target);
    EXPECT_EQ(names(c.target), c.moved);
    std::vector<int16_t> q = questionNumbers();
    EXPECT_EQ(std::vector<int16_t>(q.begin() + long(asked), q.end()), c.questions);
  }
  // a string where the target holds a number: the arrow goes off
  fillList(SOURCE, {AGE, EDUC, CITY, REGION, INCOME, NAME});
  fillList(NOMIX, {INCOME});
  select(SOURCE, {2});
  EXPECT_EQ(_COUNTCOMPATIBLESEL(SOURCE, cur(SOURCE).list.get(), cur(NOMIX).list.get(), 71, 0, P), -1);
  _FILTERRIGHT(ids({SOURCE, ARROW, NOMIX}), P);
  EXPECT_EQ(cur(ARROW).enabled, 0);
  EXPECT_FALSE(pt::enabled(ctl(ARROW)));
  select(SOURCE, {0});
  _FILTERRIGHT(ids({SOURCE, ARROW, NOMIX}), P);
  EXPECT_EQ(cur(ARROW).enabled, 1);
  EXPECT_EQ(cur(ARROW).value, 1);
}

TEST_F(ListTransferTest, MaximaAskTheCapacityQuestionAndMoveWhatFits) {
  // maximum 1, two selected: 1072; 0 moves the first
  pt::queueAnswer(0);
  select(SOURCE, {0, 1});
  move(SOURCE, ONE);
  EXPECT_EQ(questionNumbers(), std::vector<int16_t>{1072});
  EXPECT_EQ(names(ONE), std::vector<std::string>{"age"});
  EXPECT_EQ(stop(), 0);

  // answered 1: abandoned, nothing moves, the source deselected and stopped
  fillList(ONE, {});
  fillList(SOURCE, {AGE, EDUC, CITY, REGION, INCOME, NAME});
  log().clear();
  pt::queueAnswer(1);
  select(SOURCE, {0, 1});
  move(SOURCE, ONE);
  EXPECT_TRUE(names(ONE).empty());
  EXPECT_TRUE(selected(SOURCE).empty());
  EXPECT_EQ(log(), std::vector<std::string>{"101:8"});
  EXPECT_EQ(stop(), 1);
  _PROCEDUREVECTOR[P].stop = 0;

  // segments: 3 present (city), two strings of width 20 selected (6), room for 5
  fillList(SOURCE, {AGE, EDUC, REGION, INCOME, NAME});
  fillList(SEGMENTS, {CITY});
  const int32_t wide = addEntry("street", 2, 20);
  fillList(SOURCE, {AGE, EDUC, REGION, INCOME, NAME, wide});
  pt::queueAnswer(0);
  select(SOURCE, {2, 5});
  move(SOURCE, SEGMENTS);
  EXPECT_EQ(questionNumbers().back(), 5105);
  EXPECT_EQ(names(SEGMENTS), (std::vector<std::string>{"city", "region"}));
  EXPECT_EQ(_COUNTCOMPATIBLESEL(SOURCE, cur(SOURCE).list.get(), 0, 7, 1, P), 0);

  // the copy keeps the first max - present lines
  fillList(ONE, {});
  pt::queueAnswer(0);
  select(SOURCE, {0, 1});
  copy(SOURCE, ONE);
  EXPECT_EQ(names(ONE), std::vector<std::string>{"age"});

  // adding into a list with no maximum asks, nothing moves
  fillList(TARGET, {});
  const size_t asked = pt::questions().size();
  select(SOURCE, {0});
  _ADDSELECTTOLIST(ids({SOURCE, TARGET}), P);
  EXPECT_TRUE(names(TARGET).empty());
  ASSERT_EQ(pt::questions().size(), asked + 1);
  EXPECT_EQ(pt::questions().back().number, 1073);
  // a maximum of one takes one
  fillList(ONE, {});
  select(SOURCE, {1});
  _ADDSELECTTOLIST(ids({SOURCE, ONE}), P);
  EXPECT_EQ(names(ONE), std::vector<std::string>{"educ"});
}

TEST_F(ListTransferTest, SpecialItemsStayOutOfTargetLists) {
  fillList(OTHER, {AGE, EDUC}, -1);
  select(OTHER, {0});
  move(OTHER, TARGET);
  EXPECT_EQ(noteNumbers(), std::vector<int16_t>{1069});
  EXPECT_EQ(stop(), 1);
  EXPECT_TRUE(names(TARGET).empty());
  _PROCEDUREVECTOR[P].stop = 0;

  // a plain item beside one: question 1075, answered 0 the plain one moves
  ValueRecord& r = cur(OTHER);
  header(OTHER, 1)->kind = 0;
  _QUORFILLLBOX(OTHER, r.list.get(), P);
  pt::queueAnswer(0);
  select(OTHER, {0, 1});
  move(OTHER, TARGET);
  EXPECT_EQ(questionNumbers(), std::vector<int16_t>{1075});
  EXPECT_EQ(names(TARGET), std::vector<std::string>{"educ"});
  EXPECT_EQ(names(OTHER), std::vector<std::string>{"age"});
}

TEST_F(ListTransferTest, AttributeChainsAreNeverShared) {
  fillList(TARGET, {AGE, EDUC});
  attach(header(TARGET, 0), 41);
  attach(header(TARGET, 1), 42);
  // a copy owns a copy of the chain
  select(TARGET, {0});
  copy(TARGET, OTHER);
  ASSERT_NE(header(OTHER, 0)->head, nullptr);
  EXPECT_NE(header(OTHER, 0)->head, header(TARGET, 0)->head);
  EXPECT_EQ(*static_cast<int*>(header(OTHER, 0)->head->data), 41);
  // a move hands the chain over
  select(TARGET, {1});
  move(TARGET, OTHER);
  ASSERT_NE(header(OTHER, 1)->head, nullptr);
  EXPECT_EQ(*static_cast<int*>(header(OTHER, 1)->head->data), 42);
  // the same with a text made from a format
  pt::resourceString(3001, "x");
  pt::resourceString(4000, "%s (%s%%)");
  select(OTHER, {1});
  _MOVESELECTTOLIST(ids({OTHER, NUMERIC, 0, 1, 4000}), P);
  EXPECT_EQ(names(NUMERIC), std::vector<std::string>{"educ (x%)"});
  ASSERT_NE(header(NUMERIC, 0)->head, nullptr);
  EXPECT_EQ(*static_cast<int*>(header(NUMERIC, 0)->head->data), 42);
  // a missing format: alert 1078, nothing moves
  header(OTHER, 0)->kind = 0;
  select(OTHER, {0});
  _MOVESELECTTOLIST(ids({OTHER, NUMERIC, 0, 1, 4001}), P);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1078});
  EXPECT_EQ(names(OTHER), std::vector<std::string>{"age"});
  // appended lists hold copies: each is freed once with its own list
  _CATLIST(ids({TARGET, OTHER}), P);
  EXPECT_EQ(names(TARGET), (std::vector<std::string>{"age", "age"}));
  EXPECT_NE(header(TARGET, 1), header(OTHER, 0));
  EXPECT_NE(header(TARGET, 1)->head, header(OTHER, 0)->head);
  _CLEARLIST(ids({OTHER}), P);
  EXPECT_EQ(*static_cast<int*>(header(TARGET, 1)->head->data), 41);
}

TEST_F(ListTransferTest, FormatsSubstituteOnlyTextsAndPercents) {
  EXPECT_EQ(formatWithTexts("%s-%s-%s-%s", "a", "b", "c"), "a-b-c-");
  EXPECT_EQ(formatWithTexts("%d %x %% %s%", "a", "b", "c"), "%d %x % a%");
}

// ---- the merge into a source list ------------------------------------------------------------

namespace {

// One insertion at a time, as the element's display place is found by a walk.
struct Item { int32_t position; std::string text; int tag; };
void insertLiterally(std::vector<Item>& list, const Item& it) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].position < it.position) continue;
    if (list[i].position == it.position) list.erase(list.begin() + long(i));
    list.insert(list.begin() + long(i), it);
    return;
  }
  list.push_back(it);
}

}  // namespace

// Short lists with every target line moved back; long lists (read in
// several batches) with part of the target selected and, every other round,
// the target in display order, as a move to the right leaves it.
TEST_F(ListTransferTest, MergeBackIntoASourceListEqualsInsertingOneByOne) {
  struct Case { int32_t entries, rounds, maxSize; bool partSelection; const char* prefix; };
  for (const Case& c : {Case{40, 60, 25, false, "v"}, Case{1200, 16, 900, true, "w"}}) {
    SCOPED_TRACE(c.entries);
    std::mt19937 rng(20261226);
    // entries with shuffled positions, some deleted
    _DLGDICT.entries.clear();
    _DLGDICT.entriesUsed = 0;
    std::vector<int32_t> positions(size_t(c.entries));
    for (int32_t i = 0; i < c.entries; ++i) positions[size_t(i)] = i + 1;
    std::shuffle(positions.begin(), positions.end(), rng);
    for (int32_t i = 0; i < c.entries; ++i) {
      const std::string name = c.prefix + std::to_string(i);
      addEntry(name.c_str(), 1, 8, positions[size_t(i)]);
      if (i % 9 == 8) _DLGDICT.entries[size_t(i)].position = -positions[size_t(i)];  // deleted
    }
    auto item = [&](int32_t e, int tag) {
      return Item{_DLGDICT.entries[size_t(e)].position, _DLGDICT.entries[size_t(e)].name.c_str(), tag};
    };
    auto byPosition = [](int32_t a, int32_t b) {
      return _DLGDICT.entries[size_t(a)].position < _DLGDICT.entries[size_t(b)].position;
    };
    for (int round = 0; round < c.rounds; ++round) {
      SCOPED_TRACE(round);
      // the source list: live entries, sorted or not, duplicates allowed
      std::uniform_int_distribution<int32_t> entry(0, c.entries - 1), size(0, c.maxSize);
      std::vector<int32_t> into, from;
      for (int32_t n = size(rng); n-- > 0;) into.push_back(entry(rng));
      if (round % 2 == 0) std::sort(into.begin(), into.end(), byPosition);
      for (int32_t n = size(rng) + 1; n-- > 0;) from.push_back(entry(rng));
      if (c.partSelection && round % 2 == 1) std::stable_sort(from.begin(), from.end(), byPosition);
      fillList(SOURCE, into, 5);
      fillList(TARGET, from, 0);

      std::vector<int32_t> picked;
      for (size_t k = 0; k < from.size(); ++k)
        if (!c.partSelection || rng() % 3 != 0) picked.push_back(int32_t(k));
      std::vector<Item> expected;
      std::vector<std::string> stay;
      for (int32_t e : into) expected.push_back(item(e, 5));
      for (size_t k = 0, j = 0; k < from.size(); ++k) {
        if (j < picked.size() && picked[j] == int32_t(k)) {
          ++j;
          if (_DLGDICT.entries[size_t(from[k])].position > 0) insertLiterally(expected, item(from[k], 100 + int(k)));
        } else {
          stay.push_back(_DLGDICT.entries[size_t(from[k])].name);
        }
      }

      select(TARGET, picked);
      move(TARGET, SOURCE);
      ASSERT_EQ(names(SOURCE).size(), expected.size());
      std::vector<int32_t> expectedSelection;
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(names(SOURCE)[i], expected[i].text) << i;
        // originals keep kind 5; moved items come in with kind 0
        EXPECT_EQ(header(SOURCE, int32_t(i))->kind, expected[i].tag == 5 ? 5 : 0) << i;
        if (expected[i].tag >= 100) expectedSelection.push_back(int32_t(i));
      }
      EXPECT_EQ(selected(SOURCE), expectedSelection);
      EXPECT_EQ(names(TARGET), stay);
      EXPECT_EQ(pt::listLines(ctl(TARGET)), stay);
    }
  }
}

// ---- the small list actions --------------------------------------------------------------------

TEST_F(ListTransferTest, ArrowAndPushButtonsFollowTheSelection) {
  _SETBUTTONDIRECTION(ids({ARROW, 1}), P);
  select(SOURCE, {});
  _FILTERRIGHT(ids({SOURCE, ARROW, TARGET}), P);
  EXPECT_EQ(cur(ARROW).value, 1);  // pointed right, but off
  EXPECT_EQ(cur(ARROW).enabled, 0);
  select(SOURCE, {0, 2});
  _FILTERRIGHT(ids({SOURCE, ARROW, TARGET}), P);
  EXPECT_EQ(cur(ARROW).enabled, 1);
  EXPECT_TRUE(pt::enabled(ctl(ARROW)));
  // a mask that does not take every selected item
  _FILTERRIGHT(ids({SOURCE, ARROW, NUMERIC}), P);
  EXPECT_EQ(cur(ARROW).enabled, 0);
  // an inactive or full target
  select(SOURCE, {0});
  cur(TARGET).enabled = 0;
  _FILTERRIGHT(ids({SOURCE, ARROW, TARGET}), P);
  EXPECT_EQ(cur(ARROW).enabled, 0);
  fillList(ONE, {NAME});
  _FILTERRIGHT(ids({SOURCE, ARROW, ONE}), P);
  EXPECT_EQ(cur(ARROW).enabled, 0);

  // left: on while the target has a selection
  fillList(OTHER, {AGE});
  select(OTHER, {0});
  _FILTERLEFT(ids({OTHER, ARROW}), P);
  EXPECT_EQ(cur(ARROW).value, 2);
  EXPECT_EQ(cur(ARROW).enabled, 1);
  select(OTHER, {});
  _FILTERLEFT(ids({OTHER, ARROW}), P);
  EXPECT_EQ(cur(ARROW).enabled, 0);

  // a push button: on when every selected line fits, off otherwise
  select(SOURCE, {0, 1});
  _FILTERBUTTON(ids({SOURCE, BUTTON, NUMERIC}), P);
  EXPECT_EQ(cur(BUTTON).enabled, 1);
  select(SOURCE, {0, 2});
  _FILTERBUTTON(ids({SOURCE, BUTTON, NUMERIC}), P);
  EXPECT_EQ(cur(BUTTON).enabled, 0);
  // more than one selected disables
  _ENABLECTL(ids({BUTTON}), P);
  _CHECKSELECTIONNUMBER(ids({SOURCE, 1, BUTTON}), P);
  EXPECT_EQ(cur(BUTTON).enabled, 0);
}

TEST_F(ListTransferTest, ClearDeleteSelectAndClearSelection) {
  // select: event 6 for the first line, 7 for each further one
  select(SOURCE, {});
  _SELECTLISTITEM(ids({SOURCE, 2}), P);
  _SELECTLISTITEM(ids({SOURCE, 4}), P);
  _SELECTLISTITEM(ids({SOURCE, 4}), P);  // already selected: the count stays
  EXPECT_EQ(log(), (std::vector<std::string>{"101:6", "101:7", "101:7"}));
  EXPECT_EQ(cur(SOURCE).selCount, 2);

  // delete the selection, then select in another list
  log().clear();
  fillList(TARGET, {AGE});
  _DELETEALLSEL(ids({SOURCE, TARGET}), P);
  EXPECT_EQ(names(SOURCE), (std::vector<std::string>{"age", "educ", "region", "name"}));
  EXPECT_EQ(cur(SOURCE).value, 4);
  EXPECT_EQ(selected(TARGET), std::vector<int32_t>{0});
  EXPECT_EQ(log(), std::vector<std::string>{"102:6"});

  // clear the selection: event 8 once
  log().clear();
  _CLEARSELECT(ids({TARGET}), P);
  _CLEARSELECT(ids({TARGET}), P);
  EXPECT_EQ(log(), std::vector<std::string>{"102:8"});
  _CLEARSELECT(ids({EDIT}), P);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{3363});

  // clear the list: event 11 only when it had items
  log().clear();
  _CLEARLIST(ids({TARGET}), P);
  _CLEARLIST(ids({TARGET}), P);
  EXPECT_EQ(log(), std::vector<std::string>{"102:11"});
  EXPECT_TRUE(pt::listLines(ctl(TARGET)).empty());
}

TEST_F(ListTransferTest, SelToEditTakesTheSelectedItemOrAResource) {
  pt::resourceString(5000, "aa");
  pt::resourceString(5002, "cc");
  struct Case {
    const char* name;
    int16_t mode, override;
    int32_t line;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"item text", 0, 0, 1, "educ"},
      {"a resource by line", 3, 0, 2, "cc"},
      {"overridden resource mode takes the item", 3, 1, 2, "city"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select(SOURCE, {c.line});
    _SELTOEDIT(ids({EDIT, SOURCE, int32_t(uint16_t(c.mode)) | (int32_t(c.override) << 16), 0, 5000}), P);
    EXPECT_EQ(cur(EDIT).text.s, c.text);
    EXPECT_EQ(pt::text(ctl(EDIT)), c.text);
  }
  select(SOURCE, {1});
  _SELTOEDIT(ids({EDIT, SOURCE, 3, 0, 5000}), P);  // resource 5001 missing
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1078});
  select(SOURCE, {0, 1});
  _SELTOEDIT(ids({EDIT, SOURCE}), P);
  EXPECT_EQ(noteNumbers(), std::vector<int16_t>{1120});
  EXPECT_EQ(cur(EDIT).text.s, "city");
}

TEST_F(ListTransferTest, ScanListSetsControlsByWhatTheLinesHold) {
  pt::resourceString(5100, "gio");
  _SCANLIST(ids({SOURCE, 5100, BUTTON, ONE, TARGET}), P);
  EXPECT_EQ(cur(BUTTON).enabled, 0);
  EXPECT_EQ(_PROCEDUREVECTOR[P].image->vectors[size_t(vi(BUTTON))].lengthWord, 1);
  EXPECT_EQ(_PROCEDUREVECTOR[P].image->vectors[size_t(vi(ONE))].lengthWord, 0);
  pt::resourceString(5100, "zzz");
  _SCANLIST(ids({SOURCE, 5100, BUTTON, ONE}), P);
  EXPECT_EQ(cur(BUTTON).enabled, 1);
  EXPECT_EQ(_PROCEDUREVECTOR[P].image->vectors[size_t(vi(BUTTON))].lengthWord, 0);
}

TEST_F(ListTransferTest, AHeaderTheHeapRefusesEndsTheMoveWithNothingLost) {
  select(SOURCE, {0, 1, 2});
  pt::failAllocation(2);  // the second item's new header
  move(SOURCE, TARGET);
  EXPECT_NE(std::find(pt::transcript().begin(), pt::transcript().end(), "outofmemory"), pt::transcript().end());
  EXPECT_EQ(names(TARGET), std::vector<std::string>{"age"});
  EXPECT_EQ(names(SOURCE), (std::vector<std::string>{"educ", "city", "region", "income", "name"}));
  // what stayed can still go
  select(SOURCE, {0, 1});
  move(SOURCE, TARGET);
  EXPECT_EQ(names(TARGET), (std::vector<std::string>{"age", "educ", "city"}));
}

// Random moves between the lists, with random selections and answers: every
// list stays in step with its window, and moving never makes or loses a
// variable (the moves' kinds are plain, so nothing is replaced).
TEST_F(ListTransferTest, RandomMovesKeepListsAndWindowsInStepAndLoseNothing) {
  std::mt19937 rng(7);
  const std::vector<int32_t> lists = {SOURCE, TARGET, NUMERIC, NOMIX, ONE, SEGMENTS, ANY};
  auto total = [&] {
    std::vector<std::string> all;
    for (int32_t id : lists)
      for (const std::string& n : names(id)) all.push_back(n);
    std::sort(all.begin(), all.end());
    return all;
  };
  const std::vector<std::string> before = total();
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    _PROCEDUREVECTOR[P].stop = 0;
    const int32_t from = lists[size_t(rng() % lists.size())];
    int32_t to = lists[size_t(rng() % lists.size())];
    const int32_t lines = int32_t(pt::listLines(ctl(from)).size());
    std::vector<int32_t> pick;
    for (int32_t k = 0; k < lines; ++k)
      if (rng() % 3 == 0) pick.push_back(k);
    select(from, pick);
    pt::queueAnswer(int16_t(rng() % 2));
    if (rng() % 4 == 0) {
      _ADDSELECTTOLIST(ids({from, to}), P);
    } else {
      move(from, to);
    }
    for (int32_t id : lists)
      ASSERT_EQ(pt::listLines(ctl(id)).size(), size_t(SLIST_COUNT(cur(id).list.get()))) << id;
    ASSERT_EQ(total(), before);
  }
}

namespace {

// The count of compatible selected items as the rule reads: the selected
// lines in order, each line's item in one walk, refused at the first item
// outside the mask or mixing numeric with strings where the mask forbids it.
int32_t literalCountCompatible(WINDOW win, SLIST source, SLIST target, int16_t mask) {
  if (mask == 1584) return WIN_LIST_COUNT_SEL(win);
  auto typeOf = [](SLIST l, SLIST_ELT e) {
    SLIST_DATA data = 0;
    SLIST_GET(l, e, &data);
    const auto* h = reinterpret_cast<const VlElementHeader*>(data);
    return h != nullptr && h->index >= 0 && h->index < _DLGDICT.entriesUsed ? int32_t(_DLGDICT.entries[size_t(h->index)].type)
                                                                           : 0;
  };
  const bool noMixing = (mask & 64) != 0;
  bool haveReference = false;
  int32_t reference = 0;
  if (noMixing && target != 0 && SLIST_FIRST(target) != 0) {
    reference = typeOf(target, SLIST_FIRST(target));
    haveReference = true;
  }
  int32_t sum = 0;
  SLIST_ELT e = SLIST_FIRST(source);
  int32_t at = 0;
  for (int32_t line = 0; line < WIN_LIST_COUNT_ALL(win); ++line) {
    if (WIN_LIST_IS_SEL(win, line) == 0) continue;
    while (e != 0 && at < line) {
      e = SLIST_NEXT(source, e);
      ++at;
    }
    if (e == 0) break;
    const int32_t t = typeOf(source, e);
    const bool fits = t != 0 && (t & mask) == t;
    if (noMixing) {
      if (!fits) return -1;
      if (!haveReference) {
        reference = t;
        haveReference = true;
      }
      if ((t == 1 && reference != 1) || ((t == 2 || t == 4) && reference == 1)) return -1;
    }
    if (fits) ++sum;
  }
  return sum;
}

}  // namespace

// The count kept from click to click equals the count of the whole
// selection after every kind of change: single clicks on and off, a new
// selection, every line at once, a refilled list, deleted variables, other
// masks and targets.
TEST_F(ListTransferTest, CountKeptAcrossClicksEqualsCountingTheWholeSelection) {
  std::mt19937 rng(11);
  const int16_t types[] = {1, 2, 4, 9, 10};
  std::vector<int32_t> pool;
  for (int i = 0; i < 40; ++i) pool.push_back(addEntry(("v" + std::to_string(i)).c_str(), types[rng() % 5], 8));
  const int16_t masks[] = {7, 1, 6, 7 | 64, 1 | 64, 6 | 64, 15 | 64, 1584};
  auto refill = [&](int32_t id, size_t n) {
    std::vector<int32_t> items;
    for (size_t k = 0; k < n; ++k) items.push_back(pool[rng() % pool.size()]);
    fillList(id, items);
  };
  refill(SOURCE, 30);
  refill(TARGET, 2);
  const WINDOW win = ctl(SOURCE);
  int16_t mask = 7;
  for (int step = 0; step < 3000; ++step) {
    const int32_t lines = WIN_LIST_COUNT_ALL(win);
    const uint32_t r = rng() % 100;
    if (r < 70 && lines > 0) {
      WIN_LIST_SET_SEL(win, int32_t(rng() % uint32_t(lines)), int16_t(rng() % 4 != 0));
    } else if (r < 75) {
      std::vector<int32_t> some;
      for (int32_t k = 0; k < lines; ++k)
        if (rng() % 3 == 0) some.push_back(k);
      select(SOURCE, some);
    } else if (r < 78) {
      WIN_LIST_SET_SEL(win, -1, int16_t(rng() % 2));
    } else if (r < 82) {
      refill(SOURCE, rng() % 40);
    } else if (r < 85) {
      refill(TARGET, rng() % 3);
    } else if (r < 87) {
      const int32_t index = 1 + int32_t(rng() % uint32_t(_DLGDICT.entriesUsed));
      _DELETEFROMDLGDICT(index, index);
    } else {
      mask = masks[rng() % std::size(masks)];
    }
    const SLIST source = cur(SOURCE).list.get(), target = cur(TARGET).list.get();
    ASSERT_EQ(_COUNTCOMPATIBLESEL(SOURCE, source, target, mask, 0, P), literalCountCompatible(win, source, target, mask))
        << "step " << step << " mask " << mask;
  }
}
