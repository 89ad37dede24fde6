// Expression edits on a procedure dialog opened for real: registered by the
// dialog's opening ops, their mark painted where the caret was while the
// focus is elsewhere and taken away when they get it back, and their
// registrations gone however the dialog closes.
#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "platform/win16.h"
#include "quordlg/expression_edit.h"
#include "quordlg/report.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

constexpr int32_t P = 50, MAIN = 150;
constexpr int32_t OK = 1, CANCEL = 2;
constexpr int32_t EXPR = 321, SECOND = 322, PLAIN = 323, LIST = 331, UNMARK = 41, MISSING = 777;

// Procedure 50: two expression edits registered by the opening ops, a plain
// edit, a list and a button whose ops unregister the second edit.
cbfw::File file() {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  d.push(OK);
  d.push(CANCEL);
  d.edit(EXPR, 64);
  d.edit(SECOND, 64);
  d.edit(PLAIN, 64);
  d.stringList(LIST);
  d.push(UNMARK).on(0, {cbfw::op(108, {SECOND})});
  d.staticText(99, 16);
  d.push(9000 + MAIN).on(0, {cbfw::op(107, {EXPR}), cbfw::op(107, {SECOND})});
  return f;
}

std::vector<pt::DrawCall> drawnOn(HWND win) {
  std::vector<pt::DrawCall> out;
  for (const pt::DrawCall& c : pt::drawing())
    if (c.win == win) out.push_back(c);
  return out;
}

long quiet(WINDOW, EVENT*) { return 1; }

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

class ExpressionEditTest : public DialogTest {
 protected:
  WINDOW openDialog() {
    start(file());
    const WINDOW w = open(MAIN);
    EXPECT_NE(w, 0);
    return w;
  }
};

TEST_F(ExpressionEditTest, OpeningOpsSubclassTheEditsOnce) {
  const WINDOW w = openDialog();
  const HWND edit = ctl(w, EXPR);
  ExpressionEditEntry* e = _FINDEXPRESSIONEDIT(edit);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->procedure, P);
  EXPECT_EQ(e->dialog, MAIN);
  EXPECT_EQ(e->markArmed, 0);
  EXPECT_EQ(pt::windowProc(edit), &EXPRESSIONEDITWNDPROC);
  EXPECT_EQ(e->previousProc, pt::classProc(edit));
  EXPECT_EQ(_FINDEXPRESSIONEDIT(ctl(w, PLAIN)), nullptr);

  // a second registration keeps the one entry, and it still chains to the
  // edit's own procedure (never to itself)
  EXPECT_EQ(_INITEXPRESSIONEDIT(w, EXPR, -1), 1);
  EXPECT_EQ(_FINDEXPRESSIONEDIT(edit), e);
  EXPECT_EQ(e->procedure, P);
  EXPECT_EQ(e->previousProc, pt::classProc(edit));
  EXPECT_EQ(_INITEXPRESSIONEDIT(w, MISSING, P), 0);

  // unregistered, the edit has its own procedure back
  EXPECT_EQ(_CLOSEEXPRESSIONEDIT(w, EXPR, -1), 1);
  EXPECT_EQ(_FINDEXPRESSIONEDIT(edit), nullptr);
  EXPECT_EQ(pt::windowProc(edit), pt::classProc(edit));
  EXPECT_EQ(_CLOSEEXPRESSIONEDIT(w, EXPR, -1), 0);
}

