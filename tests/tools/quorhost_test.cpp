// The host program as its users meet it: the built-in sample's transcript,
// scripts that are refused before anything runs, acts that cannot be carried
// out, and the files and options it reads.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorhost_runner.h"

namespace {

namespace fs = std::filesystem;

struct Outcome : hostfx::Outcome {
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream s(out);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
  }
};

class QuorhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorhost-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string file(const std::string& name, const std::string& contents) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }


  // Runs quorhost with the arguments, the text on standard input and, when
  // sampleDir is given, QUORHOST_SAMPLE_DIR set to it.
  // Further environment variables are set as given in env.
  Outcome run(const std::vector<std::string>& args, const std::string& input = "", const std::string& sampleDir = "",
              const std::vector<std::pair<std::string, std::string>>& env = {}) {
    hostfx::HostRun host{args, file("stdin.txt", input), std::nullopt, env};
    if (!sampleDir.empty()) host.sampleDir = sampleDir;
    return Outcome{hostfx::runHost(dir_, host)};
  }

  Outcome script(const std::string& text, std::vector<std::string> args = {}) {
    args.push_back("-");
    return run(args, text);
  }

  std::string dir_;
};

// The built-in sample runs the main road end to end: a fixed command, then
// two dialogs opened from the menu, filled in by the user and accepted, each
// submitting its command text (quoted where the user's text needs it), with
// the EXECUTE line and the data editor where the package's setting asks;
// then three pickers whose variables the user moves with the arrow buttons
// (one back again, one kept out by the target's type), each command naming
// the variables moved; then a recode into new variables, whose pairs are
// named and labelled and whose old-to-new values come from the value
// controls, with the variable labels as a command of their own; last a
// report whose sub-dialogs set a break's summary and a column's labels
// and refuse a page layout once, and a report in columns with a total
// column of two others, each command text made by the report's own
// generators.
TEST_F(QuorhostTest, SampleScriptRunsTheMainRoad) {
  Outcome r = run({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.lines(), (std::vector<std::string>{
                           "init 1",
                           "submit \"DISPLAY DICTIONARY.\"",
                           "front output",
                           "menu 194 1",
                           "open 105",
                           "menu 105 1",
                           "submit \"TITLE\\n  \\\"Quarterly 'sales' report\\\".\\n\"",
                           "close 105",
                           "open 110",
                           "menu 110 1",
                           "show 102 enabled=1 text=\"income + hours\"",
                           "submit \"COMPUTE\\n  total = income + hours.\\n\"",
                           "submit \"\\nEXECUTE .\"",
                           "front dataeditor",
                           "close 110",
                           "open 120",
                           "menu 120 1",
                           "show 103 enabled=1 value=2",
                           "show 101 enabled=1 items=[\"city\",\"comment\",\"gender\",\"hours\",\"id\",\"income\","
                           "\"jobsat\",\"marital\",\"region\",\"wgt\"] selected=[2]",
                           "show 102 enabled=1 items=[\"age\",\"educ\"] selected=[]",
                           "submit \"FREQUENCIES\\n  VARIABLES=age educ .\\n\"",
                           "front output",
                           "close 120",
                           "open 121",
                           "menu 121 1",
                           "show 103 enabled=0 value=1",
                           "show 101 enabled=1 items=[\"city\",\"comment\",\"gender\",\"hours\",\"id\",\"jobsat\","
                           "\"marital\",\"region\",\"wgt\"] selected=[]",
                           "show 102 enabled=1 items=[\"age\",\"educ\",\"income\"] selected=[0,1,2]",
                           "submit \"DESCRIPTIVES\\n  VARIABLES=age educ income \\n  /STATISTICS MEAN STDDEV MIN MAX.\\n\"",
                           "front output",
                           "close 121",
                           "open 123",
                           "menu 123 1",
                           "submit \"CROSSTABS\\n  /TABLES=gender BY region \\n  /CELLS COUNT.\\n\"",
                           "front output",
                           "close 123",
                           "open 203",
                           "menu 203 1",
                           "show 102 enabled=1 items=[\"age = agegrp\",\"educ = edgrp\"] selected=[1]",
                           "open 1303",
                           "show 330 enabled=1 items=[\"LOWEST THRU 30 = 1\",\"31 THRU HIGHEST = 2\",\"ELSE = SYSMIS\"] "
                           "selected=[2]",
                           "close 1303",
                           "submit \"RECODE\\n  age educ (LOWEST THRU 30 = 1) (31 THRU HIGHEST = 2) (ELSE = SYSMIS) INTO "
                           "agegrp edgrp .\\nVARIABLE LABELS agegrp 'Age group'.\\n\"",
                           "submit \"\\nEXECUTE .\"",
                           "front dataeditor",
                           "close 203",
                           "open 278",
                           "menu 278 1",
                           "open 1435",
                           "close 1435",
                           "open 1430",
                           "close 1430",
                           "open 1460",
                           "note 5047",  // the last column 1 is not after the first
                           "close 1460",
                           "submit \"REPORT  \\n FORMAT=(1,60) \\n   /VARIABLES  \\n age  VALUES  RIGHT  (OFFSET(0)) (8)  "
                           "\\n income  LABELS  RIGHT  (OFFSET(0))(9)  \\n /BREAK=   region  LABELS  LEFT  (OFFSET(0)) (9)  "
                           "\\n /SUMMARY= MEAN( age) SKIP(0) MEAN( income )   'Mean' .\\n\"",
                           "front output",
                           "close 278",
                           "open 279",
                           "menu 279 1",
                           "show 120 enabled=1 items=[\"age\",\"income\",\"Total\"] selected=[2]",
                           "open 1510",
                           "close 1510",
                           "open 1470",
                           "close 1470",
                           "submit \"REPORT  \\n FORMAT=(1,43) \\n /VARIABLES \\n age  'Age in years'  'Sum'  RIGHT  (DEFAULT) (8) "
                           "\\n income  'Household income'  'N'  RIGHT  (DEFAULT) (10)  \\n DUM1 (DUMMY)  'Total'  RIGHT  "
                           "(DEFAULT) (10)  \\n /BREAK= region LABELS  LEFT (DEFAULT) (NOBREAK)(9) \\n /SUMMARY=   SUM(age)   "
                           "SKIPLAST   VALIDN(income)  MEAN( SUM(age)  VALIDN(income) )  (DUM1(F)(2)).\\n\"",
                           "front output",
                           "close 279",
                       }))
      << r.out;
}

// The sample's recode into new variables, beyond the main road: a new name
// another pair has (in any letter case) is refused, an existing variable's
// name is accepted after a message, a pair moved back takes its label item
// with it; in the values sub-dialog a range whose ends are the wrong way
// round is refused and keeps its typing, an item parsed back into the
// controls is changed in place, and a second item with the same old value
// is refused without emptying the edit.
TEST_F(QuorhostTest, RecodeScriptNamesPairsAndEditsTheValueList) {
  Outcome r = script(
      "init\nmenu 203\nselect 101 0 3\nclick 103\n"
      "select 102 0\ntype 104 \"agegrp\"\ntype 105 \"Age group\"\nclick 106\n"
      "select 102 1\ntype 104 \"AGEGRP\"\nclick 106\ntype 104 \"income\"\nclick 106\nshow 102\n"
      "select 102 0\nshow 104\nshow 105\n"
      "select 102 1\nclick 103\nshow 102\n"
      "click 41\ntype 321 \"5\"\ntype 326 \"50\"\nclick 331\n"
      "click 304\ntype 322 \"9\"\ntype 323 \"3\"\nclick 331\nshow 322\n"
      "type 323 \"12\"\ntype 326 \"60\"\nclick 331\n"
      "select 330 0\nshow 321\nshow 326\ntype 326 \"55\"\nclick 332\n"
      "type 321 \"5\"\nclick 331\nshow 321\nshow 330\n"
      "click 20\nclick 1\nquit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), (std::vector<std::string>{
                           "init 1",
                           "open 203",
                           "menu 203 1",
                           "alert 2012 \"AGEGRP\"",
                           "note 2011 \"income\"",
                           "show 102 enabled=1 items=[\"age = agegrp\",\"educ = income\"] selected=[1]",
                           "show 104 enabled=1 text=\"agegrp\"",
                           "show 105 enabled=1 text=\"Age group\"",
                           "show 102 enabled=1 items=[\"age = agegrp\"] selected=[]",
                           "open 1303",
                           "alert 1011",
                           "show 322 enabled=1 text=\"9\"",
                           "show 321 enabled=1 text=\"5\"",
                           "show 326 enabled=1 text=\"50\"",
                           "alert 3333 \"5\"",
                           "show 321 enabled=1 text=\"5\"",
                           "show 330 enabled=1 items=[\"5 = 55\",\"9 THRU 12 = 60\"] selected=[0]",
                           "close 1303",
                           "submit \"RECODE\\n  age (5 = 55) (9 THRU 12 = 60) INTO agegrp .\\nVARIABLE LABELS agegrp 'Age group'.\\n\"",
                           "close 203",
                       }))
      << r.out;
}

