// Summary-function items of the aggregate and chart dialogs: items written
// from the sub-dialog's controls with unique target names, read back into
// the controls, and marker texts kept with their radio button.
#include <random>
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/summary_actions.h"

using opsfx::ids;
using opsfx::log;
using opsfx::op32;

namespace {

namespace W = plat::testing;

constexpr int32_t AGG = 6;  // the aggregate procedure
constexpr int32_t SEEN = 29;
// The handler logs operands 1 and 3 because the two values given to op32 lie two words apart. An
// op written as {331, 6} is logged as "331 ev6".
void seenOp(const OpWords& w, int32_t) { log().push_back(std::to_string(w.pp(1)) + " ev" + std::to_string(w.pp(3))); }

// Dialog 106 of procedure 6:
//  331 aggregate list, 130 second list, 332 chart list; 341 keyword static,
//  342 function-part static; 275 single-argument edit, 285/286 two-argument
//  edits, 321 name edit, 322 label edit; radios 240..244 (aggregate
//  functions), 160..172 (chart functions); boxes 260, 265, 199; 10 gate.
cbfw::File dialogFile() {
  cbfw::File f;
  auto& d = f.proc(AGG).dialog(106);
  d.push(10);
  // The two list events carry different numbers, 6 and 7, so a test can tell from the log which
  // event came and in which order.
  d.stringList(331).on(0, {op32(SEEN, {331, 6})}).on(1, {op32(SEEN, {331, 7})});
  d.stringList(130);
  d.stringList(332).on(0, {op32(SEEN, {332, 6})}).on(1, {op32(SEEN, {332, 7})});
  d.staticText(341, 21);
  d.staticText(342, 41);
  d.edit(275, 21);
  d.edit(285, 21);
  d.edit(286, 21);
  d.edit(321, 21);
  d.edit(322, 41);
  d.radioGroup({240, 241, 242, 243, 244});
  d.radioGroup({160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172});
  d.check(260);
  d.check(265);
  d.check(199);
  return f;
}

// Fixture with the dialog open on procedure 6. Tests that need a fresh dialog for each case call
// TearDown and SetUp themselves inside their loop, so both must stay repeatable within one test.
class SummaryTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    actions_ = {{SEEN, seenOp}};
    load(dialogFile(), AGG);
    dlg_ = openMain(AGG);
  }

  // Fills a list with items, each with its own element data, and selects lines.
  void items(int32_t id, const std::vector<std::string>& texts, std::vector<int32_t> select = {0}) {
    // Items are appended, while the record's value becomes the size of this call's texts alone.
    // Call it once per list and per SetUp, or count and list will disagree.
    ValueRecord& r = cur(id, AGG);
    // Each item gets an element header of its own, since the button chosen for an item is kept
    // there as an attribute. A shared header would give all items the same button.
    for (const std::string& t : texts) SLIST_ADD(r.list.get(), 0, t.c_str(), SLIST_DATA(_NEWVLELEMENT(0, 0)));
    r.value = int16_t(texts.size());
    _QUORFILLLBOX(int16_t(id), r.list.get(), AGG);
    // Lines can be selected only once the list box has been filled from the record's list.
    for (int32_t line : select) WIN_LIST_SET_SEL(ctl(id, AGG), line, 1);
  }
  std::vector<std::string> itemsOf(int32_t id) { return texts(cur(id, AGG).list.get()); }
  // Returns the radio button kept with an item, or -1 when the item has no such attribute yet. The
  // button's id is stored directly in the node's pointer field, so the pointer is converted to a
  // number and not followed.
  int32_t radioAt(int32_t id, int32_t line) {
    const SLIST l = cur(id, AGG).list.get();
    SLIST_DATA d = 0;
    SLIST_GET(l, SLIST_ELT_AT(l, line), &d);
    const VlAttributeNode* n = _LOCATEVLNODE(reinterpret_cast<VlElementHeader*>(d), 0);
    return n != nullptr ? int32_t(reinterpret_cast<intptr_t>(n->data)) : -1;
  }
  // Sets only the dialog's record, not the window text. Disabling matters for edit 275: the
  // writers then take their arguments from the pair 285/286.
  void setText(int32_t id, const std::string& t, bool enabled = true) {
    cur(id, AGG).text.s = t;
    cur(id, AGG).enabled = enabled ? 1 : 0;
  }
  // Checks one button of the group first..last and clears the others.
  void check(int32_t id) {
    // The id itself picks the group: 243 clears 240..244 and 163 clears 160..172, so the other
    // group keeps its state.
    const int32_t first = id >= 240 ? 240 : 160, last = id >= 240 ? 244 : 172;
    for (int32_t b = first; b <= last; ++b) cur(b, AGG).value = b == id ? 1 : 0;
  }
  // The readers' results for texts are looked up in the kept record, while button and box states
  // are looked up through cur().
  std::string keptText(int32_t id) { return kept(AGG, vi(id, AGG)).text.s; }

  // Function mode of action 138 on list 331.
  void aggregateFunction(int32_t list = 331) { _AGGREGATEFNTOSEL(ids({0, list, 341, 275, 285}), AGG); }

  static std::vector<int16_t> alertNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : W::alerts()) out.push_back(m.number);
    return out;
  }

  WINDOW dlg_ = 0;
};

}  // namespace

