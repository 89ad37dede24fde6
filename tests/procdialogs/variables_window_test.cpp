// The variables window: its list of the active file's variables, the
// details of the one selected, refills after dictionary changes, and its
// buttons.
#include <cstring>
#include <string>
#include <vector>

#include "../engine/fixture.h"
#include "platform/quorde.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/procdialogs.h"

namespace pt = plat::testing;

namespace {

using Lines = std::vector<std::string>;

// Copies at most one byte less than the name field holds, so the last byte is never written. Tests
// pass only the fields they care about and change the rest on the returned descriptor.
VarDescriptor var(const std::string& name, uint8_t type = 1, uint8_t width = 8) {
  VarDescriptor d;
  std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
  d.type = type;
  d.width = width;
  // Type 1 keeps the descriptor's default format, which the details show as F8.2. Other types get
  // format 1 with their own width, so type 2 with width 8 shows as A8.
  if (type != 1) d.fmtType = 1, d.fmtWidth = width, d.fmtDecimals = 0;
  return d;
}

class VariablesWindowTest : public LibraryTest {
 protected:
  WINDOW win = 0;

  void SetUp() override {
    LibraryTest::SetUp();
    // List 100 has extended selection, so none, one or several lines can be selected in it, while
    // list 170 only shows the details. The template's number is also the help number expected from
    // the Help button.
    pt::dialogTemplate(13006, {{100, CtlClass::ListBox, "", LBS_EXTENDEDSEL},
                               {170, CtlClass::ListBox, ""},
                               {190, CtlClass::Button, "Go to"},
                               {200, CtlClass::Button, "Paste"},
                               {2, CtlClass::Button, "Close"},
                               {900, CtlClass::Button, "Help"}});
    // These texts begin the detail lines, and their trailing blanks reappear in the expected
    // lines, as in "Label: " for a variable without a label.
    const std::pair<int32_t, const char*> res[] = {
        {1125, "Label: "}, {1126, "Format: "}, {1127, "Missing: "}, {1128, "No missing values"},
        {1129, "Value labels:"}};
    for (const auto& [n, t] : res) pt::resourceString(n, t);
  }

  // The order matters: the variables must exist before the dictionary is built, and the dictionary
  // before the window fills its list from it. A failed ASSERT leaves only this helper, not the
  // test that called it.
  void openWith(const std::vector<VarDescriptor>& vars) {
    for (const VarDescriptor& d : vars) pt::addVariable(d);
    ASSERT_EQ(startWith(allPresent()), 1);
    _BUILDDLGDICT();
    ASSERT_EQ(_BSTATSDIALOG(10101), 1);
    win = _GETVARSWINDOW();
    ASSERT_NE(win, 0);
  }
  WINDOW ctl(int32_t id) { return GET_CTL_WINDOW(win, id); }
  Lines lines(int32_t id) { return pt::listLines(ctl(id)); }
  Lines details() { return lines(170); }
};

}  // namespace

TEST_F(VariablesWindowTest, EveryVariableWithItsTypeMark) {
  VarDescriptor longText = var("NOTES", 3, 200);
  openWith({var("ZED"), var("ABC", 2, 8), longText, var("LONGNAME")});
  // Lines are sorted by name, not by the order of adding. Each is the name padded to nine
  // characters and then one mark: $ for type 2, & for type 3 and a blank for type 1.
  EXPECT_EQ(lines(100), (Lines{"ABC      $", "LONGNAME  ", "NOTES    &", "ZED       "}));
  EXPECT_EQ(pt::listSelection(ctl(100)), std::vector<int32_t>{0});
  EXPECT_EQ(details()[0], "ABC");  // the details of the first one
}

