// Recode pairs on a procedure whose main dialog is open: input variables
// moved into the pair list and back (their element data moved, never
// shared), outputs named and labelled with the name checks, the name and
// label shown again, and the warnings about widths and types.
#include <cstring>
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/recode_actions.h"
#include "quordlg/value_copies.h"

namespace pt = plat::testing;
using opsfx::ids;
using opsfx::log;
using opsfx::op32;
using opsfx::SEEN;
using opsfx::seenOp;

namespace {

// Drives the recode operations through a simulated dialog and compares what they leave behind with
// exact lists, texts, events and messages. Each test starts from a six-variable dictionary that is
// loaded into the source list; helpers then select window rows, set edits and call an operation
// with the control numbers it works on. A list exists twice, as a stored list in the control's
// record and as lines in its window, and operations have to change both. Teardown therefore
// compares their sizes and also expects no variable descriptor copies to be left over.
constexpr int32_t SOURCE = 101, PAIRS = 102, NUMERIC_PAIRS = 103, NAME = 104, LABEL = 105, WIDTH = 106, STRINGS = 107,
                  CAPTION = 108, RADIO = 111, LABELS = 96, VALUES = 330;

// Builds the form for the given procedure, whose dialog number is the procedure number plus 100,
// so procedure 14 gets dialog 114. The same controls can thus be tested under procedures that
// treat names differently.
cbfw::File pairsFile(int32_t proc) {
  cbfw::File f;
  auto& d = f.proc(proc).dialog(proc + 100);
  auto logged = [&](cbfw::Control& c, int32_t id) {
    // events 7, 8, 10 and 11 logged
    for (int slot : {1, 2, 4, 5}) c.on(slot, {op32(SEEN, {id, 6 + slot})});
  };
  // The source and the general pair list share one type mask, while the numeric pair list has a
  // narrower one. That difference is what makes the numeric list turn city away in the first test.
  logged(d.varList(SOURCE).source().typeMask(7), SOURCE);
  logged(d.varList(PAIRS).typeMask(7), PAIRS);
  logged(d.varList(NUMERIC_PAIRS).typeMask(1), NUMERIC_PAIRS);
  d.edit(NAME, 9);
  d.edit(LABEL, 121);
  d.edit(WIDTH, 4);
  d.check(STRINGS);
  d.staticText(CAPTION, 41);
  d.radioGroup({RADIO, RADIO + 1});
  d.stringList(LABELS);
  d.stringList(VALUES);
  return f;
}

// One dictionary variable for the tests; a null label means that the variable has none.
struct Var {
  const char* name;
  int16_t type;  // dictionary type: 1 numeric, 2 short string
  uint8_t width;
  const char* label;
};
// The order matters: it becomes the dictionary order and the initial source row order, so row 2 is
// city at the start of a test. The widths 20, 8 and 4 feed the width warnings, and city's label
// contains the text of resource 3343, which the label test relies on.
const Var kVars[] = {{"age", 1, 8, "Age in years"},  {"educ", 1, 2, nullptr},     {"city", 2, 20, "City (automatic)"},
                     {"region", 2, 8, nullptr},      {"name", 2, 4, nullptr},     {"income", 1, 8, nullptr}};
// Zero-based places in kVars that also index the dialog dictionary, because start adds the entries
// in the same order. They have to stay in step with the array.
enum { AGE, EDUC, CITY, REGION, NAMEVAR, INCOME };

using Texts = std::vector<std::string>;

class RecodePairsTest : public OpsTest {
 protected:
  void SetUp() override { start(opsfx::P); }
  // Does the whole set-up for one procedure. Tests that loop over cases call TearDown and then
  // this, so the framework's own SetUp and TearDown calls stay paired with theirs.
  void start(int32_t proc) {
    OpsTest::SetUp();
    proc_ = proc;
    actions_ = {{SEEN, seenOp}};
    pt::resourceString(3324, " = ");
    pt::resourceString(3001, "?");
    pt::resourceString(3325, "SYSMIS");
    pt::resourceString(3326, "MISSING");
    pt::resourceString(3330, "ELSE");
    pt::resourceString(3332, "COPY");
    pt::resourceString(3343, "(automatic)");
    pt::resourceString(700, "No variable");
    pt::resourceString(701, "Numeric");
    pt::resourceString(702, "String");
    // The three character sets differ on purpose: the second lacks digits, underscore and period,
    // and the third lacks just the period. The name checks need them, for instance to refuse
    // "1st".
    pt::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.$#@");
    pt::resourceString(4651, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$#@");
    pt::resourceString(4652, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$#@");
    // Each variable is registered twice, as a dialog dictionary entry and as a platform
    // descriptor, and the two must agree on name, type and width.
    for (const Var& v : kVars) {
      DlgDictEntry e;
      e.name = v.name;
      e.type = v.type;
      e.visible = 1;
      e.width = v.width;
      // Taken before the entry is added, so positions count from 1: age gets 1 and income gets 6.
      e.position = e.index = int32_t(_DLGDICT.entries.size()) + 1;
      _DLGDICT.entries.push_back(e);
      VarDescriptor d;
      std::strncpy(d.name, v.name, 64);
      d.type = v.type == 1 ? 1 : 2;
      d.width = v.width;
      d.label = v.label;
      pt::addVariable(d);
    }
    _DLGDICT.entriesUsed = int32_t(_DLGDICT.entries.size());
    load(pairsFile(proc), proc);
    openMain(proc);
    fillSource({AGE, EDUC, CITY, REGION, NAMEVAR, INCOME});
    // Cleared last, so that events raised while opening and filling the dialog don't show up in a
    // test's expected log.
    log().clear();
  }
  // The checks come before the base teardown because they still need the open controls and their
  // lists. A test that adds a window line by hand must remove it first, or the sizes differ here.
  void TearDown() override {
    for (int32_t id : {SOURCE, PAIRS, NUMERIC_PAIRS})
      EXPECT_EQ(pt::listLines(ctl(id, proc_)).size(), size_t(SLIST_COUNT(list(id)))) << id;
    EXPECT_EQ(pt::liveDescriptorCopies(), 0);
    OpsTest::TearDown();
  }

  SLIST list(int32_t id) const { return cur(id, proc_).list.get(); }
  Texts items(int32_t id) const { return texts(list(id)); }
  Texts lines(int32_t id) const { return pt::listLines(ctl(id, proc_)); }
  // Gives the source a new stored list, with a fresh element for each dictionary index as item
  // data, and then fills the window from it. Pointers obtained earlier from list() must not be
  // used afterwards.
  void fillSource(const std::vector<int32_t>& entries) {
    ValueRecord& r = cur(SOURCE, proc_);
    r.list.reset(SLIST_NEW());
    for (int32_t e : entries)
      SLIST_ADD(r.list.get(), 0, _DLGDICT.entries[size_t(e)].name.c_str(), reinterpret_cast<SLIST_DATA>(_NEWVLELEMENT(e, 0)));
    _QUORFILLLBOX(int16_t(SOURCE), r.list.get(), proc_);
  }
  // Clears the old selection through row -1 before selecting the given rows; without that, rows
  // from an earlier step would take part in the next operation.
  void select(int32_t id, const std::vector<int32_t>& rows) const {
    WIN_LIST_SET_SEL(ctl(id, proc_), -1, 0);
    for (int32_t k : rows) WIN_LIST_SET_SEL(ctl(id, proc_), k, 1);
  }
  // Returns the raw item data, so that tests can compare identity: an equal value before and after
  // a move shows that the element itself travelled and was not rebuilt.
  SLIST_DATA dataAt(int32_t id, int32_t index) const {
    SLIST_DATA data = 0;
    SLIST_GET(list(id), SLIST_ELT_AT(list(id), index), &data);
    return data;
  }
  // Rows are counted in the source as it stands now, not in the dictionary, so the same number can
  // mean another variable after an earlier move.
  void move(const std::vector<int32_t>& rows, int32_t pairs = PAIRS) {
    select(SOURCE, rows);
    _MOVESELTORECODELIST(ids({SOURCE, pairs, LABELS}), proc_);
  }
  // Sets the stored text and the window text together, as typing would leave them, so an operation
  // finds the same text in either place.
  void put(int32_t id, const std::string& t) const {
    cur(id, proc_).text.assign(t);
    SET_TITLE(ctl(id, proc_), t.c_str());
  }
  // Names exactly one pair. The label edit is written even when no label is given, so text from an
  // earlier call cannot slip into this pair.
  void name(int32_t pair, const std::string& n, const std::string& l = "") {
    select(PAIRS, {pair});
    put(NAME, n);
    put(LABEL, l);
    _REPLACESELFROMRECODENAMELABEL(ids({PAIRS, NAME, LABEL, LABELS}), proc_);
  }
  // Fills just the stored list and leaves the window empty; teardown does not compare this list,
  // so the difference does no harm.
  void values(const Texts& lines) const {
    for (const std::string& s : lines) SLIST_ADD(list(VALUES), 0, s.c_str(), 0);
  }
  static std::vector<int16_t> alertNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : pt::alerts()) out.push_back(m.number);
    return out;
  }
  int16_t stop() const { return _PROCEDUREVECTOR[proc_].stop; }