// A new target is the source cut to six characters plus "_1", counted up until it is free. In the
// last case _1 and _2 are taken in the aggregate list, the latter in lower case, and _3 in the
// second list, which leaves ABCDEF_4.
TEST_F(SummaryTest, NewTargetsAreUniqueAndShort) {
  struct Case {
    std::string source;
    std::vector<std::string> list;    // items of the aggregate list before the source
    std::vector<std::string> second;  // items of list 130
    std::string target;
  };
  const std::vector<Case> cases = {
      {"AB", {}, {}, "AB_1"},
      {"ABCDEFGH", {}, {}, "ABCDEF_1"},
      {"X_5", {}, {}, "X_5_1"},
      {"X_5", {"x_5_1 = MEAN(X_5)"}, {}, "X_5_2"},
      {"AB", {}, {"ab_1"}, "AB_1"},  // the second list compares exactly
      {"AB", {}, {"AB_1"}, "AB_2"},
      {"ABCDEFGH", {"ABCDEF_1", "abcdef_2 = SUM(X)"}, {"ABCDEF_3"}, "ABCDEF_4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.target);
    std::vector<std::string> all = c.list;
    all.push_back(c.source);
    // The source goes last in the list, so its line number equals the number of items before it.
    items(331, all, {int32_t(c.list.size())});
    items(130, c.second, {});
    setText(341, "MEAN");
    aggregateFunction();
    EXPECT_EQ(itemsOf(331).back(), c.target + " = MEAN(" + c.source + ")");
    EXPECT_EQ(radioAt(331, int32_t(c.list.size())), 240) << "a new item takes the default function";
    TearDown();
    SetUp();
  }
}

// A target made here has at most eight characters, so each further digit costs the base one:
// ABCDEF_9, ABCDE_10, ABCD_100. All items are written by one action, so each name must also avoid
// those given to earlier lines of the same selection.
TEST_F(SummaryTest, SuffixesShortenTheBaseAsTheyGrow) {
  // Ten, then a hundred items of the same 8-character source, in one selection.
  std::vector<std::string> sources(101, "ABCDEFGH");
  std::vector<int32_t> all;
  for (int32_t i = 0; i < 101; ++i) all.push_back(i);
  items(331, sources, all);
  setText(341, "N");
  aggregateFunction();
  const std::vector<std::string> got = itemsOf(331);
  EXPECT_EQ(got[0], "ABCDEF_1 = N(ABCDEFGH)");
  EXPECT_EQ(got[8], "ABCDEF_9 = N(ABCDEFGH)");
  EXPECT_EQ(got[9], "ABCDE_10 = N(ABCDEFGH)");
  EXPECT_EQ(got[98], "ABCDE_99 = N(ABCDEFGH)");
  EXPECT_EQ(got[99], "ABCD_100 = N(ABCDEFGH)");
  EXPECT_EQ(got[100], "ABCD_101 = N(ABCDEFGH)");
}

TEST_F(SummaryTest, FunctionModeKeepsTargetAndLabel) {
  items(331, {"N 'L' = MEAN(S 1.5)", "T = SUM(U)"}, {0, 1});
  setText(341, "PGT");
  // With 275 disabled the writer uses the two-argument edits. Only 285 is passed to the action,
  // yet the text of 286 appears as the second argument.
  setText(275, "", false);
  setText(285, "2,5");
  setText(286, "7");
  // The decimal character is a global, set to a comma just for the action: "2,5" typed in the edit
  // must be written to the item as 2.5.
  _CDECIMAL = ',';
  check(242);
  aggregateFunction();
  _CDECIMAL = '.';
  EXPECT_EQ(itemsOf(331), (std::vector<std::string>{"N 'L' = PGT(S 2.5 7)", "T = PGT(U 2.5 7)"}));
  EXPECT_EQ(radioAt(331, 0), 242);
  EXPECT_EQ(radioAt(331, 1), 242);
  // One action raises each event once, however many items it wrote.
  EXPECT_EQ(log(), (std::vector<std::string>{"331 ev6", "331 ev7"}));
  // Plain mode brings back the source names; the attributes stay.
  _AGGREGATEFNTOSEL(ids({0, 9331, 341, 0, 0}), AGG);
  // The list operand 9331 works on list 331 but strips target, label, function and arguments,
  // leaving the bare source.
  EXPECT_EQ(itemsOf(331), (std::vector<std::string>{"S", "U"}));
  EXPECT_EQ(radioAt(331, 0), 242);
}

TEST_F(SummaryTest, GateHoldsTheWritersBack) {
  items(331, {"S"});
  setText(341, "MEAN");
  cur(10, AGG).enabled = 0;
  // The first operand is the gate: 0 means none, and here it is the disabled button 10. A closed
  // gate stops both the writing and the list's events.
  _AGGREGATEFNTOSEL(ids({10, 331, 341, 275, 285}), AGG);
  _AGGREGATEFNTOSEL(ids({260, 331, 341, 275, 285}), AGG);  // a check box that is clear
  EXPECT_EQ(itemsOf(331), std::vector<std::string>{"S"});
  EXPECT_TRUE(log().empty());
  _AGGREGATEFNTOSEL(ids({0, 331, 341, 275, 9999}), AGG);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1068}) << "a missing edit is named, not written through";
  EXPECT_EQ(itemsOf(331), std::vector<std::string>{"S"});
}

