// Recode value lists on a procedure whose main dialog is open: items built
// from the form radio buttons and edits in class order, refusals that keep
// what the user typed, changes that lose nothing when refused, items parsed
// back into the controls (round trip), removal, the controls set up for the
// variable's type, and the new values converted or pruned when their type
// changes.
#include <cstring>
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/recode_actions.h"
#include "quordlg/syntax.h"

namespace pt = plat::testing;
using opsfx::ids;
using opsfx::log;
using opsfx::op32;
using opsfx::P;
using opsfx::SEEN;
using opsfx::seenOp;

namespace {

// Old forms 301..307, new forms 311..313, value edits 321..326, the value
// list 330, a values-only list 331, the strings check box 340, a variable
// list 350 naming the variable recoded, a list 351 that must be empty.
constexpr int32_t OLD = 301, NEW = 311, EDIT = 321, VALUES = 330, ONLY = 331, STRINGS = 340, VARS = 350, EMPTY = 351;
constexpr int32_t GUARD = 341;  // enabled only for string variables with numeric new values; 340 before it

cbfw::File valuesFile() {
  cbfw::File f;
  auto& d = f.proc(P).dialog(opsfx::MAIN);
  d.radioGroup({OLD, OLD + 1, OLD + 2, OLD + 3, OLD + 4, OLD + 5, OLD + 6});
  d.radioGroup({NEW, NEW + 1, NEW + 2});
  for (int k = 0; k < 6; ++k) d.edit(EDIT + k, 40);
  // events 10 and 11 of the value list logged
  d.stringList(VALUES).on(4, {op32(SEEN, {VALUES, 10})}).on(5, {op32(SEEN, {VALUES, 11})});
  d.stringList(ONLY);
  d.check(STRINGS);
  d.check(GUARD);
  d.varList(VARS).typeMask(7);
  d.varList(EMPTY).typeMask(7);
  return f;
}

using Texts = std::vector<std::string>;

class RecodeValuesTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    actions_ = {{SEEN, seenOp}};
    for (const auto& [n, t] : std::vector<std::pair<int32_t, const char*>>{{3324, " = "},
                                                                          {3325, "SYSMIS"},
                                                                          {3326, "MISSING"},
                                                                          {3327, " THRU "},
                                                                          {3328, "LOWEST"},
                                                                          {3329, "HIGHEST"},
                                                                          {3330, "ELSE"},
                                                                          {3332, "COPY"}})
      pt::resourceString(n, t);
    load(valuesFile());
    openMain();
    log().clear();
  }
  void TearDown() override {
    for (int32_t id : {VALUES, ONLY}) EXPECT_EQ(pt::listLines(ctl(id)), texts(cur(id).list.get())) << id;
    OpsTest::TearDown();
  }

  static void put(int32_t id, const std::string& t) {
    cur(id).text.assign(t);
    SET_TITLE(ctl(id), t.c_str());
  }
  static std::string shown(int32_t id) { return pt::text(ctl(id)); }
  static void check(int32_t radio) { _CHECKRADIO(ids({radio}), P); }
  static bool isChecked(int32_t id) { return cur(id).value != 0; }
  static Texts items(int32_t id = VALUES) { return texts(cur(id).list.get()); }
  static void setItems(const Texts& lines, int32_t id = VALUES) {
    for (const std::string& s : lines)
      SLIST_ADD(cur(id).list.get(), 0, s.c_str(), reinterpret_cast<SLIST_DATA>(_NEWRECODEVALUEITEM(formOf(s))));
    for (const std::string& s : lines) WIN_LIST_ADD(ctl(id), -1, s.c_str());
    cur(id).value = int16_t(lines.size());
  }
  // The form that made an item of the fixture's texts.
  static int16_t formOf(const std::string& s) {
    if (s.rfind("ELSE", 0) == 0) return 6;
    if (s.find(" THRU ") != std::string::npos) return 3;
    return 0;
  }
  static void selectLine(int32_t line, int32_t id = VALUES) {
    WIN_LIST_SET_SEL(ctl(id), -1, 0);
    WIN_LIST_SET_SEL(ctl(id), line, 1);
  }

  // One value typed into the controls: the old form with its edits
  // (offsets from the first edit), the new form with its text.
  struct Typed {
    int16_t oldForm;
    std::vector<std::pair<int, std::string>> oldEdits;
    int16_t newForm;
    std::string newText;
  };
  static void type(const Typed& t) {
    check(OLD + t.oldForm);
    for (const auto& [k, text] : t.oldEdits) put(EDIT + k, text);
    check(NEW + t.newForm);
    put(EDIT + 5, t.newText);
  }
  static void add(const Typed& t, bool change = false, int32_t strings = 0) {
    type(t);
    _ADDRECODEVALUETOLIST(ids({OLD, NEW, EDIT, change ? 9000 + VALUES : VALUES, strings}), P);
  }
  static std::vector<int16_t> alertNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : pt::alerts()) out.push_back(m.number);
    return out;
  }
};

}  // namespace