TEST_F(ExpressionEditTest, KeepsItsMarkWhileTheFocusIsElsewhere) {
  const WINDOW w = openDialog();
  const HWND edit = ctl(w, EXPR);
  ExpressionEditEntry* e = _FINDEXPRESSIONEDIT(edit);
  ASSERT_NE(e, nullptr);
  pt::textMetrics(7, 16);

  // before the edit ever had the focus there is no mark to show
  pu::focus(w, PLAIN);
  pu::focus(w, LIST);
  EXPECT_TRUE(drawnOn(edit).empty());

  pu::type(w, EXPR, "ab+");
  EXPECT_EQ(e->focused, 1);
  EXPECT_EQ(e->markArmed, 1);
  pt::clearDrawing();
  const int gdiObjects = pt::liveGdiObjects();
  pu::focus(w, LIST);
  EXPECT_EQ(e->focused, 0);
  // the caret stood after the third character: 2 + 3 * 7 pixels in
  const int32_t x = 2 + 3 * 7, y = 2;
  EXPECT_EQ(e->caretX, x);
  EXPECT_EQ(e->caretY, y);
  std::vector<pt::DrawCall> mark = drawnOn(edit);
  ASSERT_EQ(mark.size(), 2u);
  EXPECT_EQ(mark[0].op, "MoveTo");
  EXPECT_EQ(mark[0].args, (std::vector<int32_t>{x, y}));
  EXPECT_EQ(mark[1].op, "LineTo");
  EXPECT_EQ(mark[1].args, (std::vector<int32_t>{x, y, x, y + 16}));
  EXPECT_EQ(mark[1].penWidth, 2);
  EXPECT_EQ(mark[1].penStyle, PS_SOLID);
  EXPECT_EQ(mark[1].penColor, RGB(0, 0, 0));
  EXPECT_EQ(mark[1].rop, R2_BLACK);
  EXPECT_TRUE(sameRect(pt::lastValidation(edit), RECT{x, y, x + 2, y + 16}));
  EXPECT_EQ(pt::liveGdiObjects(), gdiObjects);
  EXPECT_EQ(pt::openDeviceContexts(), 0);

  // a text clicked in while the list has the focus goes in at the caret;
  // the edit's own painting is followed by the mark at the saved place, not
  // where the caret of another window is
  EXPECT_EQ(SendMessage(edit, kReplaceSelectionMessage, 0, LPARAM("x")), 1);
  EXPECT_EQ(pt::text(edit), "ab+x");
  EXPECT_EQ(SendMessage(ctl(w, PLAIN), kReplaceSelectionMessage, 0, LPARAM("x")), 0);
  EXPECT_EQ(pt::text(ctl(w, PLAIN)), "");
  pt::caretPos(POINT{90, 9});
  pt::clearDrawing();
  SendMessage(edit, WM_PAINT, 0, 0);
  mark = drawnOn(edit);
  ASSERT_EQ(mark.size(), 2u);
  EXPECT_EQ(mark[1].args, (std::vector<int32_t>{x, y, x, y + 16}));

  // the focus back: the mark's area is repainted (erased), nothing drawn
  pt::clearDrawing();
  const int before = pt::invalidations(edit);
  pu::focus(w, EXPR);
  EXPECT_EQ(e->focused, 1);
  EXPECT_EQ(pt::invalidations(edit), before + 1);
  const pt::Invalidation inv = pt::lastInvalidation(edit);
  EXPECT_TRUE(sameRect(inv.rect, RECT{x - 1, y - 2, x + 4, y + 18}));
  EXPECT_TRUE(inv.erase);
  EXPECT_TRUE(drawnOn(edit).empty());
  SendMessage(edit, WM_PAINT, 0, 0);
  EXPECT_TRUE(drawnOn(edit).empty());
}

TEST_F(ExpressionEditTest, AHiddenOrDisabledEditNeverGetsAMark) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    const WINDOW w = openDialog();
    const HWND edit = ctl(w, EXPR), list = ctl(w, LIST);
    pu::type(w, EXPR, "a");
    pu::focus(w, LIST);
    ASSERT_EQ(drawnOn(edit).size(), 2u);
    if (hide) ShowWindow(edit, SW_HIDE);
    else EnableWindow(edit, 0);
    pt::clearDrawing();
    // neither its own painting nor a later loss of the focus shows the mark
    SendMessage(edit, WM_PAINT, 0, 0);
    SetFocus(edit);
    SetFocus(list);
    EXPECT_TRUE(drawnOn(edit).empty());
    ASSERT_NE(_FINDEXPRESSIONEDIT(edit), nullptr);
    EXPECT_EQ(_FINDEXPRESSIONEDIT(edit)->focused, 0);
    SetUp();  // a fresh world and library for the next case
  }
}

TEST_F(ExpressionEditTest, EveryWayTheDialogClosesUnregistersAllItsEdits) {
  struct Case {
    const char* name;
    int act;  // 0 OK, 1 Cancel, 2 close box
  };
  for (const Case& c : {Case{"OK", 0}, Case{"Cancel", 1}, Case{"close box", 2}}) {
    SCOPED_TRACE(c.name);
    const WINDOW w = openDialog();
    const HWND first = ctl(w, EXPR), second = ctl(w, SECOND);
    ASSERT_NE(_FINDEXPRESSIONEDIT(first), nullptr);
    ASSERT_NE(_FINDEXPRESSIONEDIT(second), nullptr);
    pu::type(w, EXPR, "a");
    pu::focus(w, LIST);
    if (c.act == 0) pu::click(w, OK);
    else if (c.act == 1) pu::click(w, CANCEL);
    else pu::closebox(w);
    ASSERT_FALSE(pt::windowAlive(w));
    EXPECT_EQ(_FINDEXPRESSIONEDIT(first), nullptr);
    EXPECT_EQ(_FINDEXPRESSIONEDIT(second), nullptr);
    EXPECT_TRUE(pt::errors().empty());

    // the next opening registers its own new windows, once each
    const WINDOW again = open(MAIN);
    ASSERT_NE(again, 0);
    ExpressionEditEntry* e = _FINDEXPRESSIONEDIT(ctl(again, EXPR));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->markArmed, 0);
    EXPECT_EQ(e->previousProc, pt::classProc(ctl(again, EXPR)));
    SetUp();  // a fresh world and library for the next case
  }
}

