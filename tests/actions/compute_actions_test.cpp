// The compute dialogs' target: the question before an existing variable is
// overwritten and what an existing variable keeps, its type field and type
// controls, its automatic label and the check of a new name.
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "platform/testing/world.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_state.h"

namespace {

namespace W = plat::testing;
using opsfx::P;

// The operations under test receive control ids through params(), so an id changed here reaches
// them by itself. AUTO is the exception to watch: _BUILDCOMPUTEAUTOLABEL is handed AUTO_LABEL but
// not AUTO, although the check decides its result. The two ids differ by exactly 9000 (9346 and
// 346), so keep that distance when renumbering.
constexpr int32_t NAME = 321, LABEL = 322, NUMERIC = 311, STRING = 312, LIST = 331;
constexpr int32_t TYPE_FIELD = 341, WIDTH = 342, EXPR = 343, COND_TEXT = 344, BEFORE = 345;
constexpr int32_t AUTO = 346, AUTO_LABEL = 9346, ALWAYS = 351, CONDITIONAL = 352;

// Both radio groups list their members in the order the tests rely on: an operation that is given
// only NUMERIC or only ALWAYS is still expected to act on the group's other button.
cbfw::File computeFile() {
  cbfw::File f;
  auto& d = f.proc(P).dialog(opsfx::MAIN);
  d.edit(NAME, 9);
  d.edit(LABEL, 41);
  d.radioGroup({NUMERIC, STRING});
  d.stringList(LIST);
  d.staticText(TYPE_FIELD, 16);
  d.edit(WIDTH, 4);
  d.edit(EXPR, 256);
  d.staticText(COND_TEXT, 256);
  d.edit(BEFORE, 9);
  d.check(AUTO);
  d.edit(AUTO_LABEL, 121);
  d.radioGroup({ALWAYS, CONDITIONAL});
  return f;
}

// Type 1 makes a numeric variable and 2 a string. A name too long for the descriptor is cut, while
// the label is kept as a bare pointer, so pass a literal or text that outlives the descriptor;
// null means no label.
VarDescriptor variable(const char* name, uint8_t type, const char* label) {
  VarDescriptor v;
  std::snprintf(v.name, sizeof v.name, "%s", name);
  v.type = type;
  v.label = label;
  return v;
}

// Positions matter, since operations read their parameters by place. Places not given stay 0,
// which the tests use for "no such control". The array holds five values, so a list must not be
// longer.
OpWords params(std::initializer_list<int32_t> p) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : p) a[i++] = v;
  return OpWords::fromParams(a);
}

class OverwriteTest : public OpsTest {
 protected:
  // The variables are added last, after the base fixture has set up and the dialog is open. Tests
  // that loop over cases call TearDown and SetUp themselves, so whatever a case needs beyond AGE
  // and CITY has to be registered again after each SetUp.
  void SetUp() override {
    OpsTest::SetUp();
    load(computeFile());
    openMain();
    W::addVariable(variable("AGE", 1, "Age in years"));
    W::addVariable(variable("CITY", 2, nullptr));
  }
  // Types into the edit's window, unlike an assignment to cur(NAME).text.s, which sets the stored
  // value directly.
  void name(const std::string& n) { SET_TITLE(ctl(NAME), n.c_str()); }
  // Message numbers in order of appearance, gathered since the world was set up and not since the
  // last call.
  std::vector<int16_t> questions() {
    std::vector<int16_t> out;
    for (const auto& m : W::messages())
      if (m.ordinal == 34) out.push_back(m.number);
    return out;
  }
  // A reference, so that a test can also put the flag back to 0 between cases.
  int16_t& stop() { return _PROCEDUREVECTOR[P].stop; }
};

}  // namespace