TEST_F(SummaryTest, NameAndLabelRoundTrip) {
  items(331, {"S_1 = MEAN(S)", "NEW"}, {0});
  // A 0 where function mode passes the keyword static 341 selects name mode: target and label come
  // from 321 and 322, and the function part stays.
  const OpWords nameMode = ids({0, 331, 0, 321, 322});
  const OpWords readName = ids({331, 342, 321, 322, 0});
  struct Case {
    std::string name, label, item;
  };
  // The cases rewrite the same item one after another, so each also replaces the label of the one
  // before. A label is put in single quotes, or in double quotes if it holds an apostrophe; an
  // empty one is left out with its quotes.
  const std::vector<Case> cases = {
      {"AVG", "Mean of S", "AVG 'Mean of S' = MEAN(S)"},
      {"AVG", "Joe's mean", "AVG \"Joe's mean\" = MEAN(S)"},
      {"AVG", "", "AVG = MEAN(S)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    setText(321, c.name);
    setText(322, c.label);
    _AGGREGATEFNTOSEL(nameMode, AGG);
    EXPECT_EQ(itemsOf(331)[0], c.item);
    _AGGRPARSESELTOEDIT(readName, AGG);
    EXPECT_EQ(keptText(321), c.name);
    EXPECT_EQ(keptText(322), c.label);
    EXPECT_EQ(keptText(342), "MEAN(S)");
  }
  // An item with no function yet is left as it is.
  WIN_LIST_SET_SEL(ctl(331, AGG), 0, 0);
  WIN_LIST_SET_SEL(ctl(331, AGG), 1, 1);
  _AGGREGATEFNTOSEL(nameMode, AGG);
  EXPECT_EQ(itemsOf(331)[1], "NEW");
}

TEST_F(SummaryTest, FunctionReadBack) {
  W::resourceString(1616, "PIN");
  W::resourceString(1615, "POUT");
  W::resourceString(1617, "PBOTH");
  // Only the first radio button is passed. The argument edits and the boxes 260 and 265 are filled
  // all the same.
  const OpWords readFunction = ids({331, 0, 0, 0, 240});
  // The first label contains " = " on purpose: a reader that stopped at the first equals sign
  // would take part of the label for the function.
  items(331, {"A 'x = y' = PIN(S 1.5 2)", "B = MEAN(S 3)", "C = POUT(S)"});
  // Give the items their buttons through the writer.
  check(243);
  setText(341, "PIN");
  setText(275, "", false);
  setText(285, "1.5");
  setText(286, "2");
  WIN_LIST_SET_SEL(ctl(331, AGG), 0, 1);
  aggregateFunction();
  // Moves the check away from 243, so that finding 243 checked later proves the reader restored it
  // from the item.
  check(244);
  _CDECIMAL = ',';
  _AGGRPARSESELTOEDIT(readFunction, AGG);
  _CDECIMAL = '.';
  EXPECT_EQ(keptText(285), "1,5");
  EXPECT_EQ(keptText(286), "2");
  EXPECT_EQ(cur(243, AGG).value, 1);
  EXPECT_EQ(cur(260, AGG).value, 1) << "keyword of the boxes, read after the label";
  EXPECT_EQ(cur(265, AGG).value, 0);
  // One argument; an item without a button checks the first one, silently.
  WIN_LIST_SET_SEL(ctl(331, AGG), -1, 0);
  // The second item was not selected when the writer ran, so it has no button. Its single argument
  // goes to 275 and not to the pair.
  WIN_LIST_SET_SEL(ctl(331, AGG), 1, 1);
  _AGGRPARSESELTOEDIT(readFunction, AGG);
  EXPECT_EQ(keptText(275), "3");
  EXPECT_EQ(cur(240, AGG).value, 1);
  // Items that disagree check the first button; no arguments leave the edits.
  WIN_LIST_SET_SEL(ctl(331, AGG), 0, 1);
  WIN_LIST_SET_SEL(ctl(331, AGG), 2, 1);
  check(244);
  kept(AGG, vi(275, AGG)).text.s = "keep";
  // Now the first and third items are selected: one holds button 243, the other none.
  WIN_LIST_SET_SEL(ctl(331, AGG), 1, 0);
  _AGGRPARSESELTOEDIT(readFunction, AGG);
  EXPECT_EQ(cur(240, AGG).value, 1);
  EXPECT_EQ(keptText(275), "keep");
  EXPECT_TRUE(alertNumbers().empty());
}

TEST_F(SummaryTest, ChartItemsRoundTrip) {
  W::resourceString(3416, "P");
  items(332, {"V", "W"}, {0, 1});
  const OpWords write = ids({0, 332, 341, 275, 285});
  const OpWords read = ids({332, 160, 275, 285, 0});
  struct Case {
    std::string key, one, first, second;
    int32_t radio;
    std::string item;
  };
  // Chart items put the arguments in parentheses of their own before the source, as in
  // PGT(2.5)(V). Without arguments that pair is left out.
  const std::vector<Case> cases = {
      {"MEAN", "", "", "", 160, "MEAN(V)"},
      {"PGT", "2.5", "", "", 161, "PGT(2.5)(V)"},
      {"PIN", "", "1", "9", 172, "PIN(1 9)(V)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    log().clear();
    check(c.radio);
    setText(341, c.key);
    // The single edit is enabled unless the case has a first argument of two. For MEAN it is
    // enabled but empty, which gives no argument.
    setText(275, c.one, c.first.empty());
    setText(285, c.first);
    setText(286, c.second);
    _SUMMARYFNTOSEL(write, AGG);
    EXPECT_EQ(itemsOf(332)[0], c.item);
    // The chart writer raises its two events in the opposite order to the aggregate writer, 7
    // before 6.
    EXPECT_EQ(log(), (std::vector<std::string>{"332 ev7", "332 ev6"}));
    // Read the first item back alone.
    WIN_LIST_SET_SEL(ctl(332, AGG), 1, 0);
    // Edits and buttons are emptied first, so that the values checked below can only come from
    // reading the item.
    for (int32_t id : {275, 285, 286}) kept(AGG, vi(id, AGG)).text.s = "";
    for (int32_t id = 160; id <= 172; ++id) cur(id, AGG).value = 0;
    _GRAPHPARSESELINLIST(read, AGG);
    EXPECT_EQ(cur(c.radio, AGG).value, 1);
    EXPECT_EQ(keptText(275), c.one);
    EXPECT_EQ(keptText(285), c.first);
    EXPECT_EQ(keptText(286), c.second);
    EXPECT_EQ(cur(199, AGG).value, c.radio != 160 ? 1 : 0) << "functions 161 and 172 on a P item";
    // Selects the second item again, so the next case writes both lines.
    WIN_LIST_SET_SEL(ctl(332, AGG), 1, 1);
  }
  EXPECT_EQ(radioAt(332, 1), 172) << "every selected item";
  _SUMMARYFNTOSEL(ids({0, 9332, 0, 0, 0}), AGG);
  EXPECT_EQ(itemsOf(332), (std::vector<std::string>{"V", "W"}));
  EXPECT_TRUE(alertNumbers().empty());
}

TEST_F(SummaryTest, MarkersOnTheFirstSelectedItem) {
  W::resourceString(5000, " *");
  items(331, {"AGE", "SEX"}, {0});
  // The third operand is the mode: 1 appends the marker text, 2 removes it and 0 shows the kept
  // button. Modes 1 and 2 also store the last operand as the item's button. Appending does not
  // look for an existing marker, so two calls give "AGE * *".
  _FORMATLISTSELWITHRES(ids({331, 0, 1, 5000, 241}), AGG);
  _FORMATLISTSELWITHRES(ids({331, 0, 1, 5000, 241}), AGG);
  EXPECT_EQ(itemsOf(331), (std::vector<std::string>{"AGE * *", "SEX"}));
  EXPECT_EQ(radioAt(331, 0), 241);
  _FORMATLISTSELWITHRES(ids({331, 0, 0, 5000, 0}), AGG);
  EXPECT_EQ(cur(241, AGG).value, 1) << "show checks the kept button";
  _FORMATLISTSELWITHRES(ids({331, 0, 2, 5000, 242}), AGG);
  EXPECT_EQ(itemsOf(331), (std::vector<std::string>{"AGE", "SEX"})) << "cut at the first marker";
  EXPECT_EQ(radioAt(331, 0), 242);
  EXPECT_TRUE(log().empty()) << "no event on the list";
  // A missing marker text changes nothing.
  _FORMATLISTSELWITHRES(ids({331, 0, 2, 5001, 242}), AGG);
  EXPECT_EQ(itemsOf(331), (std::vector<std::string>{"AGE", "SEX"}));
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1078});
}

