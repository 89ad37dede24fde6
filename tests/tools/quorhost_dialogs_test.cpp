// Procedure dialogs driven through the host program's script: the user's
// acts, what the dialogs show, and sub-dialogs running inside the act that
// opened them.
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

#include "cbfwriter/cbfwriter.h"
#include "quorhost_runner.h"

namespace {

namespace fs = std::filesystem;

class QuorhostDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorhost-dialogs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ + "/win.ini") << "[QUOR]\nFakeDict=1\n";
    std::ofstream(dir_ + "/script.qs");

    // procedure 50: OK, Cancel, Paste, Reset, a check box checked by the
    // default ops, an edit, and a button opening sub-dialog 1510; then a
    // check box the default ops disable, a drop-down of two items and an
    // empty string list
    cbfw::File f;
    cbfw::Proc& p = f.proc(50);
    cbfw::Dialog& d = p.dialog(150);
    d.push(1);
    d.push(2);
    d.push(6);
    d.push(8);
    d.check(301);
    d.edit(321, 16);
    d.push(40).on(0, {cbfw::op(69, {1510})});
    d.check(302);
    d.dropDown(330, 1003, 2);
    d.stringList(340);
    cbfw::Dialog& s = p.dialog(1510);
    s.push(20);
    s.push(2);
    s.check(501);
    p.defaultOp(cbfw::op(36, {301}));
    p.defaultOp(cbfw::op(68, {302}));
    ASSERT_TRUE(f.write(dir_ + "/QUORDLG.CBF"));
    std::ofstream(dir_ + "/dialogs.txt", std::ios::binary) << cbfw::dialogResources(f);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  using Outcome = hostfx::Outcome;

  // The transcript of the script's run (standard output); fails the test on
  // any other exit than 0.
  std::vector<std::string> run(const std::string& script) {
    const Outcome r = runScript(script);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream s(r.out);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    return lines;
  }

  Outcome runScript(const std::string& script) {
    std::ofstream(dir_ + "/script.qs") << script;
    const std::string path = dir_ + "/script.qs", ini = dir_ + "/win.ini", dialogs = dir_ + "/dialogs.txt";
    const Outcome r =
        hostfx::runHost(dir_, {{"--cbf-dir", dir_, "--dialogs", dialogs, "--win-ini", ini, path}, "", std::nullopt, {}});
    EXPECT_TRUE(r.waited);
    return r;
  }


  static std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }

  std::string dir_;
};

TEST_F(QuorhostDialogsTest, OkKeepsTheValuesForTheNextOpening) {
  const std::vector<std::string> lines = run(
      "init\nmenu 150\nshow 301\nclick 301\ntype 321 \"abc\"\nshow 321\nclick 1\n"
      "menu 150\nshow 301\nshow 321\nclick 2\nquit\n");
  const std::vector<std::string> expected = {
      "init 1",
      "open 150",
      "menu 150 1",
      "show 301 enabled=1 value=1",
      "show 321 enabled=1 text=\"abc\"",
      "front output",  // after the command went to the engine
      "close 150",
      "open 150",
      "menu 150 1",
      "show 301 enabled=1 value=0",
      "show 321 enabled=1 text=\"abc\"",
      "close 150",
  };
  EXPECT_EQ(lines, expected) << joined(lines);
}