// Answers 1 and 6 accept the overwrite and 7 refuses it. CITY shows what the third parameter does:
// with 1 a string target stops the dialog with 3350 although the answer is 1, with 0 it gets the
// ordinary question 3342 and is accepted.
TEST_F(OverwriteTest, ExistingTargetsAreConfirmed) {
  struct Case {
    const char* name;
    int32_t numericOnly;
    int16_t answer;
    std::vector<int16_t> asked;
    int16_t stopped;
    bool typesDisabled;
  };
  const std::vector<Case> cases = {
      {"NEWVAR", 1, 0, {}, 0, false},
      {"AGE", 1, 1, {3342}, 0, true},
      {"AGE", 1, 6, {3342}, 0, true},
      {"AGE", 1, 7, {3342}, 1, false},  // refused: the dialog stays open and changes nothing
      {"CITY", 1, 1, {3350}, 1, false},  // a string variable cannot take a numeric result
      {"CITY", 0, 1, {3342}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " answer " + std::to_string(c.answer));
    name(c.name);
    W::defaultAnswer(c.answer);
    _VERIFYCOMPUTEOVERWRITE(params({NAME, 0, c.numericOnly, 0, NUMERIC}), P);
    EXPECT_EQ(questions(), c.asked);
    EXPECT_EQ(stop(), c.stopped);
    EXPECT_EQ(cur(NUMERIC).enabled == 0, c.typesDisabled);
    EXPECT_EQ(cur(STRING).enabled == 0, c.typesDisabled);
    // Questions pile up and buttons stay disabled within one world: without a new one, the second
    // AGE case would find 3342 twice. SetUp has to follow, because the framework runs its own
    // TearDown after the last case.
    TearDown();
    SetUp();
  }
}

TEST_F(OverwriteTest, RepeatedLabelIsKeptFromTheVariable) {
  W::defaultAnswer(1);
  name("AGE");
  cur(LABEL).text.s = "Age";
  _VERIFYCOMPUTEOVERWRITE(params({NAME, 0, 0, LABEL, 0}), P);
  EXPECT_NE(cur(LABEL).enabled, 0) << "a different label is the user's own";
  cur(LABEL).text.s = "Age in years";
  _VERIFYCOMPUTEOVERWRITE(params({NAME, 0, 0, LABEL, 0}), P);
  EXPECT_EQ(cur(LABEL).enabled, 0);
  EXPECT_NE(cur(NUMERIC).enabled, 0) << "no type buttons named";
  EXPECT_EQ(stop(), 0);
}

// Three texts are asked for from number 700 on. 701 is left undefined on purpose: it yields an
// empty item and the single alert 1078, and the earlier item OLD is gone.
TEST_F(OverwriteTest, FunctionListAndListedTargets) {
  W::resourceString(700, "ABS(?)");
  W::resourceString(702, "LG10(?)");
  SLIST_ADD(cur(LIST).list.get(), 0, "OLD", 0);
  _FILLFUNCTIONLISTBOX(params({LIST, 700, 0, 3}), P);
  EXPECT_EQ(texts(cur(LIST).list.get()), (std::vector<std::string>{"ABS(?)", "", "LG10(?)"}))
      << "a missing text is still an item";
  EXPECT_EQ(cur(LIST).value, 3);
  EXPECT_EQ(WIN_LIST_COUNT_ALL(ctl(LIST)), 3);
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 1078);
  // The typed name names a listed item: the type buttons are held back.
  cur(NAME).text.s = "LG1";
  // "LG1" is only the beginning of an item, so it must not count as listed; the whole text
  // "LG10(?)" does.
  _SETVARTYPERB(params({NAME, LIST, NUMERIC, STRING}), P);
  EXPECT_NE(cur(NUMERIC).enabled, 0);
  cur(NAME).text.s = "LG10(?)";
  _SETVARTYPERB(params({NAME, LIST, NUMERIC, STRING}), P);
  EXPECT_EQ(cur(NUMERIC).enabled, 0);
  EXPECT_EQ(cur(STRING).enabled, 0);
}