TEST_F(ExpressionEditTest, ClosingOneDialogLeavesTheOthersRegistrations) {
  const WINDOW w = openDialog();
  // another dialog's edit, registered without a procedure
  pt::dialogTemplate(4000, {{5, CtlClass::Edit, ""}});
  const WINDOW other = CREATE_RES_DIALOG(WD_MODELESS, 4000, 0, quiet, 0);
  ASSERT_EQ(_INITEXPRESSIONEDIT(other, 5, -1), 1);
  EXPECT_EQ(_FINDEXPRESSIONEDIT(ctl(other, 5))->dialog, 0);

  EXPECT_EQ(_CLOSEEXPRESSIONEDITS(P, MAIN), 1);
  EXPECT_EQ(_FINDEXPRESSIONEDIT(ctl(w, EXPR)), nullptr);
  EXPECT_EQ(_FINDEXPRESSIONEDIT(ctl(w, SECOND)), nullptr);
  EXPECT_NE(_FINDEXPRESSIONEDIT(ctl(other, 5)), nullptr);
  EXPECT_EQ(_CLOSEEXPRESSIONEDITS(P, MAIN), 0);

  // the library heap going takes the rest, and the edit keeps working
  const HWND edit = ctl(other, 5);
  _CLOSEALLEXPRESSIONEDITS();
  EXPECT_EQ(_FINDEXPRESSIONEDIT(edit), nullptr);
  EXPECT_EQ(pt::windowProc(edit), pt::classProc(edit));
  SendMessage(edit, EM_REPLACESEL, 0, LPARAM("ok"));
  EXPECT_EQ(pt::text(edit), "ok");
}

TEST_F(ExpressionEditTest, UnmarkActionFindsAnEditThatIsNotTheFirstRegistered) {
  const WINDOW w = openDialog();
  pu::click(w, UNMARK);
  EXPECT_EQ(_FINDEXPRESSIONEDIT(ctl(w, SECOND)), nullptr);
  EXPECT_EQ(pt::windowProc(ctl(w, SECOND)), pt::classProc(ctl(w, SECOND)));
  EXPECT_NE(_FINDEXPRESSIONEDIT(ctl(w, EXPR)), nullptr);

  // an id the procedure lacks: alert 1068 with it, nothing registered
  _MARKTHECURSOR(OpWords::fromParams({MISSING, 0, 0, 0, 0}), P);
  _UNMARKTHECURSOR(OpWords::fromParams({MISSING, 0, 0, 0, 0}), P);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1068, 1068}));
  _MARKTHECURSOR(OpWords::fromParams({SECOND, 0, 0, 0, 0}), P);
  EXPECT_NE(_FINDEXPRESSIONEDIT(ctl(w, SECOND)), nullptr);
}

TEST_F(ExpressionEditTest, AWindowWithoutAnEntryGoesToItsClassProcedure) {
  const WINDOW w = openDialog();
  // the edit's procedure is the expression edits' one, but no entry names it
  const HWND edit = ctl(w, PLAIN);
  pt::notifyTextChanges(false);
  SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EXPRESSIONEDITWNDPROC));
  const int beeps = pt::beeps();
  EXPECT_EQ(SendMessage(edit, EM_REPLACESEL, 0, LPARAM("abc")), 0);
  EXPECT_EQ(pt::text(edit), "abc");
  EXPECT_EQ(pt::beeps(), beeps + 1);
}

TEST_F(ExpressionEditTest, AFailedAllocationRegistersNothing) {
  const WINDOW w = openDialog();
  const HWND edit = ctl(w, PLAIN);
  pt::failAllocation(1);
  EXPECT_EQ(_INITEXPRESSIONEDIT(w, PLAIN, P), 0);
  EXPECT_EQ(_FINDEXPRESSIONEDIT(edit), nullptr);
  EXPECT_EQ(pt::windowProc(edit), pt::classProc(edit));
  EXPECT_EQ(pt::transcript().back(), "outofmemory");
}

TEST_F(ExpressionEditTest, TitleEditsLoseTheirMarkThroughTheReportRoutine) {
  const WINDOW w = openDialog();
  const HWND edit = ctl(w, EXPR);
  ExpressionEditEntry* e = _FINDEXPRESSIONEDIT(edit);
  ASSERT_NE(e, nullptr);
  // not armed yet: the routine arms it and nothing is repainted
  const int before = pt::invalidations(edit);
  _UNMARKEDITCURSOR(MAIN, EXPR, P);
  EXPECT_EQ(e->markArmed, 1);
  EXPECT_EQ(pt::invalidations(edit), before);
  // armed with a mark: its area is repainted and the saved place starts over
  pu::type(w, EXPR, "ab");
  pu::focus(w, LIST);
  const RECT area = e->markArea();
  _UNMARKEDITCURSOR(MAIN, EXPR, P);
  EXPECT_TRUE(sameRect(pt::lastInvalidation(edit).rect, area));
  EXPECT_EQ(e->caretX, 0);
  EXPECT_EQ(e->caretY, 0);
  EXPECT_EQ(e->focused, 0);
  // another procedure's or dialog's edit is left alone
  e->caretX = 5;
  _UNMARKEDITCURSOR(MAIN, EXPR, P + 1);
  _UNMARKEDITCURSOR(MAIN + 1, EXPR, P);
  EXPECT_EQ(e->caretX, 5);
}