TEST_F(QuorhostDialogsTest, CloseBoxCancelsAndPasteOnlyShowsItsNote) {
  const std::vector<std::string> lines =
      run("init\nmenu 150\nclick 301\nclick 6\nclosebox\nmenu 150\nshow 301\nquit\n");
  const std::vector<std::string> expected = {
      "init 1", "open 150", "menu 150 1", "note 6607", "close 150", "open 150", "menu 150 1",
      // the cancelled first opening was unloaded: the defaults again
      "show 301 enabled=1 value=1",
  };
  for (size_t i = 0; i < expected.size() && i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << joined(lines);
  EXPECT_GE(lines.size(), expected.size()) << joined(lines);
}

TEST_F(QuorhostDialogsTest, SubDialogRunsInsideTheClickThatOpensIt) {
  const std::vector<std::string> lines = run(
      "init\nmenu 150\nclick 40\nshow 501\nclick 501\nclick 20\nshow 301\n"
      "click 40\nshow 501\nclick 501\nclick 2\nshow 301\nclick 40\nshow 501\nclick 2\nclick 2\nquit\n");
  const std::vector<std::string> expected = {
      "init 1",
      "open 150",
      "menu 150 1",
      "open 1510",
      "show 501 enabled=1 value=0",
      "close 1510",
      "show 301 enabled=1 value=1",
      "open 1510",
      "show 501 enabled=1 value=1",  // Continue kept it
      "close 1510",
      "show 301 enabled=1 value=1",
      "open 1510",
      "show 501 enabled=1 value=1",  // Cancel put it back
      "close 1510",
      "close 150",
  };
  EXPECT_EQ(lines, expected) << joined(lines);
}

TEST_F(QuorhostDialogsTest, CancelOfALaterOpeningRestoresAndResetBringsTheDefaultsBack) {
  const std::vector<std::string> lines = run(
      "init\nmenu 150\nclick 301\nclick 1\n"
      "menu 150\nshow 301\nclick 301\nshow 301\nclick 2\n"
      "menu 150\nshow 301\ntype 321 \"ab\"\nclick 8\nshow 301\nshow 321\nclick 2\nquit\n");
  const std::vector<std::string> expected = {
      "init 1",
      "open 150",
      "menu 150 1",
      "front output",
      "close 150",
      "open 150",
      "menu 150 1",
      "show 301 enabled=1 value=0",
      "show 301 enabled=1 value=1",
      "close 150",
      "open 150",
      "menu 150 1",
      "show 301 enabled=1 value=0",  // Cancel put back what OK kept
      "show 301 enabled=1 value=1",  // Reset: the default ops again
      "show 321 enabled=1 text=\"\"",
      "close 150",
  };
  EXPECT_EQ(lines, expected) << joined(lines);
}

// The host's dialog resources, not the definition, give the dialog its
// windows: in this copy check box 301 has none, so the user cannot click it
// (the host refuses the act, see the refused acts) and it keeps its value.
// Lines ending in CR LF, blank lines and escaped texts are taken.
TEST_F(QuorhostDialogsTest, DialogResourcesDecideTheControlWindows) {
  std::ofstream(dir_ + "/dialogs.txt", std::ios::binary)
      << "DIALOG 150 \"Say \\\"hi\\\"\\t\"\r\n\r\n"
         "CONTROL 1 BUTTON \"OK\"\r\n  \r\n"
         "CONTROL 2 BUTTON\r\n"
         "CONTROL 321 EDIT\r\n"
         "CONTROL 40 OTHER\r\n";
  const std::vector<std::string> lines = run("init\nmenu 150\nshow 301\nclick 2\nquit\n");
  const std::vector<std::string> expected = {"init 1", "open 150", "menu 150 1", "show 301 enabled=1 value=1",
                                             "close 150"};
  EXPECT_EQ(lines, expected) << joined(lines);
}

// An act the dialog cannot take stops the run at its line with exit 2: the
// transcript holds what came before it and nothing after, whatever the
// script still holds.  So does every misuse the platform reports.
TEST_F(QuorhostDialogsTest, ActsThatCannotBeCarriedOutStopTheRun) {
  const std::string opened = "init 1\nopen 150\nmenu 150 1\n";
  // each script goes on after the act as if it had worked
  const std::string inSub = opened + "open 1510\n";
  struct Case { std::string acts; std::string out; int line; std::string what; };
  const Case cases[] = {
      // controls the frontmost dialog lacks
      {"click 999\nclick 2\nquit", opened, 3, "the dialog has no control 999"},
      {"type 999 \"x\"\nclick 2\nquit", opened, 3, "the dialog has no control 999"},
      {"focus 999\nclick 2\nquit", opened, 3, "the dialog has no control 999"},
      {"select 999 0\nclick 2\nquit", opened, 3, "the dialog has no control 999"},
      {"dblclick 999 0\nclick 2\nquit", opened, 3, "the dialog has no control 999"},
      {"choose 999 0\nclick 2\nquit", opened, 3, "the dialog has no control 999"},
      {"click 40\nclick 301\nclick 2\nclick 2\nquit", inSub, 4, "the dialog has no control 301"},
      {"pendingedit 999\nclick 2\nquit", opened, 3, "the dialog has no control 999"},
      // acts of the wrong kind: nothing is pressed, toggled or submitted
      {"type 301 \"x\"\nclick 2\nquit", opened, 3, "control 301 is not an edit"},
      {"pendingedit 301\nclick 2\nquit", opened, 3, "control 301 is not an edit"},
      {"select 1 0\nclick 2\nquit", opened, 3, "control 1 is not a list"},
      {"dblclick 301 0\nclick 2\nquit", opened, 3, "control 301 is not a list"},
      {"select 330 0\nclick 2\nquit", opened, 3, "control 330 is not a list"},
      {"choose 1 0\nclick 2\nquit", opened, 3, "control 1 is not a drop-down list"},
      {"choose 340 0\nclick 2\nquit", opened, 3, "control 340 is not a drop-down list"},
      // indexes past the list
      {"select 340 999\nclick 2\nquit", opened, 3, "control 340 has no line 999 (it has 0)"},
      {"dblclick 340 0\nclick 2\nquit", opened, 3, "control 340 has no line 0 (it has 0)"},
      {"choose 330 2\nclick 2\nquit", opened, 3, "control 330 has no item 2 (it has 2)"},
      // a disabled control
      {"click 302\nclick 2\nquit", opened, 3, "control 302 is disabled"},
      // an answer no question took
      {"answer 1\nclick 2\nquit", opened + "close 150\n", 3, "answer 1 was never asked for"},
      // the dialog under an open modal sub-dialog takes no act
      {"click 40\nactivate 150\nclick 2\nclick 2\nquit", inSub, 4, "dialog 150 is under the modal dialog 1510"},
      // a platform misuse report (the script ends inside the modal
      // sub-dialog): the act's own transcript shows it, then the run stops
      {"click 40", inSub + "error modal dialog 1510 left open: no step left\nclose 1510\n", 3,
       "modal dialog 1510 left open: no step left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acts);
    const Outcome r = runScript("init\nmenu 150\n" + c.acts + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "error " + std::to_string(c.line) + ": " + c.what + "\n");
  }

  // The acts that fit go through: a drop-down item, the list's own focus.
  const std::vector<std::string> lines = run("init\nmenu 150\nchoose 330 1\nfocus 340\nshow 330\nclick 2\nquit\n");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "show 330 enabled=1 value=1 items=[\"35\",\"36\"]"), lines.end())
      << joined(lines);
  EXPECT_EQ(lines.back(), "close 150") << joined(lines);
}

}  // namespace