// The sample's multiple-response dialogs end to end: a set defined from two
// variables, the analysis's menu item enabled by the define dialog's OK, the
// set offered and chosen, and its definition in the command.
TEST_F(QuorhostTest, MultipleResponseSetIsDefinedAndCounted) {
  Outcome r = run({std::string(QUORDLG_SOURCE_DIR) + "/tools/quorhost/scripts/multiple-response.qs"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  for (const std::string& l : r.lines())
    if (l.rfind("menuitem ", 0) != 0 || l.rfind("menuitem 192 ", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "init 1",
                       "open 198",
                       "show 220 enabled=1 value=0",
                       "show 120 enabled=1 items=[] selected=[]",
                       "show 250 enabled=1 items=[\"$JOBS\"] selected=[]",
                       "close 198",
                       "menu 198 1",
                       "menuitem 192 enabled",
                       "open 192",
                       "menu 192 1",
                       "show 150 enabled=1 items=[\"$JOBS\"] selected=[0]",
                       "submit \"MULT RESPONSE\\n  /GROUPS= $JOBS 'Jobs held' (hours jobsat (1))\\n  /FREQUENCIES= $JOBS.\\n\"",
                       "front output",
                       "close 192",
                   }))
      << r.out;
}

// The sample's map keeps its own procedures and built-in commands on the
// menu and takes away every procedure it lacks.
TEST_F(QuorhostTest, SampleMapDecidesTheMenuItems) {
  Outcome r = script("init\nmenus\nquit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = r.lines();
  auto listed = [&](const std::string& id) {
    for (const std::string& l : lines)
      if (l.rfind("menuitem " + id + " ", 0) == 0) return true;
    return false;
  };
  for (const char* id : {"105", "110", "120", "121", "123", "194", "203", "283"}) EXPECT_TRUE(listed(id)) << id << "\n" << r.out;
  for (const char* id : {"150", "222"}) EXPECT_FALSE(listed(id)) << id << "\n" << r.out;
}

TEST_F(QuorhostTest, RelocatedSampleIsFoundThroughTheEnvironment) {
  std::string sample = QUORHOST_SAMPLE_DIR;
  for (const char* name : {"QUORDLG.CBF", "dialogs.txt", "strings.txt", "vars.txt"})
    fs::copy_file(sample + "/" + name, dir_ + "/" + name);
  file("sample.qs", "init\nquit\n");
  Outcome r = run({}, "", dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "init 1\n");

  fs::remove(dir_ + "/sample.qs");
  r = run({}, "", dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("sample.qs: cannot be read"), std::string::npos) << r.err;
}

// A bad line stops the run before any command of the script has run.
TEST_F(QuorhostTest, BadScriptLinesAreRefusedBeforeAnythingRuns) {
  struct Case { std::string script; int line; std::string what; };
  const Case cases[] = {
      {"init\nfrobnicate\n", 2, "unknown command \"frobnicate\""},
      {"init\n\n# only a comment\n  menu\n", 4, "menu: missing ID"},
      {"menu 12x\n", 1, "menu: \"12x\" is not a number"},
      {"menu \"194\"\n", 1, "menu: \"194\" is not a number"},
      {"menu 2147483648\n", 1, "menu: 2147483648 is out of range"},
      {"answer 40000\n", 1, "answer: 40000 is out of range"},
      {"click 1 2\n", 1, "click: unexpected \"2\""},
      {"closebox now\n", 1, "closebox: unexpected \"now\""},
      {"type 5 hello\n", 1, "type: the text must be in double quotes"},
      {"type 5\n", 1, "type: missing \"TEXT\""},
      {"type 5 \"abc\n", 1, "unterminated text"},
      {"type 5 \"abc\\\"\n", 1, "unterminated text"},
      {"type 5 \"a\\qb\"\n", 1, "unknown escape \\q"},
      {"type 5 \"x\"y\n", 1, "a blank must follow the closing quote"},
      {"select 101\n", 1, "select: missing item index"},
      {"select 101 0 x\n", 1, "select: \"x\" is not a number"},
      {"dblclick 101 -1\n", 1, "dblclick: -1 is out of range"},
      {"choose 40 1 2\n", 1, "choose: unexpected \"2\""},
      {"activate\n", 1, "activate: missing DIALOGID"},
      {"quit\nmenu 194\n", 2, "nothing may follow quit"},
      {"addvar toolongname N 8\n", 1, "addvar: a variable name has 1 to 8 characters: \"toolongname\""},
      {"addvar x Q 8\n", 1, "addvar: type \"Q\" is not N, S or L"},
      {"addvar x N 0\n", 1, "addvar: 0 is out of range"},
      {"addvar x N 8 label\n", 1, "addvar: unexpected \"label\""},
      {"changevar 0 x N 8\n", 1, "changevar: 0 is out of range"},
      {"changevar 1 x S\n", 1, "changevar: missing WIDTH"},
      {"deletevars 3 2\n", 1, "deletevars: LAST is before FIRST"},
      {"deletevars 3\n", 1, "deletevars: missing LAST"},
      {"newfile\n", 1, "newfile: missing FILE"},
      {"weight\n", 1, "weight: missing NAME"},
      {"filter a b\n", 1, "filter: unexpected \"b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Outcome r = script(c.script);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error " + std::to_string(c.line) + ": " + c.what + "\n");
  }
}

// The user's acts go to the frontmost dialog; with none open the run stops
// at that line, after what came before it was printed.
TEST_F(QuorhostTest, ActsWithoutAnOpenDialogStopTheRunAtTheirLine) {
  struct Case { std::string act, what; };
  const Case cases[] = {
      {"click 1", "no dialog is open"},
      {"type 105 \"a \\\"b\\\" c:\\\\d\\n\\t\"", "no dialog is open"},
      {"focus 105", "no dialog is open"},
      {"select 101 0 2 5", "no dialog is open"},
      {"dblclick 101 3", "no dialog is open"},
      {"choose 40 1", "no dialog is open"},
      {"closebox", "no dialog is open"},
      {"activate 120", "dialog 120 is not open"},
      {"show 101", "no dialog is open"},
      {"pendingedit 101", "no dialog is open"},
      {"addvar age N 8", "variable age exists"},
      {"changevar 99 x N 8", "no variable 99"},
      {"changevar 1 age N 8", "variable age exists"},
      {"deletevars 2 99", "no variable 99"},
      {"newfile /nonexistent/vars.txt", "/nonexistent/vars.txt: cannot be read"},
      {"weight nosuch", "no variable nosuch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.act);
    Outcome r = script("init\n# the act\n" + c.act + "\nquit\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "init 1\n");
    EXPECT_EQ(r.err, "error 3: " + c.what + "\n");
  }
}

TEST_F(QuorhostTest, BadFilesAndOptionsAreReportedWithWhereTheyAre) {
  std::string longName(9, 'v');
  struct Case { std::string option, contents, what; };
  const Case cases[] = {
      {"--strings", "1003 35\n", ":1: expected NUMBER<TAB>TEXT"},
      {"--strings", "1003\t35\nabc\tx\n", ":2: \"abc\" is not a resource number"},
      {"--strings", "1003\t3\\5\n", ":1: unknown escape \\5"},
      {"--strings", "1003\t35\\", ":1: a lone \\ ends the text"},
      {"--vars", "age\tN\n", ":1: expected NAME<TAB>TYPE<TAB>WIDTH[<TAB>LABEL]"},
      {"--vars", "age\tX\t8\n", ":1: type \"X\" is not N, S or L"},
      {"--vars", "age\tN\t0\n", ":1: width \"0\" is not a number from 1 to 255"},
      {"--vars", "age\tN\t256\n", ":1: width \"256\" is not a number from 1 to 255"},
      {"--vars", "age\tN\t3\tAge\n\n\nAGE\tN\t8\n", ":4: variable AGE is given twice"},
      {"--vars", longName + "\tN\t8\n", ":1: a variable name has 1 to 8 characters and no blanks"},
      {"--vars", "\tN\t8\n", ":1: a variable name has 1 to 8 characters and no blanks"},
      {"--dialogs", "CONTROL 1 BUTTON\n", ":1: CONTROL: no DIALOG line comes before it"},
      {"--dialogs", "DIALOG 120\n\nWINDOW 1\n", ":3: \"WINDOW\" is not DIALOG or CONTROL"},
      {"--dialogs", "DIALOG\n", ":1: DIALOG: missing ID"},
      {"--dialogs", "DIALOG 12x\n", ":1: DIALOG: \"12x\" is not a number"},
      {"--dialogs", "DIALOG 120 Frequencies\n", ":1: DIALOG: the title must be in double quotes"},
      {"--dialogs", "DIALOG 120 \"Frequencies\" 3\n", ":1: DIALOG: unexpected \"3\""},
      {"--dialogs", "DIALOG 120\nDIALOG 121\nDIALOG 120\n", ":3: DIALOG: dialog 120 is given twice"},
      {"--dialogs", "DIALOG 120 \"Freq\n", ":1: unterminated text"},
      {"--dialogs", "DIALOG 120\nCONTROL 2147483648 BUTTON\n", ":2: CONTROL: 2147483648 is out of range"},
      // a dialog item's id has 16 bits: 65537 would act as OK (1)
      {"--dialogs", "DIALOG 120\nCONTROL 65537 BUTTON\n", ":2: CONTROL: 65537 is out of range"},
      {"--dialogs", "DIALOG 120\nCONTROL 32768 BUTTON\n", ":2: CONTROL: 32768 is out of range"},
      {"--dialogs", "DIALOG 120\nCONTROL -32769 BUTTON\n", ":2: CONTROL: -32769 is out of range"},
      {"--dialogs", "DIALOG 120\nCONTROL 1\n", ":2: CONTROL: missing CLASS"},
      {"--dialogs", "DIALOG 120\nCONTROL 1 PUSHBUTTON\n",
       ":2: CONTROL: class \"PUSHBUTTON\" is not BUTTON, CHECKBOX, RADIO, EDIT, LISTBOX, STATIC, COMBOBOX or OTHER"},
      {"--dialogs", "DIALOG 120\nCONTROL 1 BUTTON \"OK\" DEFAULT\n", ":2: CONTROL: unexpected \"DEFAULT\""},
      {"--dialogs", "DIALOG 120\nCONTROL 101 EDIT EXTENDEDSEL\n", ":2: CONTROL: EXTENDEDSEL is a style of list boxes"},
      {"--dialogs", "DIALOG 120\nCONTROL 101 LISTBOX EXTENDEDSEL \"x\"\n", ":2: CONTROL: unexpected \"x\""},
      {"--dialogs", "DIALOG 120\nCONTROL 101 LISTBOX EXTENDEDSEL GROUP x\n", ":2: CONTROL: unexpected \"x\""},
      {"--dialogs", "DIALOG 120\nCONTROL 311 RADIO GROUP GROUP\n", ":2: CONTROL: unexpected \"GROUP\""},
      // one window per control id of a dialog; another dialog may use the id again
      {"--dialogs", "DIALOG 120\nCONTROL 1 BUTTON\nDIALOG 1201\nCONTROL 1 BUTTON\nCONTROL 1 BUTTON\n",
       ":5: CONTROL: control 1 is given twice in dialog 1201"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " " + c.contents);
    std::string path = file("input.txt", c.contents);
    Outcome r = script("init\nquit\n", {c.option, path});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quorhost: " + c.option + " " + path + c.what + "\n");
  }

  struct OptionCase { std::vector<std::string> args; std::string what; };
  const OptionCase options[] = {
      {{"--strings", dir_ + "/absent.txt", "-"}, "--strings " + dir_ + "/absent.txt: cannot be read"},
      {{"--vars", dir_, "-"}, "--vars " + dir_ + ": cannot be read"},
      {{"--dialogs", dir_ + "/absent.txt", "-"}, "--dialogs " + dir_ + "/absent.txt: cannot be read"},
      {{"--win-ini", dir_, "-"}, "--win-ini " + dir_ + ": cannot be read"},
      {{"--win-ini", dir_ + "/absent.ini", "-"}, "--win-ini " + dir_ + "/absent.ini: cannot be read"},
      {{"--cbf-dir", dir_ + "/absent", "-"}, "--cbf-dir " + dir_ + "/absent: no such folder"},
      {{dir_ + "/absent.qs"}, "script " + dir_ + "/absent.qs: cannot be read"},
      {{"--setting", "100,161", "-"}, "--setting 100,161: expected SECTION,ITEM=VALUE or NAME=VALUE"},
      {{"--setting", "=1", "-"}, "--setting =1: expected SECTION,ITEM=VALUE or NAME=VALUE"},
      {{"--setting", "ListOrder=abc", "-"}, "--setting ListOrder=abc: a named setting takes a whole number"},
      {{"--setting", "ListOrder=70000", "-"}, "--setting ListOrder=70000: a named setting takes a whole number"},
      {{"--setting", "x,161=1", "-"}, "--setting x,161=1: SECTION and ITEM are whole numbers"},
      {{"--frob", "-"}, "unknown option --frob"},
      {{"-", "--vars"}, "--vars needs a value"},
      {{"a.qs", "b.qs"}, "only one SCRIPT may be given"},
  };
  for (const OptionCase& c : options) {
    SCOPED_TRACE(c.what);
    Outcome r = run(c.args, "init\nquit\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("quorhost: " + c.what, 0), 0u) << r.err;
  }

  // Well-formed settings of both forms are taken.
  Outcome r = script("init\nquit\n", {"--setting", "100,161=1", "--setting", "250,129=C:\\DATA", "--setting",
                                  "ListOrder=0"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "init 1\n");
}

TEST_F(QuorhostTest, DefinitionDirectoryAndWinIniReachTheLibrary) {
  // No definition file in the directory: start-up fails with the path.
  Outcome r = script("init\nquit\n", {"--cbf-dir", dir_});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "alert 3390 \"" + dir_ + "/QUORDLG.CBF\"\ninit 0\n");

  // The procedures stay available after start-up only with FakeDict set.
  struct Case { std::string ini, state; };
  const Case cases[] = {{"", "grayed"}, {"[QUOR]\nFakeDict=0\n", "grayed"}, {"[QUOR]\nFakeDict=1\n", "enabled"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Outcome m = script("init\nmenus\nquit\n", {"--win-ini", file("win.ini", c.ini)});
    EXPECT_EQ(m.status, 0) << m.err;
    EXPECT_NE(m.out.find("\nmenuitem 120 " + c.state + "\n"), std::string::npos) << m.out;
  }
}

// The platform's sandbox stands in for drive C: under the temporary folder.
// When it cannot be made the run stops before anything happened, and no
// run, whatever way it ends, removes anything but the folder it made.
TEST_F(QuorhostTest, TheSandboxIsMadeByTheRunOrTheRunStops) {
  const std::string notAFolder = file("plain-file", "keep me");
  Outcome r = run({"-"}, "init\nquit\n", "", {{"TMPDIR", notAFolder}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("quorhost: cannot create " + notAFolder + "/quorplat-", 0), 0u) << r.err;
  EXPECT_EQ(hostfx::slurp(notAFolder), "keep me");

  // Runs that end with quit, in an error or without quit: the temporary
  // folder keeps what it held, and the run's own sandbox is gone.
  const std::string tmp = dir_ + "/tmp";
  fs::create_directory(tmp);
  std::ofstream(tmp + "/other.txt") << "someone else's";
  fs::create_directory(tmp + "/quorplat-other");
  for (const char* script : {"init\nquit\n", "init\nclick 1\nquit\n", "init\nmenu 105\n"}) {
    SCOPED_TRACE(script);
    r = run({"-"}, script, "", {{"TMPDIR", tmp}});
    EXPECT_NE(r.out.find("init 1\n"), std::string::npos) << r.out << r.err;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.txt", "quorplat-other"}));
  }
}

// A definition directory brings its own dialog templates when it has them:
// without --dialogs, DIR/dialogs.txt is read; a directory without one gives
// no templates, so no dialog can be made (the sample's would not fit).
TEST_F(QuorhostTest, DefinitionDirectoryBringsItsOwnDialogTemplates) {
  const std::string sample = QUORHOST_SAMPLE_DIR;
  fs::copy_file(sample + "/QUORDLG.CBF", dir_ + "/QUORDLG.CBF");
  const std::string ini = file("win.ini", "[QUOR]\nFakeDict=1\n");
  Outcome r = script("init\nmenu 105\nquit\n", {"--cbf-dir", dir_, "--win-ini", ini});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "init 1\nmenu 105 0\n");

  file("dialogs.txt", "DIALOG 105 \"Own\"\nCONTROL 1 BUTTON \"OK\"\nCONTROL 2 BUTTON \"Cancel\"\n");
  r = script("init\nmenu 105\nclick 2\nquit\n", {"--cbf-dir", dir_, "--win-ini", ini});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "init 1\nopen 105\nmenu 105 1\nclose 105\n");

  // the dialog lacks the sample's edit 101: typing into it is refused
  r = script("init\nmenu 105\ntype 101 \"x\"\nquit\n", {"--cbf-dir", dir_, "--win-ini", ini});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "error 3: the dialog has no control 101\n");
}

// Runs that fail or end without quit leave through the normal exit, so the
// sanitizer build checks them for leaks like any other run (its exit
// statistics are printed only from there).
TEST_F(QuorhostTest, EveryRunEndsThroughTheNormalExit) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  constexpr bool kSanitized = true;
#else
  constexpr bool kSanitized = false;
#endif
#else
  constexpr bool kSanitized = false;
#endif
  if (!kSanitized) GTEST_SKIP() << "only the sanitizer build prints exit statistics";
  struct Case { std::string script; int status; };
  const Case cases[] = {{"init\nmenu 105\nquit\n", 0}, {"init\nmenu 105\n", 0}, {"init\nmenu 105\nclick 999\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Outcome r = run({"-"}, c.script, "", {{"ASAN_OPTIONS", "detect_leaks=1:atexit=1"}});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find("AddressSanitizer exit stats"), std::string::npos) << r.err;
  }
}

}  // namespace

TEST_F(QuorhostTest, ProcedureModulesAreProvidedAndOneCanBeTakenAway) {
  const std::string script = "init\nmenu 103\nmenu 277\nquit\n";
  Outcome r = run({"-"}, script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"init 1", "module QUORADDC.DLL DoAddCasesDlg", "menu 103 1",
                                                 "module QUORADDC.DLL DoAddVarsDlg", "menu 277 1",
                                                 "module QUORADDC.DLL CloseAddMatch"}));

  r = run({"--missing-module", "QUORADDC.DLL", "-"}, script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"init 1", "alert 3346 \"FNT003\"", "menu 103 0", "menu 277 0"}));

  r = run({"--missing-module", "QUORHOOP.DLL", "-"}, script);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "quorhost: --missing-module QUORHOOP.DLL: not a procedure module");
  EXPECT_TRUE(r.out.empty());
}
