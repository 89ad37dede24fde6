// A compute dialog's expression checked by the statistical engine: the
// dialog locks while the check is pending, a good answer lets it go on, a
// bad one shows the engine's message and selects the expression.
#include <string>

#include "../engine/dialog_fixture.h"
#include "platform/testing/user.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_queries.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

constexpr int32_t P = 50, OTHER = 51, OK = 1, CANCEL = 2;
// BEFORE_RADIO names no control: it is one below the first radio of the group, 311, and is what
// button 41 passes for its check-only choice.
constexpr int32_t CHECK = 40, CHECK_ASSIGNMENT = 41, BEFORE_RADIO = 310, CHECK_ONLY = 311, RUN = 312;
constexpr int32_t TARGET = 321, EXPR = 322;

// Procedures 50 and 51 alike: a target and an expression edit, OK with the
// command text, button 40 that checks the expression alone and button 41
// that checks the assignment (only checks it while radio 311 is set).
void computeProc(cbfw::File& f, int32_t proc) {
  cbfw::Proc& p = f.proc(proc);
  cbfw::Dialog& d = p.dialog(100 + proc);
  d.edit(TARGET, 16);
  d.edit(EXPR, 128);
  d.radioGroup({CHECK_ONLY, RUN});
  d.push(OK);
  d.push(CANCEL);
  // Op 36 on item 99 stands after the check as a witness: were the list to run on while the check
  // is pending, "99:4" would be recorded.
  d.push(CHECK).on(0, {cbfw::opParams(124, {EXPR, 0, OK, 0, 0}), cbfw::op(36, {99})});
  d.push(CHECK_ASSIGNMENT).on(0, {cbfw::opParams(124, {EXPR, BEFORE_RADIO, OK, TARGET, 0})});
  d.check(99);
  // The affixes make up the command's blanks: "total" with " =" behind it, then " " before "income
  // + bonus", give "total = income + bonus".
  p.command("COMPUTE").entry(9000 + TARGET, "", " =", "", "", 1).entry(9000 + EXPR, " ", "", "", "", 1);
}

cbfw::File computeFile() {
  cbfw::File f;
  computeProc(f, P);
  computeProc(f, OTHER);
  return f;
}

// Opens procedure 50's dialog with a valid assignment typed in and RUN chosen, so a test that
// wants the check-only way has to click radio 311 itself.
class ExpressionCheckTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The pieces are joined with nothing between them, so the blanks at their ends count: 3382,
    // 3383, the expression and 3384 give "CHECK EXPRESSION #x = income + bonus."
    pt::resourceString(3382, "CHECK EXPRESSION ");
    pt::resourceString(3383, "#x = ");
    pt::resourceString(3384, ".");
    pt::resourceString(3388, "CHECK COMPUTE ");
    pt::resourceString(3389, "The expression is fine.");
    start(computeFile());
    win_ = open(100 + P);
    ASSERT_NE(win_, 0);
    pu::click(win_, RUN);
    pu::type(win_, TARGET, "total");
    pu::type(win_, EXPR, "income + bonus");
    takeEvents();
  }
  size_t submissions() const { return pt::submitted().size(); }
  std::string lastSubmission() const { return pt::submitted().empty() ? "" : pt::submitted().back().text; }
  // The dialog waits for the answer: locked, disabled and open.
  void expectPending() {
    // Call this only after a submission has been asserted, since back() needs a non-empty list.
    EXPECT_EQ(_LOCKEDPROCEDURE(), P);
    EXPECT_EQ(_LVALIDATEREQNUM, pt::submitted().back().request);
    EXPECT_FALSE(pt::enabled(win_));
    // Pumping first gives a message that would close the dialog too early the chance to do so
    // before the window is looked at.
    pt::pump();
    EXPECT_TRUE(pt::windowAlive(win_));
    EXPECT_FALSE(ran("99:4")) << "the check ends its op list";
  }
  WINDOW win_ = 0;
};

}  // namespace