namespace {

std::string upperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The target-name rule done the plain way: every candidate is looked for in
// every item of both lists, as they stand at that point of the action.
std::string literalTarget(const std::string& s, const std::vector<std::string>& aggregate,
                          const std::vector<std::string>& second) {
  auto taken = [&](const std::string& c) {
    for (const std::string& item : second)
      if (item == c) return true;
    // The name is the part before the first space, or the whole item if it has none, so a plain
    // source name blocks a target too.
    for (const std::string& item : aggregate)
      if (upperAscii(item.substr(0, item.find(' '))) == upperAscii(c)) return true;
    return false;
  };
  std::string candidate = (s.size() <= 6 ? s : s.substr(0, 6)) + "_1";
  while (taken(candidate)) {
    // Searched from the end because the source may contain underscores itself: X_5_1 splits into
    // X_5 and 1.
    const size_t bar = candidate.rfind('_');
    std::string base = candidate.substr(0, bar);
    const int n = std::stoi(candidate.substr(bar + 1)) + 1;
    const size_t d = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
    // Keeps base, underscore and digits within eight characters. For n = 10, d is 2, so a base of
    // six is cut to five; a base of five stays. The shortened base is carried into later
    // candidates.
    if (base.size() >= 8 - d) base = base.substr(0, 7 - d);
    candidate = base + "_" + std::to_string(n);
  }
  return candidate;
}

}  // namespace