namespace {

// Procedure 60: OK, Cancel and a source list of every type filled by the
// default ops, added to the fixture's file.
void writeVariablesProcedure(const std::string& dir) {
  cbfw::File f;
  cbfw::Proc& p = f.proc(60);
  cbfw::Dialog& d = p.dialog(160);
  d.push(1);
  d.push(2);
  d.varList(10).source().typeMask(7);
  p.defaultOp(cbfw::op(1, {10}));
  ASSERT_TRUE(f.write(dir + "/QUORDLG.CBF"));
  std::ofstream(dir + "/dialogs.txt", std::ios::binary) << cbfw::dialogResources(f);
}

}  // namespace

TEST_F(QuorhostDialogsTest, SourceListsFollowTheHostsChangesOfTheActiveFile) {
  writeVariablesProcedure(dir_);
  std::ofstream(dir_ + "/other.txt") << "q1\tN\t8\nb\tS\t4\n";
  const std::vector<std::string> lines = run(
      "init\nmenu 160\nshow 10\nclick 1\n"
      "addvar zz N 8 \"Last one\"\ndeletevars 1 2\nchangevar 1 years N 3\nweight income\n"
      "menu 160\nshow 10\nclick 1\n"
      "newfile " + dir_ + "/other.txt\nmenu 160\nactivate 160\nshow 10\nclick 2\nquit\n");
  const std::vector<std::string> expected = {
      "init 1",
      "open 160",
      "menu 160 1",
      "show 10 enabled=1 items=[\"age\",\"city\",\"comment\",\"educ\",\"gender\",\"hours\",\"id\",\"income\","
      "\"jobsat\",\"marital\",\"region\",\"wgt\"] selected=[0]",
      "front output",
      "close 160",
      "open 160",
      "menu 160 1",
      // id and gender deleted, age renamed, zz added
      "show 10 enabled=1 items=[\"city\",\"comment\",\"educ\",\"hours\",\"income\",\"jobsat\",\"marital\","
      "\"region\",\"wgt\",\"years\",\"zz\"] selected=[]",
      "front output",
      "close 160",
      // a new file: at the focus the procedure starts afresh from the new dictionary
      "open 160",
      "menu 160 1",
      "show 10 enabled=1 items=[\"b\",\"q1\"] selected=[0]",
      "close 160",
  };
  EXPECT_EQ(lines, expected) << joined(lines);
}