TEST_F(RecodeValuesTest, ItemsAreBuiltByFormAndKeptInClassOrder) {
  add({3, {{1, "1"}, {2, "5"}}, 0, "1"});
  EXPECT_EQ(log(), (std::vector<std::string>{"330:10"})) << "the first item raises event 10";
  EXPECT_EQ(shown(EDIT + 1), "");
  EXPECT_EQ(shown(EDIT + 2), "");
  EXPECT_EQ(shown(EDIT + 5), "") << "the edits read are emptied once the item is in";
  add({6, {}, 1, ""});
  add({0, {{0, "9"}}, 2, ""});
  add({4, {{3, "0"}}, 0, "2"});
  add({1, {}, 0, "0"});
  add({5, {{4, "10"}}, 0, "3"});
  add({2, {}, 1, ""});
  EXPECT_EQ(items(), (Texts{"9 = COPY", "SYSMIS = 0", "MISSING = SYSMIS", "1 THRU 5 = 1", "LOWEST THRU 0 = 2",
                            "10 THRU HIGHEST = 3", "ELSE = SYSMIS"}));
  EXPECT_EQ(cur(VALUES).value, 7);
  EXPECT_EQ(pt::listSelection(ctl(VALUES)), (std::vector<int32_t>{2})) << "the item added is selected";
  EXPECT_EQ(log().size(), 1u);
  EXPECT_TRUE(alertNumbers().empty());

  // a values-only list holds OLD alone
  check(OLD);
  put(EDIT, "4");
  _ADDRECODEVALUETOLIST(ids({OLD, 0, EDIT, ONLY, 0}), P);
  EXPECT_EQ(items(ONLY), (Texts{"4"}));
}

TEST_F(RecodeValuesTest, RefusedItemsKeepTheListAndWhatWasTyped) {
  struct Case {
    const char* name;
    Typed typed;
    int16_t alert;
    std::vector<std::pair<int32_t, std::string>> kept;  // edit texts after the refusal
    bool stops;
  };
  const std::vector<Case> cases = {
      {"a range with equal ends", {3, {{1, "5"}, {2, "5"}}, 0, "1"}, 1011, {{EDIT + 1, "5"}, {EDIT + 2, "5"}, {EDIT + 5, "1"}}, true},
      {"a range whose high end is lower", {3, {{1, "5"}, {2, "2"}}, 0, "1"}, 1011, {{EDIT + 1, "5"}, {EDIT + 2, "2"}}, true},
      {"a value already there", {0, {{0, "9"}}, 0, "7"}, 3333, {{EDIT, "9"}, {EDIT + 5, "7"}}, false},
      {"a second else", {6, {}, 0, "8"}, 3333, {{EDIT + 5, "8"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    setItems({"9 = 1", "ELSE = 0"});
    _PROCEDUREVECTOR[P].stop = 0;
    add(c.typed);
    EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{c.alert}));
    EXPECT_EQ(items(), (Texts{"9 = 1", "ELSE = 0"}));
    for (const auto& [id, text] : c.kept) EXPECT_EQ(shown(id), text) << id;
    EXPECT_EQ(_PROCEDUREVECTOR[P].stop, c.stops ? 1 : 0);
    EXPECT_TRUE(isChecked(OLD + c.typed.oldForm)) << "the old form's button stays checked";
    TearDown();
  }
  SetUp();
}

TEST_F(RecodeValuesTest, StringValuesAreQuotedAndDecimalsStoredWithAPoint) {
  // the old values are strings while the range button is disabled
  cur(OLD + 3).enabled = 0;
  add({0, {{0, "it's"}}, 0, "x"}, false, STRINGS);
  EXPECT_EQ(items(), (Texts{"\"it's\" = x"})) << "new values are numbers while the strings box is clear";
  _CHECKCHECKBOX(ids({STRINGS}), P);
  add({0, {{0, "a"}}, 0, "say \"hi\""}, false, STRINGS);
  add({2, {}, 0, "m"}, false, STRINGS);
  EXPECT_EQ(items(), (Texts{"\"it's\" = x", "'a' = 'say \"hi\"'", "MISSING = 'm'"}));
  // a string value is refused when its quoted text is already an old part
  add({0, {{0, "a"}}, 0, "z"}, false, STRINGS);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3333}));
  // without a strings box the new values follow the old ones
  add({0, {{0, "b"}}, 0, "c"});
  EXPECT_EQ(items().back(), "'b' = 'c'");

  SetUp();
  _CDECIMAL = ',';
  add({0, {{0, "1,5"}}, 0, "2,5"});
  add({3, {{1, "1,25"}, {2, "3"}}, 0, "0"});
  EXPECT_EQ(items(), (Texts{"1.5 = 2.5", "1.25 THRU 3 = 0"}));
  selectLine(0);
  _SETRECODEVALUEFROMLIST(ids({OLD, NEW, EDIT, VALUES, 0}), P);
  EXPECT_EQ(shown(EDIT), "1,5");
  EXPECT_EQ(shown(EDIT + 5), "2,5");
  _CDECIMAL = '.';
}