  int32_t proc_ = opsfx::P;
};

}  // namespace

TEST_F(RecodePairsTest, InputsMoveIntoPairsAndBackWithTheirElementData) {
  const SLIST_DATA age = dataAt(SOURCE, 0), city = dataAt(SOURCE, 2), educ = dataAt(SOURCE, 1);
  // a string variable does not fit a numeric pair list: a beep, and it stays
  move({0, 1, 2}, NUMERIC_PAIRS);
  EXPECT_EQ(pt::beeps(), 1);
  EXPECT_EQ(items(NUMERIC_PAIRS), (Texts{"age = ?", "educ = ?"}));
  EXPECT_EQ(lines(NUMERIC_PAIRS), items(NUMERIC_PAIRS));
  EXPECT_EQ(items(LABELS), (Texts{"age = ", "educ = "}));
  EXPECT_EQ(items(SOURCE), (Texts{"city", "region", "name", "income"}));
  EXPECT_EQ(dataAt(NUMERIC_PAIRS, 0), age) << "the element data moves with the item";
  EXPECT_EQ(dataAt(NUMERIC_PAIRS, 1), educ);
  EXPECT_EQ(dataAt(SOURCE, 0), city);
  EXPECT_EQ(pt::listSelection(ctl(NUMERIC_PAIRS)), (std::vector<int32_t>{0, 1}));
  // Entries read control:event. The source reports 8 and not 11 because four variables remain, and
  // the pair list adds 10 because it was empty before.
  EXPECT_EQ(log(), (Texts{"101:8", "103:7", "103:10"}));
  EXPECT_EQ(cur(NUMERIC_PAIRS).value, 2);
  EXPECT_EQ(cur(LABELS).value, 2);

  // back again, two at once, each into its dictionary place and selected
  // there however the insertions moved one another
  log().clear();
  select(NUMERIC_PAIRS, {0, 1});
  _DELETERECODELABEL(ids({NUMERIC_PAIRS, LABELS, SOURCE}), opsfx::P);
  EXPECT_EQ(items(SOURCE), (Texts{"age", "educ", "city", "region", "name", "income"}));
  EXPECT_EQ(pt::listSelection(ctl(SOURCE)), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(items(NUMERIC_PAIRS).empty());
  EXPECT_TRUE(items(LABELS).empty());
  EXPECT_EQ(log(), (Texts{"103:7", "101:7", "103:11"}));

  // moving the last source variables empties the source: its event 11
  move({5});
  // With income gone, row 0 is still age; once age has left too, rows 0 to 3 of the next move are
  // educ, city, region and name.
  move({0});
  log().clear();
  move({0, 1, 2, 3});
  EXPECT_EQ(items(SOURCE), Texts{});
  EXPECT_EQ(log(), (Texts{"101:8", "102:7", "101:11"}));
  EXPECT_EQ(items(PAIRS), (Texts{"income = ?", "age = ?", "educ = ?", "city = ?", "region = ?", "name = ?"}));
  // pairs whose inputs go back in another order than the pairs': each later
  // insertion shifts the earlier ones, and the selection still names them
  select(PAIRS, {0, 1, 4});
  // The selected pairs are income, age and region. If income goes back first, it lands at row 0,
  // then age pushes it to 1 and region to 2, so the rows to select are known only after the last
  // insertion.
  _DELETERECODELABEL(ids({PAIRS, LABELS, SOURCE}), opsfx::P);
  EXPECT_EQ(items(SOURCE), (Texts{"age", "region", "income"}));
  EXPECT_EQ(pt::listSelection(ctl(SOURCE)), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(items(PAIRS), (Texts{"educ = ?", "city = ?", "name = ?"}));
  EXPECT_EQ(items(LABELS), (Texts{"educ = ", "city = ", "name = "}));
}

// A selected line without its element ends the move before anything moved,
// so no element data is ever held by both lists.
TEST_F(RecodePairsTest, ALineWithoutItsElementMovesNothing) {
  // Adds a line to the window alone, at row 6, so a selected row exists that the stored list
  // cannot answer for.
  WIN_LIST_ADD(ctl(SOURCE), -1, "stray");
  move({0, 6});
  EXPECT_EQ(internalErrors(), (std::vector<std::string>{"DCT003"}));
  EXPECT_EQ(stop(), 1);
  EXPECT_TRUE(items(PAIRS).empty());
  // Row 0 was valid and selected too, yet it stays: the whole selection is checked before the
  // first item moves.
  EXPECT_EQ(items(SOURCE).size(), 6u);
  // Brings the window back to six lines, which the size check in teardown requires.
  WIN_LIST_DELETE(ctl(SOURCE), 6);
}

TEST_F(RecodePairsTest, OutputNamesAreCheckedAndLabelsKeptBesideThePairs) {
  move({0, 1, 2});
  name(0, "agegrp", "Age group");
  EXPECT_EQ(items(PAIRS), (Texts{"age = agegrp", "educ = ?", "city = ?"}));
  EXPECT_EQ(lines(PAIRS), items(PAIRS));
  // The label list keeps input, output and label in one line, at the same row as the pair, and
  // leaves the part after the separator empty while a pair has no name.
  EXPECT_EQ(items(LABELS), (Texts{"age = agegrp = Age group", "educ = ", "city = "}));

  struct Case {
    const char* name;
    int32_t proc;
    std::string newName;
    std::vector<int16_t> alerts;
    std::vector<int16_t> notes;
    std::string after;  // the second pair's item afterwards
  };
  const std::vector<Case> cases = {
      {"another pair's output, in any letter case", opsfx::P, "AGEGRP", {2012}, {}, "educ = ?"},
      {"a placeholder never conflicts", opsfx::P, "edgrp", {}, {}, "educ = edgrp"},
      {"a name the rules refuse", opsfx::P, "1st", {2010}, {}, "educ = ?"},
      {"an existing variable, after a message", opsfx::P, "income", {}, {2011}, "educ = income"},
      {"an existing variable in the automatic recode", 14, "income", {2011}, {}, "educ = ?"},
      {"an existing variable another pair has", opsfx::P, "age", {2012}, {2011}, "educ = ?"},
  };
  // Each case starts afresh and tries its name on the second pair, educ, after the first pair has
  // been given an output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    start(c.proc);
    move({0, 1, 2});
    name(0, c.newName == "age" ? "age" : "agegrp");
    // Naming the first pair "age" already raises a note of its own, so messages are counted from
    // here to leave just those of the second call.
    const size_t alertsBefore = pt::alerts().size(), notesBefore = pt::notes().size();
    name(1, c.newName);
    std::vector<int16_t> alerts, notes;
    for (size_t i = alertsBefore; i < pt::alerts().size(); ++i) alerts.push_back(pt::alerts()[i].number);
    for (size_t i = notesBefore; i < pt::notes().size(); ++i) notes.push_back(pt::notes()[i].number);
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(items(PAIRS)[1], c.after);
    EXPECT_EQ(stop(), 0) << "a refused name only gives the focus back";
  }
  TearDown();
  start(opsfx::P);
  move({0, 1});
  // two pairs selected: a beep
  select(PAIRS, {0, 1});
  put(NAME, "x");
  _REPLACESELFROMRECODENAMELABEL(ids({PAIRS, NAME, LABEL, LABELS}), opsfx::P);
  EXPECT_EQ(pt::beeps(), 1);

  // the name and label shown again; a label that holds the separator keeps it
  name(0, "agegrp", "old = new");
  name(1, "edgrp");
  select(PAIRS, {0});
  // The stored line is "age = agegrp = old = new". The name ends at the second separator and
  // everything after it is the label, so the third separator survives.
  _SETRECODENEWNAMELABEL(ids({PAIRS, NAME, LABEL, 0, LABELS}), opsfx::P);
  EXPECT_EQ(pt::text(ctl(NAME)), "agegrp");
  EXPECT_EQ(pt::text(ctl(LABEL)), "old = new");
  select(PAIRS, {0, 1});
  _SETRECODENEWNAMELABEL(ids({PAIRS, NAME, LABEL, 0, LABELS}), opsfx::P);
  EXPECT_EQ(pt::text(ctl(NAME)), "");
  EXPECT_EQ(pt::text(ctl(LABEL)), "");
  // a pair not named yet shows an empty name
  move({0});
  select(PAIRS, {2});
  _SETRECODENEWNAMELABEL(ids({PAIRS, NAME, LABEL, 0, LABELS}), opsfx::P);
  // The pair list shows "?" for this pair, but the placeholder must not reach the edit, where it
  // could be taken for a typed name.
  EXPECT_EQ(pt::text(ctl(NAME)), "");
  EXPECT_EQ(items(LABELS), (Texts{"age = agegrp = old = new", "educ = edgrp = ", "city = "}));
}

TEST_F(RecodePairsTest, WidthsOfStringInputsAndValuesAreWarnedAbout) {
  struct Case {
    const char* name;
    std::vector<int32_t> inputs;  // source lines moved
    Texts values;
    std::vector<int16_t> asked;
    int16_t answer;
    bool notice;
    int16_t stops;
  };
  // source lines: 0 age, 1 educ, 2 city (20), 3 region (8), 4 name (4), 5 income
  const std::vector<Case> cases = {
      {"widths 4 and 8, an old value of 6", {3, 4}, {"'abcdef' = 'x'"}, {900}, 0, true, 0},
      {"the question answered 1 stops", {3, 4}, {"'abcdef' = 'x'"}, {900}, 1, true, 1},
      {"missing and else are no old values", {4}, {"MISSING = 'x'", "ELSE = 'y'"}, {}, 0, false, 0},
      {"a new value longer than the inputs", {4}, {"'a' = 'abcdef'"}, {901}, 0, false, 0},
      {"system-missing and copy are no new values", {4}, {"'a' = SYSMIS", "'b' = COPY"}, {}, 0, false, 0},
      {"a numeric input ends the warnings", {0, 4}, {"'abcdefgh' = 'abcdefgh'"}, {}, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    start(opsfx::P);
    move(c.inputs);
    values(c.values);
    // Set before the call, because the question is asked and answered inside the operation.
    pt::defaultAnswer(c.answer);
    // The word 900 is the base message number: a too long old value asks 900 and a too long new
    // value asks 901. In the first case 'abcdef' has six characters without its quotes, more than
    // the width 4 of name.
    _RECODELENGTHWARNING(OpWords::fromParams({PAIRS, 0, VALUES, 900, 0}), opsfx::P);
    std::vector<int16_t> asked;
    for (const auto& m : pt::questions()) asked.push_back(m.number);
    EXPECT_EQ(asked, c.asked);
    bool notice = false;
    // Notice 3378 is expected just where two string inputs differ in width, as region with 8 and
    // name with 4 do; a single string input gives none.
    for (const auto& m : pt::notes()) notice = notice || m.number == 3378;
    EXPECT_EQ(notice, c.notice);
    EXPECT_EQ(stop(), c.stops);
  }
}

TEST_F(RecodePairsTest, OutputTypesCaptionsAndLabelsFollowTheVariables) {
  // an existing output of the other type than the strings box says is refused
  move({0, 2});
  // Income exists and is numeric, so naming it raises a note but no alert, and the alert list is
  // still empty for the check below.
  name(0, "income");
  _RECODETYPEMISMATCHWARNING(OpWords::fromParams({PAIRS, STRINGS, 950, 0, 0}), opsfx::P);
  EXPECT_TRUE(alertNumbers().empty()) << "numeric output, numeric values";
  _CHECKCHECKBOX(ids({STRINGS}), opsfx::P);
  _RECODETYPEMISMATCHWARNING(OpWords::fromParams({PAIRS, STRINGS, 950, 0, 0}), opsfx::P);
  ASSERT_EQ(alertNumbers(), (std::vector<int16_t>{950}));
  EXPECT_EQ(std::get<std::string>(pt::alerts()[0].args[0]), "income");
  EXPECT_EQ(stop(), 1);

  // the caption by the first pair's input
  const auto caption = [&] {
    // The last three words are resource numbers for no pair, a numeric first input and a string
    // first input. Removing age leaves city in front, and removing city leaves the list empty.
    _SETLBOXTYPELABEL(OpWords::fromParams({PAIRS, CAPTION, 700, 701, 702}), opsfx::P);
    return pt::text(ctl(CAPTION));
  };
  EXPECT_EQ(caption(), "Numeric");
  select(PAIRS, {0});
  _DELETERECODELABEL(ids({PAIRS, LABELS, SOURCE}), opsfx::P);
  EXPECT_EQ(caption(), "String");
  select(PAIRS, {0});
  _DELETERECODELABEL(ids({PAIRS, LABELS, SOURCE}), opsfx::P);
  EXPECT_EQ(caption(), "No variable");

  // an existing variable's label fills an empty label edit; the automatic
  // label's text checks the second button
  put(NAME, "age");
  put(LABEL, "");
  _SETRECODELABEL(ids({NAME, RADIO, LABEL}), opsfx::P);
  EXPECT_EQ(pt::text(ctl(LABEL)), "Age in years");
  EXPECT_EQ(cur(RADIO).value, 1);
  put(NAME, "city");
  put(LABEL, "");
  _SETRECODELABEL(ids({NAME, RADIO, LABEL}), opsfx::P);
  EXPECT_EQ(pt::text(ctl(LABEL)), "City (automatic)");
  // City's label contains "(automatic)", so the second button of the group, 112, is checked
  // instead of the first.
  EXPECT_EQ(cur(RADIO + 1).value, 1);
  put(NAME, "age");
  // The label edit is deliberately not emptied here, so it still holds city's label when the name
  // changes to age.
  _SETRECODELABEL(ids({NAME, RADIO, LABEL}), opsfx::P);
  EXPECT_EQ(pt::text(ctl(LABEL)), "City (automatic)") << "a label already typed stays";

  // The second word picks the validation stored for the name edit: 1 gives 36 and 0 gives 3. Both
  // directions are tried, so a value left from the first call would be noticed.
  _RECODESETEDITTYPE(ids({NAME, 1}), opsfx::P);
  EXPECT_EQ(cur(NAME).validation, 36);
  _RECODESETEDITTYPE(ids({NAME, 0}), opsfx::P);
  EXPECT_EQ(cur(NAME).validation, 3);
}