TEST_F(ExpressionCheckTest, AGoodAnswerLetsTheDialogGoOn) {
  pu::click(win_, CHECK_ASSIGNMENT);
  ASSERT_EQ(submissions(), 1u);
  EXPECT_EQ(lastSubmission(), "CHECK COMPUTE total = income + bonus.");
  expectPending();
  // An answer of length 0 with no text means the expression is good; the result 1 says that a
  // pending check was found.
  EXPECT_EQ(_BUNLOCKPROCEDURE(0, nullptr), 1);
  pt::pump();
  EXPECT_FALSE(pt::windowAlive(win_)) << "OK was pressed";
  ASSERT_EQ(submissions(), 2u);
  EXPECT_EQ(lastSubmission(), "COMPUTE\n  total = income + bonus.\n");
  EXPECT_EQ(_LOCKEDPROCEDURE(), -1);
}

TEST_F(ExpressionCheckTest, ABadAnswerSelectsTheExpression) {
  pu::click(win_, CHECK);
  ASSERT_EQ(submissions(), 1u);
  EXPECT_EQ(lastSubmission(), "CHECK EXPRESSION #x = income + bonus.");
  expectPending();
  // The first line carries the number and is not shown; the line break between the other two
  // becomes one blank in the message.
  const std::string answer = "#E4001\r\nUnknown variable\r\nbonus";
  // The selection is emptied beforehand, so the range 0 to 14 found later, the whole length of
  // "income + bonus", must come from the answer.
  WIN_SELECT_ITEM_TEXT(ctl(win_, EXPR), 0, 0);
  EXPECT_EQ(_BUNLOCKPROCEDURE(int32_t(answer.size()), answer.c_str()), 1);
  pt::pump();
  ASSERT_TRUE(pt::windowAlive(win_));
  EXPECT_TRUE(pt::enabled(win_));
  ASSERT_FALSE(pt::textsShown().empty());
  EXPECT_EQ(pt::textsShown().back(), "Unknown variable bonus");
  EXPECT_EQ(pt::editSelection(ctl(win_, EXPR)).start, 0);
  EXPECT_EQ(pt::editSelection(ctl(win_, EXPR)).end, 14);
  EXPECT_FALSE(ran("1:1")) << "OK is not pressed";
  EXPECT_EQ(submissions(), 1u);
  // the user mends the expression and checks again
  pu::type(win_, EXPR, "income");
  // A second submission is possible only if the bad answer released the lock; a check still
  // pending would have it turned away.
  pu::click(win_, CHECK);
  EXPECT_EQ(submissions(), 2u);
  EXPECT_EQ(_LOCKEDPROCEDURE(), P);
}

TEST_F(ExpressionCheckTest, ACheckOnlyRequestShowsTheGoodAnswerAndStaysOpen) {
  pu::click(win_, CHECK_ONLY);
  pu::click(win_, CHECK_ASSIGNMENT);
  ASSERT_EQ(submissions(), 1u);
  expectPending();
  WIN_SELECT_ITEM_TEXT(ctl(win_, EXPR), 0, 0);
  EXPECT_EQ(_BUNLOCKPROCEDURE(0, nullptr), 1);
  pt::pump();
  ASSERT_TRUE(pt::windowAlive(win_));
  EXPECT_EQ(pt::textsShown().back(), "The expression is fine.");
  EXPECT_EQ(pt::editSelection(ctl(win_, EXPR)).end, 14);
  EXPECT_FALSE(ran("1:1"));
  // the same answer convention lets a check-only request go on on 4309
  pu::click(win_, CHECK_ASSIGNMENT);
  // This answer is not empty, yet it counts as good: the number decides. Unlike the empty answer
  // above, it presses OK even with radio 311 set.
  const std::string go = "#E4309\r\n";
  EXPECT_EQ(_BUNLOCKPROCEDURE(int32_t(go.size()), go.c_str()), 1);
  pt::pump();
  EXPECT_FALSE(pt::windowAlive(win_));
}

