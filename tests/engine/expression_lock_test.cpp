// The expression-check lock: taken, answered by the engine and released,
// the engine's answer text, the control queries and action 144.
#include <climits>
#include <cstring>

#include "dialog_fixture.h"
#include "platform/testing/user.h"
#include "quordlg/control_queries.h"
#include "quordlg/dictionary.h"
#include "quordlg/list_transfer.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

// BUTTON and CONTINUE_LIKE differ in more than their id: 25 lies in the range 20 to 39 and 40 does
// not, which decides whether answer 4382 presses the button or only beeps.
constexpr int32_t P = 50, MAIN = 150, OK = 1, CANCEL = 2, CHECK_BOX = 301, EXPR = 321, TARGET = 322;
constexpr int32_t CONTINUE_LIKE = 25, BUTTON = 40, TITLE = 60, LIST = 70, SUB_NUM = 1501, SUB_STR = 1502;

// Procedure 50: OK, Cancel, a button 25 that checks box 301, the expression
// and target edits, a layer title static, a variable list, and one
// sub-dialog for numeric and one for string variables.
cbfw::File lockFile() {
  cbfw::File f;
  cbfw::Proc& p = f.proc(P);
  cbfw::Dialog& d = p.dialog(MAIN);
  d.push(OK);
  d.push(CANCEL);
  d.push(CONTINUE_LIKE).on(0, {cbfw::op(36, {CHECK_BOX})});
  d.push(BUTTON).on(0, {cbfw::op(36, {CHECK_BOX})});
  d.check(CHECK_BOX);
  d.edit(EXPR, 64);
  d.edit(TARGET, 16);
  d.staticText(TITLE, 32);
  d.varList(LIST).typeMask(7);
  d.push(9000 + MAIN);
  // Both sub-dialogs get the same controls, so only the resource id tells which one was opened.
  for (int32_t sub : {SUB_NUM, SUB_STR}) {
    cbfw::Dialog& s = p.dialog(sub);
    s.push(20);
    s.push(CANCEL);
  }
  return f;
}

class ExpressionLockTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    pt::resourceString(3389, "The expression is fine.");
    start(lockFile());
    win_ = open(MAIN);
    ASSERT_NE(win_, 0);
    // The text is five characters long; a selection end of 5 later means that the whole expression
    // is selected.
    pu::type(win_, EXPR, "a + b");
  }
  WINDOW win_ = 0;
};