TEST_F(RecodeValuesTest, AChangeReplacesTheSelectedItemOrLosesNothing) {
  setItems({"1 = 10", "2 = 20", "3 THRU 5 = 1"});
  selectLine(0);
  add({0, {{0, "1"}}, 0, "11"}, true);
  // its own old value is accepted, and the changed item goes in as a new
  // one would: last of its class
  EXPECT_EQ(items(), (Texts{"2 = 20", "1 = 11", "3 THRU 5 = 1"}));
  EXPECT_EQ(pt::listSelection(ctl(VALUES)), (std::vector<int32_t>{1}));
  selectLine(0);
  add({6, {}, 0, "0"}, true);
  EXPECT_EQ(items(), (Texts{"1 = 11", "3 THRU 5 = 1", "ELSE = 0"}));
  EXPECT_EQ(pt::listSelection(ctl(VALUES)), (std::vector<int32_t>{2}));
  selectLine(0);
  add({3, {{1, "3"}, {2, "5"}}, 0, "9"}, true);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3333})) << "another item's old value";
  EXPECT_EQ(items(), (Texts{"1 = 11", "3 THRU 5 = 1", "ELSE = 0"}));

  // the new item is made before the old one goes: a refused record or a
  // refused list element leaves the old item where it was
  for (const bool record : {true, false}) {
    SCOPED_TRACE(record ? "record refused" : "element refused");
    const int before = pt::liveBlocks("DlgMisc");
    selectLine(1);
    type({0, {{0, "7"}}, 0, "70"});
    if (record)
      pt::failAllocation(1);
    else
      pt::failSlist(1);
    _ADDRECODEVALUETOLIST(ids({OLD, NEW, EDIT, 9000 + VALUES, 0}), P);
    EXPECT_EQ(items(), (Texts{"1 = 11", "3 THRU 5 = 1", "ELSE = 0"}));
    EXPECT_EQ(shown(EDIT), "7") << "the typing stays";
    EXPECT_EQ(pt::liveBlocks("DlgMisc"), before);
  }
  const int beeps = pt::beeps();
  EXPECT_GE(beeps, 2);
  // a change without a selected item does nothing but beep
  WIN_LIST_SET_SEL(ctl(VALUES), -1, 0);
  add({0, {{0, "8"}}, 0, "80"}, true);
  EXPECT_EQ(pt::beeps(), beeps + 1);
  EXPECT_EQ(items().size(), 3u);
}