TEST_F(VariablesWindowTest, TheDetailsOfTheSelectedVariable) {
  VarDescriptor income = var("INCOME");
  income.fmtType = 5, income.fmtWidth = 8, income.fmtDecimals = 2;
  income.missingCount = 3;
  income.missing[0] = 1, income.missing[1] = 2, income.missing[2] = 9;
  VarDescriptor age = var("AGE");
  age.fmtDecimals = 0;
  // A count of -3 means a range and one single value: the first two values are its ends and the
  // third stands alone, giving "90 - 99, -1".
  age.missingCount = -3;
  age.missing[0] = 90, age.missing[1] = 99, age.missing[2] = -1;
  VarDescriptor city = var("CITY", 2, 8);
  city.missingCount = 2;
  // A text missing value fills the eight bytes of a numeric slot without a terminator, so its
  // trailing blanks also appear between the quotes.
  std::memcpy(&city.missing[0], "XX      ", 8);
  std::memcpy(&city.missing[1], "NA      ", 8);
  VarDescriptor odd = var("ODD");
  odd.fmtType = 45;         // past the format table
  odd.missingCount = 5;     // more values than are stored: three shown
  odd.missing[0] = 1, odd.missing[1] = 2, odd.missing[2] = 9;
  odd.fmtDecimals = 0;
  VarDescriptor neg = var("NEG");
  neg.missingCount = -1;    // not a form that stores values
  pt::addVariable(income, "Yearly income", {{1, "low"}, {2, "high"}});
  openWith({age, city, neg, odd});

  struct Case {
    int32_t line;
    Lines expected;
  };
  // Missing values and value labels use the variable's own decimals, so 1 is "1.00" for INCOME but
  // "1" for ODD. With zero decimals the format has no decimal part: F8, not F8.0.
  const Case cases[] = {
      {0, {"AGE", "Label: ", "Format: F8", "Missing: 90 - 99, -1", " ", "Value labels:"}},
      {1, {"CITY", "Label: ", "Format: A8", "Missing: 'XX      ', 'NA      '", " ", "Value labels:"}},
      {2, {"INCOME", "Label: Yearly income", "Format: F8.2", "Missing: 1.00, 2.00, 9.00", " ", "Value labels:",
           "1.00  low", "2.00  high"}},
      {3, {"NEG", "Label: ", "Format: F8.2", "Missing: ", " ", "Value labels:"}},
      {4, {"ODD", "Label: ", "Format:  8", "Missing: 1, 2, 9", " ", "Value labels:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    pt::selectLines(win, 100, {c.line});
    EXPECT_EQ(details(), c.expected);
  }
  // Checked after all five selections, so a block or handle kept by just one of them would still
  // be counted here.
  EXPECT_EQ(pt::liveValueLabelBlocks(), 0);
  EXPECT_EQ(pt::openDataEditorHandles(), 0);
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);  // every missing-values text freed
  EXPECT_TRUE(pt::alerts().empty());
}

TEST_F(VariablesWindowTest, TheButtonsFollowTheSelection) {
  openWith({var("A"), var("B"), var("C")});
  struct Case {
    std::vector<int32_t> sel;
    bool go, paste, details;
  };
  // Go to and the details need exactly one selected line, Paste at least one. The cases run in one
  // window, so the later ones also check that buttons are disabled and details cleared again.
  for (const Case& c : {Case{{1}, true, true, true}, Case{{0, 2}, false, true, false}, Case{{}, false, false, false}}) {
    SCOPED_TRACE(c.sel.size());
    pt::selectLines(win, 100, c.sel);
    EXPECT_EQ(pt::enabled(ctl(190)), c.go);
    EXPECT_EQ(pt::enabled(ctl(200)), c.paste);
    EXPECT_EQ(!details().empty(), c.details);
  }
  // a double click and the paste button show the note and change nothing
  pt::selectLines(win, 100, {1});
  const Lines before = details();
  pt::doubleClick(win, 100, 1);
  pt::click(win, 200);
  ASSERT_EQ(pt::notes().size(), 2u);
  EXPECT_EQ(pt::notes()[0].number, 6607);
  EXPECT_EQ(pt::notes()[1].number, 6607);
  EXPECT_EQ(details(), before);
}

TEST_F(VariablesWindowTest, FocusRefillsOnlyAfterTheDictionaryChanged) {
  openWith({var("A"), var("C")});
  pt::selectLines(win, 100, {1});
  pt::activate(win);
  EXPECT_EQ(pt::listSelection(ctl(100)), std::vector<int32_t>{1});  // unchanged: kept as it was
  pt::addVariable(var("B"));
  _ADDTODLGDICT(3, 1);
  pt::activate(win);
  // B was added last but takes its place by name, and the refill moves the selection back to the
  // first line.
  EXPECT_EQ(lines(100), (Lines{"A         ", "B         ", "C         "}));
  EXPECT_EQ(pt::listSelection(ctl(100)), std::vector<int32_t>{0});
  // a new file: the rebuild resets both counters, the stamp tells
  pt::clearVariables();
  pt::addVariable(var("NEW"));
  _BUILDDLGDICT();
  pt::activate(win);
  EXPECT_EQ(lines(100), (Lines{"NEW       "}));
}

TEST_F(VariablesWindowTest, GoingToAVariableAndClosing) {
  openWith({var("A"), var("B")});
  pt::selectLines(win, 100, {1});
  pt::click(win, 190);  // no host windows: nothing
  EXPECT_TRUE(pt::requests().empty());
  pt::hostWindow(9, true);
  pt::hostWindow(4, true);
  pt::click(win, 190);
  ASSERT_EQ(pt::requests().size(), 1u);
  EXPECT_EQ(pt::requests()[0].ordinal, 52);
  EXPECT_EQ(pt::requests()[0].request, 43);
  // The request carries the bare name of the selected variable, one byte here, with neither
  // padding nor a terminator.
  EXPECT_EQ(pt::requests()[0].block, (std::vector<uint8_t>{'B'}));
  pt::click(win, 900);
  EXPECT_EQ(pt::helpShown(), std::vector<int32_t>{13006});

  // closing from the library: forgotten at once, closed when the command arrives
  _CLOSEVARSWIN();
  EXPECT_EQ(_GETVARSWINDOW(), 0);
  EXPECT_TRUE(pt::windowAlive(win));
  ASSERT_EQ(_BSTATSDIALOG(10101), 1);  // a new window, not the closing one
  const WINDOW second = _GETVARSWINDOW();
  EXPECT_NE(second, win);
  // Delivers the close command still waiting for the first window; until then both windows exist
  // side by side.
  pt::pump();
  EXPECT_FALSE(pt::windowAlive(win));
  EXPECT_EQ(_GETVARSWINDOW(), second);  // the old window's end leaves the new one
  pt::click(second, 2);
  EXPECT_EQ(_GETVARSWINDOW(), 0);
}

TEST_F(VariablesWindowTest, RefusedLinesAndUnknownVariables) {
  for (const char* n : {"A", "B", "C"}) pt::addVariable(var(n));
  ASSERT_EQ(startWith(allPresent()), 1);
  _BUILDDLGDICT();
  ASSERT_EQ(_BSTATSDIALOG(10101), 1);
  win = _GETVARSWINDOW();
  // The limits are set on the open window, so the lists must be filled again to meet them: three
  // variables for two places, and more detail lines than the three allowed.
  pt::listCapacity(ctl(100), 2);
  pt::listCapacity(ctl(170), 3);
  _VINITVARSWIN();
  EXPECT_EQ(lines(100).size(), 2u);
  EXPECT_EQ(details().size(), 3u);
  ASSERT_EQ(pt::notes().size(), 2u);  // once for each list's filling
  EXPECT_EQ(pt::notes()[0].number, 5078);
  // a variable the engine link no longer knows shows no details
  pt::clearVariables();
  pt::selectLines(win, 100, {1});
  EXPECT_TRUE(details().empty());
}