TEST_F(ExpressionLockTest, TheAnswerPressesTheButtonOrShowsTheMessage) {
  // A negative button asks for a check only: -40 names button 40 but a good answer shows a text
  // instead of pressing it. Answer 4309 presses 40 even then.
  struct Case {
    const char* name;
    int32_t button;
    std::string answer;
    std::string pressed;  // the button's op event, when it was pressed
    bool beep;
    std::string shown;
    bool selected;
  } cases[] = {
      {"good answer presses the button", BUTTON, "", "40:1", false, "", false},
      {"good answer to a check only", -BUTTON, "", "", false, "The expression is fine.", true},
      {"4382 for a button of 20 to 39", CONTINUE_LIKE, "#X4382\r\nNot used", "25:1", false, "", false},
      {"4382 for another button", BUTTON, "#X4382\r\n", "", true, "", false},
      {"4309 for a check only", -BUTTON, "#X4309\r\n", "40:1", false, "", false},
      {"a message", BUTTON, "#X1234\r\nBad expression\r\nat a", "", false, "Bad expression at a", true},
      {"no message", BUTTON, "#X1234\r\n", "", true, "", false},
      {"OK pressed", OK, "", "1:1", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh world, because the count of shown texts is compared with 0 or 1 and
    // the press of OK may have closed the previous dialog.
    TearDown();
    SetUp();
    const int beeps = pt::beeps();
    // Any value but -1 would do here; the release must put -1 back.
    _LVALIDATEREQNUM = 7;
    ASSERT_EQ(_BLOCKPROCEDURE(P, c.button, EXPR), 1);
    EXPECT_FALSE(pt::enabled(win_));
    EXPECT_EQ(_LOCKEDPROCEDURE(), P);
    // a second check while one is pending is refused
    EXPECT_EQ(_BLOCKPROCEDURE(P, c.button, EXPR), 0);
    EXPECT_EQ(pt::notes().back().number, 3381);
    // Clears the selection, so that one found at the end can only come from the answer.
    WIN_SELECT_ITEM_TEXT(ctl(win_, EXPR), 0, 0);
    // Drops the events recorded so far; what is taken after the answer then belongs to the answer
    // alone.
    takeEvents();
    // Success is reported as length 0 with a null pointer, not as an empty text.
    EXPECT_EQ(_BUNLOCKPROCEDURE(int32_t(c.answer.size()), c.answer.empty() ? nullptr : c.answer.c_str()), 1);
    EXPECT_EQ(_LVALIDATEREQNUM, -1);
    EXPECT_EQ(_LOCKEDPROCEDURE(), -1);
    EXPECT_TRUE(pt::enabled(win_));
    // The lock is already free before the queued messages run; the button's effects are looked at
    // only after them.
    pt::pump();
    EXPECT_EQ(ran(c.pressed), !c.pressed.empty());
    if (c.pressed.empty()) {
      EXPECT_TRUE(takeEvents().empty());
    }
    EXPECT_EQ(pt::beeps(), beeps + (c.beep ? 1 : 0));
    EXPECT_EQ(pt::textsShown().size(), c.shown.empty() ? 0u : 1u);
    if (!c.shown.empty()) {
      EXPECT_EQ(pt::textsShown().back(), c.shown);
    }
    // the rejected expression is selected, though the lock is free by then
    if (pt::windowAlive(win_)) {
      EXPECT_EQ(pt::editSelection(ctl(win_, EXPR)).end, c.selected ? 5 : 0);
    }
  }
}

TEST_F(ExpressionLockTest, ALockIsRefusedWhileTheEngineIsBusyAndFreedWhenItsDialogGoes) {
  pt::engineBusy(true);
  EXPECT_EQ(_BLOCKPROCEDURE(P, OK, EXPR), 0);
  EXPECT_EQ(pt::notes().back().number, 3381);
  pt::engineBusy(false);
  // The sign of the button selects press or check only, so 0 names neither and is refused.
  EXPECT_EQ(_BLOCKPROCEDURE(P, 0, EXPR), 0) << "a lock must name its button";
  EXPECT_TRUE(pt::enabled(win_));
  EXPECT_EQ(_BUNLOCKPROCEDURE(0, nullptr), 0) << "no check pending";

  ASSERT_EQ(_BLOCKPROCEDURE(P, OK, EXPR), 1);
  // Closing the dialog leaves the check pending. The answer that follows returns 0 but still
  // clears the lock.
  _CLOSEPROCDIALOGS(P);
  // the answer finds no dialog: nothing is pressed and the lock is free
  EXPECT_EQ(_BUNLOCKPROCEDURE(0, nullptr), 0);
  EXPECT_EQ(_LOCKEDPROCEDURE(), -1);
  win_ = open(MAIN);
  ASSERT_EQ(_BLOCKPROCEDURE(P, OK, EXPR), 1);
  // This time no answer arrives before the dialog is reopened, so the next request meets a lock
  // whose window is gone.
  _CLOSEPROCDIALOGS(P);
  // a later check of a reopened dialog is not held back by the gone one
  win_ = open(MAIN);
  EXPECT_EQ(_BLOCKPROCEDURE(P, OK, EXPR), 1);
  // a refused submission frees the lock without pressing anything
  _RELEASEEXPRESSIONLOCK();
  EXPECT_EQ(_LOCKEDPROCEDURE(), -1);
  EXPECT_TRUE(pt::enabled(win_));
  EXPECT_EQ(rec().stop, 1);
  // A press of OK still waiting in the queue would take effect here.
  pt::pump();
  EXPECT_TRUE(pt::windowAlive(win_));
}

TEST_F(ExpressionLockTest, EngineAnswersAreReadWithinTheirLength) {
  // Length -1 stands for the whole text. In the cut case, 12 bytes are 4 for "#X42", 2 for the
  // line break and 6 for "messag". Each line break inside the message becomes one space, even a
  // last one, and a number too large stops at INT_MAX.
  struct Case { std::string text; int32_t length; int32_t number; std::string message; } cases[] = {
      {"#X4382\r\nabc", -1, 4382, "abc"},
      {"#X12\r\nline one\r\nline two\r\n", -1, 12, "line one line two "},
      {"#", -1, 0, ""},
      {"#X5\r", -1, 5, ""},
      {"#X99999999999999999999999\r\nx", -1, INT_MAX, "x"},
      {"no number\r\nmessage", -1, 0, "message"},
      {"#X42\r\nmessage cut", 12, 42, "messag"},
      {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // the bytes past the length are not there to read
    const int32_t length = c.length < 0 ? int32_t(c.text.size()) : c.length;
    // The copy has exactly the given length and no terminating zero, so the parser must go by the
    // length.
    std::vector<char> bytes(c.text.begin(), c.text.begin() + length);
    // No case expects -7, so a number left unwritten fails the comparison.
    int32_t number = -7;
    EXPECT_EQ(_PARSEENGINEANSWER(bytes.data(), length, &number), c.message);
    EXPECT_EQ(number, c.number);
  }
}

TEST_F(ExpressionLockTest, QueriesReadTheCurrentValues) {
  std::string text;
  EXPECT_EQ(_GETTEXTCONTROLVALUE(P, EXPR, &text), 1);
  EXPECT_EQ(text, "a + b");
  // A disabled control counts as having no value: the query returns 0 and empties the caller's
  // text, though the record still holds "a + b".
  value(EXPR)->enabled = 0;
  EXPECT_EQ(_GETTEXTCONTROLVALUE(P, EXPR, &text), 0);
  EXPECT_EQ(text, "");
  value(CHECK_BOX)->value = 1;
  EXPECT_EQ(_ISRADIOBTNCHECKED(P, CHECK_BOX), 1);
  value(CHECK_BOX)->enabled = 0;
  EXPECT_EQ(_ISRADIOBTNCHECKED(P, CHECK_BOX), 0);
  // The depth is the last number of the title, here 5, not the current layer 2.
  value(TITLE)->text.assign("Layer 2 of 5");
  EXPECT_EQ(_IGETLYRDEPTH(TITLE, P), 5);
  EXPECT_EQ(_IGETLYRDEPTH(CHECK_BOX, P), -1) << "not a text";
  EXPECT_EQ(_ISCTLABSENTFROMDIALOGS(P, TITLE), 0);
  EXPECT_EQ(_ISCTLABSENTFROMDIALOGS(P, 999), 1);
  // Neither a control of the wrong kind nor the absence query for 999 raises an alert; the three
  // value queries below raise one each for an unknown id.
  EXPECT_TRUE(pt::alerts().empty());
  EXPECT_EQ(_ISRADIOBTNCHECKED(P, 999), 0);
  EXPECT_EQ(_GETTEXTCONTROLVALUE(P, 998, &text), 0);
  EXPECT_EQ(_IGETLYRDEPTH(997, P), -1);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1068, 1068, 1068}));

  value(EXPR)->enabled = 1;
  value(TARGET)->text.assign("total");
  pt::resourceString(3388, "COMPUTE ");
  pt::resourceString(3382, "CHECK(");
  pt::resourceString(3383, "");
  pt::resourceString(3384, ")");
  char* block = nullptr;
  // The text builder takes positions in the procedure's control vector, not control ids.
  const int32_t e = _LGETCTLINDEXINPROCVEC(P, EXPR), t = _LGETCTLINDEXINPROCVEC(P, TARGET);
  // The last argument picks the form: 0 gives the command with target and closing point, 1 the
  // check of the expression alone.
  EXPECT_STREQ(_BUILDCOMPUTECHECKTEXT(P, e, t, &block, 0), "COMPUTE total = a + b.");
  _DLGFREE(block);
  EXPECT_STREQ(_BUILDCOMPUTECHECKTEXT(P, e, t, &block, 1), "CHECK(a + b)");
  _DLGFREE(block);
  pt::failAllocation(1);
  EXPECT_EQ(_BUILDCOMPUTECHECKTEXT(P, e, t, &block, 1), nullptr);
  // The pointer still held the block freed above, so the failed call must have set it to null.
  EXPECT_EQ(block, nullptr);
}