namespace {

// Procedure 70: a target and an expression edit, OK with the command text,
// Cancel, and button 40 that has the engine check the assignment first.
void writeComputeProcedure(const std::string& dir) {
  cbfw::File f;
  cbfw::Proc& p = f.proc(70);
  cbfw::Dialog& d = p.dialog(170);
  d.edit(101, 16);
  d.edit(102, 128);
  d.push(1);
  d.push(2);
  d.push(40).on(0, {cbfw::opParams(124, {102, 100, 1, 101, 0})});
  d.radioGroup({103, 104});
  p.command("COMPUTE").entry(9000 + 101, "", " =", "", "", 1).entry(9000 + 102, " ", "", "", "", 1);
  ASSERT_TRUE(f.write(dir + "/QUORDLG.CBF"));
  std::ofstream(dir + "/dialogs.txt", std::ios::binary) << cbfw::dialogResources(f);
}

}  // namespace

TEST_F(QuorhostDialogsTest, TheHostHandsTheEnginesAnswerToAnExpressionCheck) {
  writeComputeProcedure(dir_);
  const std::vector<std::string> lines = run(
      "init\nmenu 170\nclick 104\ntype 101 \"total\"\ntype 102 \"income + bonus\"\nclick 40\nshow 102\n"
      "checkanswer \"#E4001\\nUnknown variable\\nbonus\"\ntype 102 \"income\"\nclick 40\ncheckanswer\nquit\n");
  const std::vector<std::string> expected = {
      "init 1",
      "open 170",
      "menu 170 1",
      "alert 1078 3388",  // the sample's strings have no check texts
      // the check goes to the engine and the dialog waits, open
      "submit \"total = income + bonus.\"",
      "show 102 enabled=1 text=\"income + bonus\"",
      // a bad answer: the engine's message, and OK is not pressed
      "shown \"Unknown variable bonus\"",
      "checkanswer 1",
      "alert 1078 3388",
      "submit \"total = income.\"",
      // a good answer presses OK
      "checkanswer 1",
      "submit \"COMPUTE\\n  total = income.\\n\"",
      "front output",
      "close 170",
  };
  EXPECT_EQ(lines, expected) << joined(lines);

  // nothing pending, or an act on the locked dialog: the run stops there
  const std::string opened = "init 1\nopen 170\nmenu 170 1\n";
  struct Case { std::string acts; int line; std::string what; };
  const Case cases[] = {
      {"checkanswer\nquit", 3, "no expression check is pending"},
      {"click 40\nclick 2\nquit", 4, "dialog 170 is disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acts);
    const Outcome r = runScript("init\nmenu 170\n" + c.acts + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "error " + std::to_string(c.line) + ": " + c.what + "\n");
  }
}
