// What the compute dialogs put into their expression edit: a function's
// template with the selection for its "?", and parentheses.
#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "platform/testing/user.h"
#include "quordlg/compute_actions.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

// Runs the two insertion actions against a real open dialog and checks the edit's text, its
// selection and the host's beeps, notes and alerts. The fixture registers the strings, starts a
// one-procedure file and opens its main dialog; each test then types and selects text, calls an
// action directly with packed parameter words, and reads the window back. Function templates and
// the parenthesis pair are addressed by a base number plus an offset, so their numbers must stay
// consecutive.
constexpr int32_t P = 50, MAIN = 150, OK = 1, CANCEL = 2, EXPR = 322, FUNCTIONS = 330;
constexpr int32_t TEMPLATES = 700, PARENS = 900, OPEN = 901;

// The expression edit holds 23 characters and its NUL.
cbfw::File templatesFile() {
  cbfw::File f;
  cbfw::Proc& p = f.proc(P);
  cbfw::Dialog& d = p.dialog(MAIN);
  d.push(OK);
  d.push(CANCEL);
  d.edit(EXPR, 24);
  d.stringList(FUNCTIONS);
  // The 4 matches the strings SetUp registers, TEMPLATES to TEMPLATES + 3; the tests pick list
  // entries by the same offsets.
  d.push(9000 + MAIN).on(0, {cbfw::opParams(25, {FUNCTIONS, TEMPLATES, 0, 4, 0})});
  return f;
}

OpWords params(std::initializer_list<int32_t> p) {
  // Words not given stay 0, and at most five values fit: {EXPR, PARENS, OPEN} becomes 322, 900,
  // 901, 0, 0.
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : p) a[i++] = v;
  return OpWords::fromParams(a);
}

class ExpressionTemplatesTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    pt::resourceString(TEMPLATES, "ABS(?)");
    pt::resourceString(TEMPLATES + 1, "MAX(?,?)");
    pt::resourceString(TEMPLATES + 2, "SUBSTR(?,?,?)");
    pt::resourceString(TEMPLATES + 3, "PI");
    pt::resourceString(PARENS, "()");
    pt::resourceString(OPEN, "(");
    // The actions are given only OPEN, so the closing text must sit right after it.
    pt::resourceString(OPEN + 1, ")");
    start(templatesFile());
    win_ = open(MAIN);
    ASSERT_NE(win_, 0);
  }
  // The edit holds the text with [start, end) selected.
  void edit(const std::string& text, int32_t start, int32_t end) {
    pu::type(win_, EXPR, text);
    // Selecting comes after typing because the offsets count in the new text.
    WIN_SELECT_ITEM_TEXT(ctl(win_, EXPR), start, end);
  }
  std::string shown() { return pt::text(ctl(win_, EXPR)); }
  pt::Selection selection() { return pt::editSelection(ctl(win_, EXPR)); }
  // The action gets the base number: list entry 1 leads to TEMPLATES + 1, "MAX(?,?)".
  void insertFunction() { _INSERTFUNCTIONINEDIT(params({EXPR, FUNCTIONS, TEMPLATES}), P); }
  WINDOW win_ = 0;
};

}  // namespace

TEST_F(ExpressionTemplatesTest, AFunctionTakesTheSelectionForItsFirstArgument) {
  struct Case {
    const char* name;
    int32_t function;
    std::string text;
    int32_t start, end;
    std::string after;
    // Equal values mean a bare caret.
    int32_t selStart, selEnd;
  } cases[] = {
      {"selection into the one argument, caret at the end", 0, "x + y", 4, 5, "x + ABS(y)", 10, 10},
      {"two arguments: the second one is selected", 1, "x + y", 4, 5, "x + MAX(y,?)", 10, 11},
      {"nothing selected: the first argument is selected", 1, "x + ", 4, 4, "x + MAX(?,?)", 8, 9},
      {"a template without arguments", 3, "2 * ", 4, 4, "2 * PI", 6, 6},
      {"the \"?\" looked for from the insertion on", 0, "? + y", 4, 5, "? + ABS(y)", 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a freshly opened dialog; the pair stays balanced with the framework's own
    // SetUp before and TearDown after the body.
    TearDown();
    SetUp();
    pu::select(win_, FUNCTIONS, {c.function});
    edit(c.text, c.start, c.end);
    insertFunction();
    EXPECT_EQ(shown(), c.after);
    EXPECT_EQ(value(EXPR)->text.s, c.after) << "the edit's value follows its window";
    // In the second case "x + MAX(" fills offsets 0 to 7, "y" is at 8 and the comma at 9, so the
    // remaining "?" is selected as 10 to 11.
    EXPECT_EQ(selection().start, c.selStart);
    EXPECT_EQ(selection().end, c.selEnd);
  }
}

TEST_F(ExpressionTemplatesTest, AFunctionThatCannotBePutInChangesNothing) {
  edit("x + y", 4, 5);
  insertFunction();
  EXPECT_EQ(shown(), "x + y") << "no function selected";
  pu::select(win_, FUNCTIONS, {0, 1});
  insertFunction();
  EXPECT_EQ(shown(), "x + y");
  ASSERT_FALSE(pt::notes().empty());
  EXPECT_EQ(pt::notes().back().number, 1120) << "several functions selected";
  // 13 template characters beside the 10 the edit holds do not fit in 23
  pu::select(win_, FUNCTIONS, {2});
  edit("abc + defgh", 6, 11);
  // Only the difference is checked, so earlier beeps do not matter.
  const int beeps = pt::beeps();
  insertFunction();
  EXPECT_EQ(pt::beeps(), beeps + 1);
  EXPECT_EQ(shown(), "abc + defgh");
}

TEST_F(ExpressionTemplatesTest, ParenthesesGoAroundTheSelectionOrTakeTheCaret) {
  edit("a + b * c", 0, 5);
  _INSERTPARENSINEDIT(params({EXPR, PARENS, OPEN}), P);
  EXPECT_EQ(shown(), "(a + b) * c");
  edit("2 * ", 4, 4);
  _INSERTPARENSINEDIT(params({EXPR, PARENS, OPEN}), P);
  EXPECT_EQ(shown(), "2 * ()");
  // The pair goes in at offset 4, and the caret moves one past the "(".
  EXPECT_EQ(selection().start, 5) << "the caret between the parentheses";
  EXPECT_EQ(selection().end, 5);
  // a text the host lacks: nothing is put in
  _INSERTPARENSINEDIT(params({EXPR, 999, OPEN}), P);
  EXPECT_EQ(shown(), "2 * ()");
  EXPECT_EQ(alertNumbers().back(), 1078);
}