TEST_F(ExpressionLockTest, Action144OpensTheSubDialogOfTheFirstItemsType) {
  pt::addVariable([] { VarDescriptor d; std::strcpy(d.name, "age"); d.type = 1; return d; }());
  pt::addVariable([] { VarDescriptor d; std::strcpy(d.name, "town"); d.type = 2; return d; }());
  const OpWords words = OpWords::fromParams({LIST, SUB_NUM, SUB_STR, 0, 0});
  _SUBDLGFROMSELVAR(words, P);  // an empty list
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3346}));
  EXPECT_EQ(rec().stop, 1);
  struct Case { const char* item; int32_t opened; } cases[] = {{"town", SUB_STR}, {"age(F8.2)", SUB_NUM}, {"nosuch", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A new list for each case makes its item the first one, which alone decides the sub-dialog.
    // "age(F8.2)" is found as "age": the format in brackets is not part of the name.
    value(LIST)->list = OwnedSList(SLIST_NEW(), false);
    SLIST_ADD(value(LIST)->list.get(), 0, c.item, 0);
    int32_t seen = 0;
    // The step runs inside the modal sub-dialog, notes its resource id and cancels it, so that the
    // action can return. An unknown variable opens none and needs no step.
    if (c.opened != 0) pt::pushModalStep([&] {
      const WINDOW front = pt::frontWindow();
      seen = pt::dialogResource(front);
      pu::click(front, CANCEL);
    });
    _SUBDLGFROMSELVAR(words, P);
    EXPECT_EQ(seen, c.opened);
  }
  EXPECT_EQ(alertNumbers().back(), 3361);
  EXPECT_EQ(pt::liveDescriptorCopies(), 0);
  // A check box in place of the list is refused with the alert that the queries give for an
  // unknown id.
  _SUBDLGFROMSELVAR(OpWords::fromParams({CHECK_BOX, SUB_NUM, SUB_STR, 0, 0}), P);
  EXPECT_EQ(alertNumbers().back(), 1068);
}

}  // namespace