TEST_F(OverwriteTest, TheTargetsTypeIsShownAndAnExistingOneIsKept) {
  W::resourceString(3321, "Numeric");
  W::resourceString(3322, "String");
  W::resourceString(3347, "n/a");
  W::addVariable(variable("NAME", 2, nullptr));
  SET_TITLE(ctl(NAME), "AGE");
  _SETVARTYPEFIELD(params({NAME, TYPE_FIELD, NUMERIC}), P);
  EXPECT_EQ(cur(NAME).text.s, "AGE") << "the window's text is the name's value";
  EXPECT_EQ(cur(TYPE_FIELD).text.s, "Numeric");
  EXPECT_EQ(W::text(ctl(TYPE_FIELD)), "Numeric");

  // A new name takes its type from the checked button. An existing variable imposes its own type
  // and moves the check: AGE starts with STRING checked and ends with NUMERIC.
  struct Case {
    const char* name;
    int32_t checked;                 // type radio button set beforehand
    const char* field;               // the type field afterwards
    int32_t checkedAfter;
    bool typesEnabled, widthEnabled;
    const char* widthShown;
    const char* widthValue;
  } cases[] = {
      {"NEWVAR", NUMERIC, "Numeric", NUMERIC, true, false, "", ""},
      {"NEWVAR", STRING, "String", STRING, true, true, "", ""},
      {"AGE", STRING, "Numeric", NUMERIC, false, false, "n/a", ""},
      {"NAME", NUMERIC, "String", STRING, false, false, "8", "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.checked == NUMERIC ? " numeric" : " string"));
    TearDown();
    SetUp();
    W::resourceString(3321, "Numeric");
    W::resourceString(3322, "String");
    W::resourceString(3347, "n/a");
    W::addVariable(variable("NAME", 2, nullptr));
    _CHECKRADIO(params({c.checked}), P);
    // Starting with the width and NUMERIC disabled proves that the operation enables them itself
    // where a case expects it.
    _DISABLECTL(params({WIDTH}), P);
    _DISABLECTL(params({NUMERIC}), P);
    name(c.name);
    // The field is checked before the next operation runs, so its text is the result of this call
    // alone.
    _SETVARTYPEFIELD(params({NAME, TYPE_FIELD, NUMERIC}), P);
    EXPECT_EQ(cur(TYPE_FIELD).text.s, c.field);
    _ENABLEXFORMTYPERADIOBUTTONS(params({NAME, NUMERIC, STRING, WIDTH}), P);
    EXPECT_NE(cur(c.checkedAfter).value, 0);
    EXPECT_EQ(cur(NUMERIC).enabled != 0, c.typesEnabled);
    EXPECT_EQ(cur(STRING).enabled != 0, c.typesEnabled);
    EXPECT_EQ(cur(WIDTH).enabled != 0, c.widthEnabled);
    // Window and value are compared separately because they may differ: for AGE the window shows
    // "n/a" while the value stays empty.
    EXPECT_EQ(W::text(ctl(WIDTH)), c.widthShown);
    EXPECT_EQ(cur(WIDTH).text.s, c.widthValue);
  }
  // a width edit is not needed
  name("AGE");
  _ENABLEXFORMTYPERADIOBUTTONS(params({NAME, NUMERIC, STRING, 0}), P);
  EXPECT_EQ(cur(NUMERIC).enabled, 0);
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(OverwriteTest, TheAutomaticLabelNamesConditionTargetAndExpression) {
  W::resourceString(3343, "(auto)");
  W::resourceString(3344, "IF ");
  W::resourceString(3345, "COMPUTE");
  const std::string x100(100, 'x'), y200(200, 'y');
  // The expected cuts count from 106 bytes. "COMPUTE total = " takes 16, which leaves 90 for the
  // expression. A condition is measured against the 3 bytes of "IF ", so 103 of its 107 characters
  // remain. With a condition of 100, "IF (", the text and ") " fill 106 exactly, and the target
  // gives way to the dots.
  struct Case {
    const char* name;
    bool automatic, conditional;
    std::string condition, expression;
    std::string label;
  } cases[] = {
      {"no automatic label", false, false, "", "a + b", ""},
      {"plain", true, false, "", "a + b", "COMPUTE total = a + b (auto)"},
      {"with its condition", true, true, "age > 30", "a + b", "IF (age > 30) total = a + b (auto)"},
      {"a long expression is cut", true, false, "", y200,
       "COMPUTE total = " + std::string(106 - 16, 'y') + "... (auto)"},
      {"a long condition ends the label", true, true, x100 + "xxxxxxx", "a + b",
       "IF (" + std::string(106 - 3, 'x') + "... (auto)"},
      {"the target measured after the condition", true, true, x100, "a + b", "IF (" + x100 + ") ... (auto)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A leftover text shows that the label is really rewritten, and emptied when the automatic
    // label is off.
    cur(AUTO_LABEL).text.s = "old";
    cur(AUTO).value = c.automatic ? 1 : 0;
    _CHECKRADIO(params({c.conditional ? CONDITIONAL : ALWAYS}), P);
    cur(COND_TEXT).text.s = c.condition;
    cur(NAME).text.s = "total";
    cur(EXPR).text.s = c.expression;
    _BUILDCOMPUTEAUTOLABEL(params({AUTO_LABEL, EXPR, NAME, ALWAYS, COND_TEXT}), P);
    EXPECT_EQ(cur(AUTO_LABEL).text.s, c.label);
  }
  EXPECT_TRUE(W::alerts().empty());
  // the cut falls inside a double-byte character, which goes whole
  W::leadBytes({0x81});
  // The leading "a" puts the pairs out of step with the cut: of the 90 bytes left, 89 remain for
  // pairs, so the 45th would be split and 44 pairs, 88 bytes, are kept. Without it 45 whole pairs
  // would fit and nothing would be tested.
  std::string pairs;
  for (int i = 0; i < 60; ++i) pairs += "\x81\x40";
  // The last case left CONDITIONAL checked.
  _CHECKRADIO(params({ALWAYS}), P);
  cur(EXPR).text.s = "a" + pairs;
  _BUILDCOMPUTEAUTOLABEL(params({AUTO_LABEL, EXPR, NAME, ALWAYS, COND_TEXT}), P);
  EXPECT_EQ(cur(AUTO_LABEL).text.s, "COMPUTE total = a" + pairs.substr(0, 88) + "... (auto)");
}

TEST_F(OverwriteTest, ANewNameFollowsTheRulesAndIsNotTakenYet) {
  W::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.$#@");
  W::resourceString(4651, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$#@ ");
  W::resourceString(4652, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$#@ ");
  // items: a name in columns 2 to 9, and the rest of the line
  fill(cur(LIST), {"  AGE     numeric", "  Income  numeric", "  x", ""});
  // The last column is exclusive: 2 and 10 cover indexes 2 to 9, and "numeric" starts at 10. A
  // last column of 0 ends the name at its first blank.
  struct Case {
    const char* typed;
    int16_t first, last;
    const char* before;   // the name before editing
    int16_t alert;        // 0: the name passes
  } cases[] = {
      {"newvar", 2, 10, "", 0},
      {"1abc", 2, 10, "", 2010},
      {"abc-d", 2, 10, "", 2008},
      {"WITH", 2, 10, "", 2009},
      {"age", 2, 10, "", 2012},    // taken, whatever the case
      {"INCOME", 2, 0, "", 2012},  // up to the first blank
      {"X", 2, 10, "", 2012},      // an item shorter than its columns
      {"INCOME", 2, 10, "income", 0},  // its own name again
      {"AGE", 40, 50, "", 0},      // columns past every item name nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    stop() = 0;
    SET_TITLE(ctl(NAME), c.typed);
    // The cases share one world, so alerts are judged by growth and the stop flag is cleared by
    // hand.
    const size_t alerts = W::alerts().size();
    // The earlier name is read from the kept values, not the current ones; it lets "INCOME" pass
    // although the list holds "Income".
    _PROCEDUREVECTOR[P].kept->rec[size_t(vi(BEFORE))].text.s = c.before;
    _VALIDATEEDITVARNAME(params({NAME, LIST, c.first, c.last, BEFORE}), P);
    if (c.alert == 0) {
      EXPECT_EQ(W::alerts().size(), alerts);
      EXPECT_EQ(stop(), 0);
    } else {
      // Must be an assertion that ends the test, since back() on an empty list is undefined.
      ASSERT_EQ(W::alerts().size(), alerts + 1);
      EXPECT_EQ(W::alerts().back().number, c.alert);
      EXPECT_EQ(stop(), 1);
      EXPECT_EQ(_PROCEDUREVECTOR[P].pendingEdit, -NAME) << "the name edit takes the focus";
    }
  }
  // an inactive name edit is not checked
  SET_TITLE(ctl(NAME), "1abc");
  stop() = 0;
  _DISABLECTL(params({NAME}), P);
  // The same "1abc" raised 2010 while the edit was enabled.
  _VALIDATEEDITVARNAME(params({NAME, 0, 0, 0, 0}), P);
  EXPECT_EQ(stop(), 0);
}