TEST_F(ExpressionCheckTest, NothingIsSentWhenTheCheckCannotBeMade) {
  struct Case {
    const char* name;
    bool ready, busy;
    int16_t refused;
    int16_t message;  // the note or alert shown
  } cases[] = {
      {"engine not ready", false, false, 0, 3405},
      {"engine busy", true, true, 0, 3381},
      {"submission refused", true, false, 1, 3387},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture has already been set up once for the test, so each case first takes that world
    // down and then starts with a fresh dialog.
    TearDown();
    SetUp();
    pt::engineReady(c.ready);
    pt::engineBusy(c.busy);
    pt::submitResult(c.refused);
    // Both buttons are tried in the same dialog, so the second click also shows that the first
    // failure left nothing locked.
    for (int32_t button : {CHECK, CHECK_ASSIGNMENT}) {
      pu::click(win_, button);
      pt::pump();
      ASSERT_FALSE(pt::messages().empty());
      EXPECT_EQ(pt::messages().back().number, c.message);
      EXPECT_EQ(_LOCKEDPROCEDURE(), -1);
      EXPECT_EQ(_LVALIDATEREQNUM, -1);
      EXPECT_TRUE(pt::enabled(win_));
      EXPECT_TRUE(pt::windowAlive(win_)) << "nothing pressed OK";
      EXPECT_FALSE(ran("1:1"));
      EXPECT_FALSE(ran("99:4"));
    }
    // Refused submissions may be in the list, so the test asks that none was accepted instead of
    // asking for an empty list.
    for (const pt::Submission& s : pt::submitted()) EXPECT_NE(s.result, 0) << s.text;
    // no answer can come: the host's call finds nothing pending
    EXPECT_EQ(_BUNLOCKPROCEDURE(0, nullptr), 0);
  }
}

// The lock spans procedures: while 50 waits for its answer, a check from 51 gets the same note
// 3381 as a busy engine and sends nothing.
TEST_F(ExpressionCheckTest, ASecondDialogWaitsForTheFirstCheck) {
  const WINDOW other = open(100 + OTHER);
  ASSERT_NE(other, 0);
  pu::type(other, EXPR, "age * 2");
  pu::click(win_, CHECK);
  ASSERT_EQ(_LOCKEDPROCEDURE(), P);
  pu::click(other, CHECK);
  pt::pump();
  EXPECT_EQ(pt::notes().back().number, 3381);
  EXPECT_EQ(submissions(), 1u);
  EXPECT_TRUE(pt::windowAlive(other)) << "the stop flag keeps it open";
  EXPECT_TRUE(pt::enabled(other));
  EXPECT_EQ(_LOCKEDPROCEDURE(), P) << "the pending check is untouched";
}

TEST_F(ExpressionCheckTest, LineBreaksAreSentAsBlanksAndAnInactiveExpressionIsNotChecked) {
  // a second command after a line break could run before OK
  pu::type(win_, EXPR, "a +\r\nb\nEXECUTE.");
  pu::click(win_, CHECK);
  // Each break character becomes one blank, so "\r\n" leaves two and "\n" one; the second period
  // at the end is the one the check text adds.
  EXPECT_EQ(lastSubmission(), "CHECK EXPRESSION #x = a +  b EXECUTE..");
  EXPECT_EQ(_BUNLOCKPROCEDURE(0, nullptr), 1);
  pt::pump();
  EXPECT_FALSE(pt::windowAlive(win_));

  win_ = open(100 + P);
  ASSERT_NE(win_, 0);
  // With the expression's value disabled there is nothing to check, and the button goes straight
  // on to OK.
  value(EXPR)->enabled = 0;
  const size_t before = submissions();
  pu::click(win_, CHECK);
  pt::pump();
  EXPECT_EQ(_LOCKEDPROCEDURE(), -1);
  EXPECT_FALSE(pt::windowAlive(win_)) << "OK goes on at once";
  EXPECT_EQ(submissions(), before + 1);
  // Searching at position 0 only makes this a test of how the text starts: "CHECK COMPUTE" would
  // fail it, so the one new submission is the command itself.
  EXPECT_EQ(lastSubmission().rfind("COMPUTE", 0), 0u);
}

TEST_F(ExpressionCheckTest, ACheckTextTheHeapRefusesIsReportedAndNothingIsLocked) {
  pt::failAllocation(1);
  // Called directly instead of through a click, so that the refused allocation falls in the check
  // and not in the handling of the click.
  _VALIDATECOMPUTEEXPRESSION(OpWords::fromParams({EXPR, 0, OK, 0, 0}), P);
  EXPECT_EQ(pt::transcript().back(), "outofmemory");
  EXPECT_EQ(rec().stop, 1) << "the dialog stays open";
  EXPECT_EQ(_LOCKEDPROCEDURE(), -1);
  EXPECT_TRUE(pt::enabled(win_));
  EXPECT_EQ(submissions(), 0u);
  EXPECT_EQ(value(EXPR)->text.s, "income + bonus");
}