TEST_F(SummaryTest, TargetNamesAgreeWithTheItemByItemSearchOnRandomLists) {
  // The fixed seed gives the same lists on each run, so a failing round can be repeated.
  std::mt19937 random(20261226);
  auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  // Few letters, so that names collide often, in either case.
  auto word = [&](int length) {
    static const char kLetters[] = "ABab";
    std::string w;
    for (int i = 0; i < length; ++i) w += kLetters[pick(4)];
    return w;
  };
  // The suffix runs from 1 to 12, so these names fall where the writer's own candidates do, on
  // both sides of the step to two digits.
  auto targetLike = [&] {
    std::string base = word(1 + pick(7));
    return base.substr(0, 6) + "_" + std::to_string(1 + pick(12));
  };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::string> aggregate, second;
    std::vector<int32_t> selected;
    const int count = 1 + pick(30);
    for (int i = 0; i < count; ++i) {
      const std::string source = word(1 + pick(8));
      if (pick(3) == 0) aggregate.push_back(targetLike() + " = SUM(" + source + ")");
      else aggregate.push_back(source);
      if (pick(2) == 0) selected.push_back(i);
    }
    for (int i = pick(12); i > 0; --i) second.push_back(pick(2) == 0 ? targetLike() : word(1 + pick(8)));
    if (selected.empty()) selected.push_back(pick(count));

    // the same items written item by item
    std::vector<std::string> expected = aggregate;
    // Lines are handled in ascending order and replaced in place, so later names are checked
    // against those already given.
    for (int32_t line : selected) {
      const std::string t = expected[size_t(line)];
      const size_t open = t.rfind('(');
      if (open == std::string::npos) {
        expected[size_t(line)] = literalTarget(t, expected, second) + " = MEAN(" + t + ")";
      } else {
        // Takes the text between the parentheses: in "AB_1 = SUM(Ab)" the bracket is at 10 of 14
        // characters, which leaves 14 - 10 - 2 = 2, "Ab". Such an item keeps its target and only
        // the function changes.
        const std::string source = t.substr(open + 1, t.size() - open - 2);
        expected[size_t(line)] = t.substr(0, t.rfind('=')) + "= MEAN(" + source + ")";
      }
    }

    items(331, aggregate, selected);
    items(130, second, {});
    setText(341, "MEAN");
    aggregateFunction();
    ASSERT_EQ(itemsOf(331), expected);
    TearDown();
    SetUp();
  }
}