TEST_F(RecodeValuesTest, ItemsAreParsedBackIntoTheControlsTheyCameFrom) {
  struct Case {
    const char* name;
    Typed typed;
    bool strings;
    int32_t oldButton, newButton;
  };
  const std::string mixed = "he said \"it's\"";
  const std::vector<Case> cases = {
      {"a value copied", {0, {{0, "9"}}, 2, ""}, false, OLD, NEW + 2},
      {"system-missing", {1, {}, 0, "0"}, false, OLD + 1, NEW},
      {"missing to system-missing", {2, {}, 1, ""}, false, OLD + 2, NEW + 1},
      {"a range", {3, {{1, "1.5"}, {2, "5"}}, 0, "1"}, false, OLD + 3, NEW},
      {"lowest through", {4, {{3, "0"}}, 0, "2"}, false, OLD + 4, NEW},
      {"through highest", {5, {{4, "10"}}, 0, "3"}, false, OLD + 5, NEW},
      {"else", {6, {}, 0, "4"}, false, OLD + 6, NEW},
      {"a quoted value that holds a keyword", {0, {{0, "ELSEWHERE"}}, 0, "THRU"}, true, OLD, NEW},
      {"a value with both quote characters", {0, {{0, mixed}}, 0, mixed}, true, OLD, NEW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.strings) {
      cur(OLD + 3).enabled = 0;
      _CHECKCHECKBOX(ids({STRINGS}), P);
    }
    add(c.typed, false, STRINGS);
    ASSERT_EQ(items().size(), 1u);
    // the controls put back to a plain state, then the item read back
    _SETRECODEVALUEFROMLIST(ids({OLD, NEW, EDIT, VALUES, 1}), P);
    EXPECT_TRUE(isChecked(OLD));
    for (int k = 0; k < 6; ++k) put(EDIT + k, "");
    selectLine(0);
    _SETRECODEVALUEFROMLIST(ids({OLD, NEW, EDIT, VALUES, 0}), P);
    EXPECT_TRUE(isChecked(c.oldButton)) << items()[0];
    EXPECT_TRUE(isChecked(c.newButton)) << items()[0];
    for (const auto& [k, text] : c.typed.oldEdits) EXPECT_EQ(shown(EDIT + k), text) << k;
    if (c.typed.newForm == 0) {
      EXPECT_EQ(shown(EDIT + 5), c.typed.newText);
    }
    EXPECT_TRUE(alertNumbers().empty());
    TearDown();
  }
  SetUp();
  // an item without its separator cannot be split
  setItems({"9"});
  selectLine(0);
  _SETRECODEVALUEFROMLIST(ids({OLD, NEW, EDIT, VALUES, 0}), P);
  EXPECT_EQ(internalErrors(), (std::vector<std::string>{"TXT010"}));
}

TEST_F(RecodeValuesTest, RemovingTheLastItemRaisesEvent11) {
  setItems({"1 = 2", "3 = 4"});
  selectLine(1);
  _KILLRECODEVALLISTSEL(ids({VALUES}), P);
  EXPECT_EQ(items(), (Texts{"1 = 2"}));
  EXPECT_EQ(pt::listSelection(ctl(VALUES)), (std::vector<int32_t>{0}));
  EXPECT_TRUE(log().empty());
  _KILLRECODEVALLISTSEL(ids({VALUES}), P);
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(cur(VALUES).value, 0);
  EXPECT_EQ(log(), (std::vector<std::string>{"330:11"}));
  _KILLRECODEVALLISTSEL(ids({VALUES}), P);
  EXPECT_EQ(pt::beeps(), 1) << "nothing selected";
}

TEST_F(RecodeValuesTest, NewValuesAreConvertedOrPrunedWhenTheirTypeChanges) {
  struct Case {
    const char* name;
    Texts before;
    bool toStrings;
    int16_t answer;
    Texts after;
    bool questioned;
  };
  const std::vector<Case> cases = {
      {"to strings", {"1 = 5", "2 = SYSMIS", "3 = COPY"}, true, 0, {"1 = '5'"}, true},
      {"to strings, refused", {"1 = 5", "2 = SYSMIS"}, true, 1, {"1 = 5", "2 = SYSMIS"}, true},
      {"to strings, nothing to remove", {"1 = 5", "2 = 6"}, true, 0, {"1 = '5'", "2 = '6'"}, false},
      {"to numbers",
       {"'a' = '12'", "'b' = 'x1'", "'c' = '1.5'", "'d' = '-1'", "'e' = '12345678901234567890123'"},
       false, 0, {"'a' = 12"}, true},
      {"an item without a separator changes nothing", {"1 = 5", "2"}, true, 0, {"1 = 5", "2"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    setItems(c.before);
    if (c.toStrings) _CHECKCHECKBOX(ids({STRINGS}), P);
    pt::defaultAnswer(c.answer);
    _PROCEDUREVECTOR[P].stop = 0;
    _PRUNERECODEVALLIST(ids({VALUES, OLD, STRINGS}), P);
    EXPECT_EQ(items(), c.after);
    EXPECT_EQ(cur(VALUES).value, int16_t(c.after.size()));
    EXPECT_EQ(pt::questions().size(), c.questioned ? 1u : 0u);
    const bool refused = c.answer == 1 && c.questioned;
    EXPECT_EQ(_PROCEDUREVECTOR[P].stop, refused ? 1 : 0);
    EXPECT_EQ(isChecked(STRINGS), c.toStrings != refused) << "a refusal puts the check box back";
    TearDown();
  }
  SetUp();
}

TEST_F(RecodeValuesTest, ValueControlsFollowTheTypeOfTheVariableRecoded) {
  for (const auto& [name, type] : std::vector<std::pair<const char*, int16_t>>{{"age", 1}, {"city", 2}}) {
    DlgDictEntry e;
    e.name = name;
    e.type = type;
    e.visible = 1;
    e.width = 8;
    e.position = e.index = int32_t(_DLGDICT.entries.size()) + 1;
    _DLGDICT.entries.push_back(e);
    VarDescriptor d;
    std::strncpy(d.name, name, 64);
    d.type = type == 1 ? 1 : 2;
    pt::addVariable(d);
  }
  _DLGDICT.entriesUsed = int32_t(_DLGDICT.entries.size());
  const auto recoding = [&](int32_t entry) {
    ValueRecord& r = cur(VARS);
    r.list.reset(SLIST_NEW());
    SLIST_ADD(r.list.get(), 0, _DLGDICT.entries[size_t(entry)].name.c_str(),
              reinterpret_cast<SLIST_DATA>(_NEWVLELEMENT(entry, 0)));
    _QUORFILLLBOX(int16_t(VARS), r.list.get(), P);
    WIN_LIST_SET_SEL(ctl(VARS), 0, 1);
  };
  // a string variable: values, missing values and else only; the new value
  // a number while the strings box is clear
  recoding(1);
  _SETUPRECODEVALDLG(ids({VARS, OLD, EDIT, GUARD}), P);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(cur(OLD + k).enabled, k == 0 || k == 2 || k == 6 ? 1 : 0) << k;
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(cur(EDIT + k).enabled, 0) << k;
  EXPECT_TRUE(isChecked(OLD));
  EXPECT_EQ(cur(GUARD).enabled, 1);
  EXPECT_EQ(cur(EDIT).validation, 0);
  EXPECT_EQ(cur(EDIT + 5).validation, 36);
  EXPECT_EQ(cur(EDIT).text.capacity, 257);
  EXPECT_EQ(cur(EDIT + 5).text.capacity, 22);
  // a numeric variable: every form
  recoding(0);
  _SETUPRECODEVALDLG(ids({VARS, OLD, EDIT, GUARD}), P);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(cur(OLD + k).enabled, 1) << k;
  EXPECT_EQ(cur(GUARD).enabled, 0);
  EXPECT_EQ(cur(EDIT).validation, 36);
  EXPECT_EQ(cur(EDIT).text.capacity, 22);

  // a type change clears the value list after the notice, and the strings
  // box follows the variable
  setItems({"1 = 2"});
  _CHECKCHECKBOX(ids({STRINGS}), P);
  _CLEARRECODEVALUELIST(ids({EMPTY, VARS, STRINGS, VALUES, 3350}), P);
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(pt::notes().size(), 1u);
  EXPECT_FALSE(isChecked(STRINGS));
  // no mismatch: nothing happens
  setItems({"1 = 2"});
  _CLEARRECODEVALUELIST(ids({EMPTY, VARS, STRINGS, VALUES, 3350}), P);
  EXPECT_EQ(items(), (Texts{"1 = 2"}));
}
