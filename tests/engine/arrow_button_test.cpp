// The ArrowButton window class: state words, mouse and keyboard, painting.
#include <gtest/gtest.h>

#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"

namespace {

// Clicks reach the tests through this list: the button sends WM_COMMAND to its parent, parentProc
// appends both message parameters, and a test checks how many arrived and what they held. It is
// global because a window procedure cannot reach the fixture, so SetUp empties it; otherwise a
// click from one test would count in the next.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT parentProc(HWND win, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    g_commands.emplace_back(wParam, lParam);
    return 0;
  }
  return DefWindowProc(win, msg, wParam, lParam);
}

// Each coordinate passes through int16_t and uint16_t so that a negative one keeps its 16-bit
// pattern: at(-5, 40) packs 0xFFFB into the low word and 0x0028 into the high word. The button has
// to read the words back as signed to see such a point as outside.
LPARAM at(int x, int y) { return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y))); }

class ArrowButtonTest : public ::testing::Test {
 protected:
  // The parent's class must be registered before CreateWindow names it, and _INITARROWBUTTON runs
  // last so that a test body can call button() at once. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override {
    resetLibraryForTests();
    plat::testing::reset();
    g_commands.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = parentProc;
    wc.lpszClassName = "TestParent";
    ASSERT_NE(RegisterClass(&wc), 0);
    parent = CreateWindow("TestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    ASSERT_NE(parent, 0);
    _INITARROWBUTTON();
  }
  // The error list is compared before the clean-up and the resets, so each test also asserts that
  // its own calls left no platform error behind.
  void TearDown() override {
    EXPECT_EQ(plat::testing::errors(), std::vector<std::string>{});
    _CLEANUPARROWBUTTON();
    resetLibraryForTests();
    plat::testing::reset();
  }
  // The painting tests compute their coordinates from the default 31 x 25 size, and the click
  // tests expect the control id 50 in wParam, so changing either default changes their expected
  // numbers. EXPECT_NE is used because a fatal ASSERT cannot stand in a function that returns a
  // value.
  HWND button(uint32_t style = 0, int w = 31, int h = 25) {
    const HWND b = CreateWindow("ArrowButton", "", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent, HMENU(50),
                                0, nullptr);
    EXPECT_NE(b, 0);
    return b;
  }
  // Returns copies in drawing order, so a result stays usable after the record is cleared. Tests
  // clear the record just before WM_PAINT, which makes the counts below those of a single
  // painting.
  static std::vector<plat::testing::DrawCall> calls(const std::string& op) {
    std::vector<plat::testing::DrawCall> out;
    for (const auto& c : plat::testing::drawing())
      if (c.op == op) out.push_back(c);
    return out;
  }
  HWND parent = 0;
};

}  // namespace

TEST_F(ArrowButtonTest, DirectionComesFromTheStyleAndOnlyZeroToThreeChangeIt) {
  struct Case { uint32_t style; int16_t dir; };
  // The combined styles fix the precedence: ABS_UP with ABS_DOWN gives up, ABS_RIGHT with ABS_UP
  // gives right, and a style with no direction bit gives left.
  for (const Case& c : {Case{0, ARROW_LEFT}, Case{ABS_RIGHT, ARROW_RIGHT}, Case{ABS_UP, ARROW_UP},
                        Case{ABS_DOWN, ARROW_DOWN}, Case{ABS_UP | ABS_DOWN, ARROW_UP},
                        Case{ABS_RIGHT | ABS_UP, ARROW_RIGHT}}) {
    const HWND b = button(c.style);
    EXPECT_EQ(_GETARROWBUTTONDIRECTION(b), c.dir) << c.style;
    _CLOSEARROWBUTTON(b);
    EXPECT_FALSE(IsWindow(b));
  }
  const HWND b = button(ABS_UP);
  _SETARROWBUTTONDIRECTION(b, 4);
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(b), ARROW_UP);
  _SETARROWBUTTONDIRECTION(b, -1);
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(b), ARROW_UP);
  // Sent as a raw message, so the range check has to hold in the window procedure and not just in
  // the helper. WPARAM is unsigned, so -2 arrives as a large value that must not pass for a
  // direction.
  SendMessage(b, ABM_SETDIRECTION, WPARAM(intptr_t(-2)), 0);
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(b), ARROW_UP);
  _SETARROWBUTTONDIRECTION(b, ARROW_DOWN);
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(b), ARROW_DOWN);
}

TEST_F(ArrowButtonTest, ClickOnlyWhenReleasedInside) {
  const HWND b = button();
  // press, leave, release outside: no command
  SendMessage(b, WM_LBUTTONDOWN, 0, at(5, 5));
  EXPECT_EQ(GetWindowWord(b, ABW_CAPTURED), 1);
  EXPECT_EQ(GetWindowWord(b, ABW_PRESSED), 1);
  EXPECT_EQ(plat::testing::capture(), b);
  EXPECT_EQ(GetFocus(), b);
  // (-5, 40) is outside the 31 x 25 client area on both axes. The pressed word drops while the
  // capture stays, and the capture is what lets the button still receive the release that follows.
  SendMessage(b, WM_MOUSEMOVE, 0, at(-5, 40));
  EXPECT_EQ(GetWindowWord(b, ABW_PRESSED), 0);
  SendMessage(b, WM_LBUTTONUP, 0, at(-5, 40));
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(plat::testing::capture(), 0);
  // press, leave, come back, release: one command with the id and the handle
  SendMessage(b, WM_LBUTTONDOWN, 0, at(5, 5));
  SendMessage(b, WM_MOUSEMOVE, 0, at(100, 5));
  SendMessage(b, WM_MOUSEMOVE, 0, at(6, 6));
  EXPECT_EQ(GetWindowWord(b, ABW_PRESSED), 1);
  SendMessage(b, WM_LBUTTONUP, 0, at(6, 6));
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].first, 50u);
  // This is the 16-bit layout of WM_COMMAND: the id in wParam, the control's handle in the low
  // word of lParam and the notification code, here 0, in the high word.
  EXPECT_EQ(LOWORD(g_commands[0].second), uint16_t(b));
  EXPECT_EQ(HIWORD(g_commands[0].second), 0);
  EXPECT_EQ(GetWindowWord(b, ABW_PRESSED), 0);
  EXPECT_EQ(GetWindowWord(b, ABW_CAPTURED), 0);
  // a release without a press does nothing
  SendMessage(b, WM_LBUTTONUP, 0, at(6, 6));
  EXPECT_EQ(g_commands.size(), 1u);
}

TEST_F(ArrowButtonTest, DoubleClickIsTwoPresses) {
  const HWND b = button();
  SendMessage(b, WM_LBUTTONDOWN, 0, at(5, 5));
  SendMessage(b, WM_LBUTTONUP, 0, at(5, 5));
  // Windows can send WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN of a fast pair. If it
  // did not start a press, the release after it would send nothing and the count would stay at 1.
  SendMessage(b, WM_LBUTTONDBLCLK, 0, at(5, 5));
  SendMessage(b, WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(g_commands.size(), 2u);
}

TEST_F(ArrowButtonTest, SpaceKeyClicksOtherKeysAreNotHandled) {
  const HWND b = button();
  SetFocus(b);
  // The return value separates handled keys from the rest: 1 for space, 0 for Return. The single
  // command counted below shows that Return did not click either.
  EXPECT_EQ(SendMessage(b, WM_KEYDOWN, VK_SPACE, 0), 1);
  EXPECT_EQ(SendMessage(b, WM_KEYDOWN, VK_RETURN, 0), 0);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].first, 50u);
}

TEST_F(ArrowButtonTest, LosingTheFocusMidPressEndsThePress) {
  const HWND b = button();
  SendMessage(b, WM_LBUTTONDOWN, 0, at(5, 5));
  // Moving the focus sends WM_KILLFOCUS while the mouse button is still down. Capture and pressed
  // state have to go together, so that the later release, although inside the button, finds no
  // press to complete.
  SetFocus(parent);
  EXPECT_EQ(GetWindowWord(b, ABW_FOCUSED), 0);
  EXPECT_EQ(GetWindowWord(b, ABW_CAPTURED), 0);
  EXPECT_EQ(GetWindowWord(b, ABW_PRESSED), 0);
  EXPECT_EQ(plat::testing::capture(), 0);
  SendMessage(b, WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_TRUE(g_commands.empty());
  // losing it to no window hands it to the parent
  SetFocus(b);
  EXPECT_EQ(GetWindowWord(b, ABW_FOCUSED), 1);
  // wParam of WM_KILLFOCUS names the window that gains the focus, so 0 stands for none.
  SendMessage(b, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(GetFocus(), parent);
}

TEST_F(ArrowButtonTest, DefaultAndEnabledStates) {
  const HWND b = button(WS_DISABLED);
  EXPECT_EQ(GetWindowWord(b, ABW_ENABLED), 0);
  _ENABLEARROWBUTTON(b, 1);
  EXPECT_EQ(GetWindowWord(b, ABW_ENABLED), 1);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_UNDEFPUSHBUTTON);
  // lParam of ABM_SETDEFAULT asks for the repaint, independently of the state. The count taken
  // here must be unchanged after the call with lParam 0, although the state changed, and higher
  // after the call with lParam 1.
  const int before = plat::testing::invalidations(b);
  SendMessage(b, ABM_SETDEFAULT, 1, 0);
  EXPECT_EQ(plat::testing::invalidations(b), before);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_DEFPUSHBUTTON);
  SendMessage(b, ABM_SETDEFAULT, 7, 1);  // neither 0 nor 1: unchanged, but repainted
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_DEFPUSHBUTTON);
  EXPECT_GT(plat::testing::invalidations(b), before);
  SendMessage(b, ABM_SETDEFAULT, 0, 0);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_UNDEFPUSHBUTTON);
}

TEST_F(ArrowButtonTest, ArrowSquareAndTriangle) {
  // 31 x 25: the smaller side 25 is odd, so the square's side is 25 - 13 = 12,
  // centred at (9, 6); a focused button frames it 3 pixels wider.
  const HWND b = button(ABS_RIGHT);
  SetFocus(b);
  plat::testing::clearDrawing();
  SendMessage(b, WM_PAINT, 0, 0);
  const auto focus = calls("FocusRect");
  ASSERT_EQ(focus.size(), 1u);
  // The square is (9, 6)-(21, 18): (31 - 12) / 2 and (25 - 12) / 2 round down to 9 and 6. Three
  // pixels outward on each side give 6, 3, 24, 21.
  EXPECT_EQ(focus[0].args, (std::vector<int32_t>{6, 3, 24, 21}));
  // With l = 9, t = 6, b = 18 and h = 6 the base lies at x = 9 + 3 = 12 and the tip at x = 12 + 6
  // = 18, halfway down at y = 12.
  const auto poly = calls("Polygon");
  ASSERT_EQ(poly.size(), 1u);
  // right: (l + h/2, b), (l + h/2, t), (l + h/2 + h, t + h) with h = 6
  EXPECT_EQ(poly[0].args, (std::vector<int32_t>{12, 18, 12, 6, 18, 12}));
  EXPECT_EQ(poly[0].brushKind, 1);
  EXPECT_EQ(poly[0].brushColor, GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(poly[0].penColor, GetSysColor(COLOR_BTNSHADOW));
  const auto frame = calls("RoundRect");
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].args, (std::vector<int32_t>{0, 0, 31, 25, 4, 4}));
  EXPECT_EQ(frame[0].penWidth, 1);
  // pressed: the square moves 2 pixels right and down
  SendMessage(b, WM_LBUTTONDOWN, 0, at(5, 5));
  // Cleared after the press, so that the one focus rectangle expected below comes from this
  // WM_PAINT and not from drawing done by the press itself.
  plat::testing::clearDrawing();
  SendMessage(b, WM_PAINT, 0, 0);
  ASSERT_EQ(calls("FocusRect").size(), 1u);
  EXPECT_EQ(calls("FocusRect")[0].args, (std::vector<int32_t>{8, 5, 26, 23}));
  EXPECT_EQ(plat::testing::openDeviceContexts(), 0);
}

TEST_F(ArrowButtonTest, TriangleByDirection) {
  // The points are compared in drawing order, so their sequence matters as well as the shape.
  // Left: the tip is at x = 9 + 3 = 12 and the base at x = 12 + 6 = 18. Up: the tip is at y = 6 +
  // 3 = 9 and the base at y = 15. Down swaps those two heights.
  struct Case { uint32_t style; std::vector<int32_t> points; };
  // square (9, 6)-(21, 18), h = 6
  const Case cases[] = {
      {0, {12, 12, 18, 6, 18, 18}},
      {ABS_UP, {9, 15, 15, 9, 21, 15}},
      {ABS_DOWN, {9, 9, 21, 9, 15, 15}},
  };
  for (const Case& c : cases) {
    const HWND b = button(c.style);
    plat::testing::clearDrawing();
    SendMessage(b, WM_PAINT, 0, 0);
    const auto poly = calls("Polygon");
    ASSERT_EQ(poly.size(), 1u);
    EXPECT_EQ(poly[0].args, c.points) << c.style;
    _CLOSEARROWBUTTON(b);
  }
}

TEST_F(ArrowButtonTest, DisabledArrowAndSmallButtons) {
  const HWND b = button(WS_DISABLED);
  plat::testing::sysColor(COLOR_GRAYTEXT, RGB(1, 2, 3));
  plat::testing::clearDrawing();
  SendMessage(b, WM_PAINT, 0, 0);
  ASSERT_EQ(calls("Polygon").size(), 1u);
  EXPECT_EQ(calls("Polygon")[0].brushKind, 1);
  EXPECT_EQ(calls("Polygon")[0].brushColor, RGB(1, 2, 3));
  // Once the gray text colour equals the button face, a solid arrow would vanish into the
  // background, so the painting has to change to the pattern brush.
  plat::testing::sysColor(COLOR_GRAYTEXT, GetSysColor(COLOR_BTNFACE));
  plat::testing::clearDrawing();
  SendMessage(b, WM_PAINT, 0, 0);
  EXPECT_EQ(calls("Polygon")[0].brushKind, 2);  // the checkerboard pattern
  // a client area too small for an arrow draws none
  const HWND tiny = button(0, 10, 12);
  plat::testing::clearDrawing();
  SendMessage(tiny, WM_PAINT, 0, 0);
  EXPECT_TRUE(calls("Polygon").empty());
  // The frame is still drawn, which shows that the painting ran and left out just the arrow.
  EXPECT_EQ(calls("RoundRect").size(), 1u);
}

TEST_F(ArrowButtonTest, CleanupReleasesThePatternAndInitStartsAfresh) {
  // Taken after SetUp has run _INITARROWBUTTON, so the count includes the pattern. The clean-up
  // must lower it by exactly one and a new start must bring it back to this number.
  const int withPattern = plat::testing::liveGdiObjects();
  _CLEANUPARROWBUTTON();
  EXPECT_EQ(plat::testing::liveGdiObjects(), withPattern - 1);
  _INITARROWBUTTON();
  EXPECT_EQ(plat::testing::liveGdiObjects(), withPattern);
  _INITARROWBUTTON();  // once only
  EXPECT_EQ(plat::testing::liveGdiObjects(), withPattern);
  // the class stays registered through the clean-up: a button made after it
  // is a working arrow button
  _CLEANUPARROWBUTTON();
  const HWND late = button();
  EXPECT_EQ(SendMessage(late, ABM_GETDIRECTION, 0, 0), ARROW_LEFT);
  // The pattern was released above, and the disabled arrow painted next needs it again because
  // gray text is set to the face colour.
  _INITARROWBUTTON();
  const HWND b = button(WS_DISABLED);
  plat::testing::sysColor(COLOR_GRAYTEXT, GetSysColor(COLOR_BTNFACE));
  plat::testing::clearDrawing();
  SendMessage(b, WM_PAINT, 0, 0);
  EXPECT_EQ(calls("Polygon")[0].brushKind, 2);
  EXPECT_EQ(plat::testing::liveGdiObjects(), withPattern);  // painting leaks no object
  EXPECT_TRUE(plat::testing::errors().empty());
}

TEST_F(ArrowButtonTest, CreatedHiddenMovedShownThroughTheRoutines) {
  // The rectangle spans 71 - 40 = 31 by 45 - 20 = 25 pixels, the client size checked below. Moving
  // the right edge to 91 then gives 91 - 40 = 51.
  RCT r;
  r.top = 20;
  r.left = 40;
  r.bottom = 45;
  r.right = 71;
  const HWND b = _NEWWINDOWARROWBUTTON(&r, parent, 60);
  ASSERT_NE(b, 0);
  EXPECT_EQ(plat::testing::windowClass(b), "ArrowButton");
  EXPECT_EQ(GetDlgCtrlID(b), 60);
  EXPECT_FALSE(plat::testing::visible(b));
  _SHOWARROWBUTTON(b, 1);
  EXPECT_TRUE(plat::testing::visible(b));
  RECT client;
  GetClientRect(b, &client);
  EXPECT_EQ(client.right - client.left, 31);
  EXPECT_EQ(client.bottom - client.top, 25);
  r.right = 91;
  _MOVEARROWBUTTON(b, &r);
  GetClientRect(b, &client);
  EXPECT_EQ(client.right - client.left, 51);
  _SHOWARROWBUTTON(b, 0);
  EXPECT_FALSE(plat::testing::visible(b));
  _ENABLEARROWBUTTON(b, 0);
  EXPECT_FALSE(IsWindowEnabled(b));
  EXPECT_EQ(GetWindowWord(b, ABW_ENABLED), 0);
}

namespace {

// The pen moves of one painting, in drawing order: where each move or line ends.
struct Stroke { std::string op; int32_t x, y; int32_t width; COLORREF color; };
std::vector<Stroke> strokes() {
  std::vector<Stroke> out;
  for (const auto& c : plat::testing::drawing())
    if (c.op == "MoveTo" || c.op == "LineTo") {
      const size_t at = c.op == "LineTo" ? 2 : 0;  // a line is recorded with its start and its end
      out.push_back({c.op, c.args.at(at), c.args.at(at + 1), c.penWidth, c.penColor});
    }
  return out;
}

}  // namespace

TEST_F(ArrowButtonTest, BevelFollowsThePressedAndDefaultStates) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), white = RGB(255, 255, 255);
  // An edge is one MoveTo and two LineTo, so raised and default buttons have nine strokes and a
  // pressed one, with just its upper left shadow, has three. The lower right shadow of a raised
  // button runs at x = 31 - 2 = 29 and y = 25 - 2 = 23; for the default button these become 28 and
  // 22.
  struct Case {
    const char* name;
    bool pressed, isDefault;
    int32_t framePen;
    std::vector<Stroke> bevel;   // the arrow's own white line follows these
  };
  // 31 x 25 client; the default button's bevel sits 1 pixel further in
  const Case cases[] = {
      {"raised", false, false, 1,
       {{"MoveTo", 2, 23, 2, shadow}, {"LineTo", 29, 23, 2, shadow}, {"LineTo", 29, 2, 2, shadow},
        {"MoveTo", 1, 23, 1, white}, {"LineTo", 1, 1, 1, white}, {"LineTo", 29, 1, 1, white},
        {"MoveTo", 2, 22, 2, shadow}, {"LineTo", 2, 2, 2, shadow}, {"LineTo", 28, 2, 2, shadow}}},
      {"pressed", true, false, 1,
       {{"MoveTo", 2, 23, 2, shadow}, {"LineTo", 2, 2, 2, shadow}, {"LineTo", 29, 2, 2, shadow}}},
      {"default", false, true, 2,
       {{"MoveTo", 3, 22, 2, shadow}, {"LineTo", 28, 22, 2, shadow}, {"LineTo", 28, 3, 2, shadow},
        {"MoveTo", 2, 22, 1, white}, {"LineTo", 2, 2, 1, white}, {"LineTo", 28, 2, 1, white},
        {"MoveTo", 3, 21, 2, shadow}, {"LineTo", 3, 3, 2, shadow}, {"LineTo", 27, 3, 2, shadow}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND b = button();
    if (c.isDefault) SendMessage(b, ABM_SETDEFAULT, 1, 0);
    if (c.pressed) SendMessage(b, WM_LBUTTONDOWN, 0, at(5, 5));
    plat::testing::clearDrawing();
    SendMessage(b, WM_PAINT, 0, 0);
    const auto frame = calls("RoundRect");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].args, (std::vector<int32_t>{0, 0, 31, 25, 4, 4}));  // the frame covers the client area
    EXPECT_EQ(frame[0].penWidth, c.framePen);
    EXPECT_EQ(frame[0].penColor, GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(frame[0].brushColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(frame[0].textColor, GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(frame[0].bkColor, GetSysColor(COLOR_BTNFACE));
    const auto got = strokes();
    // The two extra strokes are the MoveTo and LineTo of the arrow's white line, which come last.
    ASSERT_EQ(got.size(), c.bevel.size() + 2);
    for (size_t i = 0; i < c.bevel.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].op, c.bevel[i].op);
      EXPECT_EQ(got[i].x, c.bevel[i].x);
      EXPECT_EQ(got[i].y, c.bevel[i].y);
      EXPECT_EQ(got[i].color, c.bevel[i].color);
      if (c.bevel[i].color == shadow) {
        EXPECT_EQ(got[i].width, 2);
      }
    }
    // the arrow's white line runs from its first point to its second
    const auto poly = calls("Polygon");
    ASSERT_EQ(poly.size(), 1u);
    const Stroke& from = got[got.size() - 2];
    const Stroke& to = got.back();
    // Comparing with the polygon of the same painting, instead of fixed numbers, also covers the
    // pressed case, where the arrow has moved. For the unpressed left arrow the line runs from
    // (12, 12) to (18, 6).
    EXPECT_EQ((std::vector<int32_t>{from.x, from.y, to.x, to.y}),
              (std::vector<int32_t>(poly[0].args.begin(), poly[0].args.begin() + 4)));
    EXPECT_EQ(to.color, white);
    // Releasing far outside ends the press of the pressed case without a click, so the capture is
    // gone before the button is closed.
    SendMessage(b, WM_LBUTTONUP, 0, at(100, 100));
    _CLOSEARROWBUTTON(b);
  }
  EXPECT_EQ(plat::testing::openDeviceContexts(), 0);
}

// The parent may close the dialog, and so destroy the button, while it handles
// the click: the button is already shown released when the command arrives.
TEST_F(ArrowButtonTest, ClickArrivesAfterTheButtonIsShownReleased) {
  // A lambda used as a window procedure cannot capture, so what it shares with the test is static.
  // Statics outlive the test, hence the list is emptied before use.
  static HWND s_button = 0;
  static std::vector<int> s_pressedAtClick;
  static size_t s_drawnAtClick = 0;
  s_pressedAtClick.clear();
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND win, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_COMMAND) {
      s_pressedAtClick.push_back(GetWindowWord(s_button, ABW_PRESSED));
      s_drawnAtClick = plat::testing::drawing().size();
      // The button is destroyed while its own message handler is still running further up the call
      // stack. That handler must have finished with its state words and drawing before it sends
      // the command.
      DestroyWindow(s_button);
      return 0;
    }
    return DefWindowProc(win, msg, wParam, lParam);
  };
  wc.lpszClassName = "ClosingParent";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND closing = CreateWindow("ClosingParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "space key");
    s_button = CreateWindow("ArrowButton", "", WS_CHILD | WS_VISIBLE, 10, 10, 31, 25, closing, HMENU(70), 0, nullptr);
    ASSERT_NE(s_button, 0);
    if (mouse) {
      SendMessage(s_button, WM_LBUTTONDOWN, 0, at(5, 5));
      // Cleared between press and release, so the count taken when the command arrives covers
      // nothing but the repaint caused by the release.
      plat::testing::clearDrawing();
      SendMessage(s_button, WM_LBUTTONUP, 0, at(5, 5));
      EXPECT_GT(s_drawnAtClick, 0u);  // repainted released before the click went out
    } else {
      SetFocus(s_button);
      SendMessage(s_button, WM_KEYDOWN, VK_SPACE, 0);
    }
    EXPECT_FALSE(IsWindow(s_button));
  }
  // One entry for each route, mouse and then space key. Two entries also prove that either route
  // sent exactly one command.
  EXPECT_EQ(s_pressedAtClick, (std::vector<int>{0, 0}));
  EXPECT_EQ(plat::testing::capture(), 0);
  EXPECT_EQ(plat::testing::openDeviceContexts(), 0);
}

TEST_F(ArrowButtonTest, DialogItemButtons) {
  plat::testing::ControlTemplate t{};
  t.id = 80;
  t.cls = CtlClass::Other;
  t.style = ABS_DOWN;
  t.windowClass = "ArrowButton";
  plat::testing::dialogTemplate(700, {t});
  const WINDOW dialog = CREATE_RES_DIALOG(WD_MODELESS, 700, 0, [](WINDOW, EVENT*) -> long { return 0; }, 0);
  ASSERT_NE(dialog, 0);
  // The button already exists as a dialog item, made from the template; the down direction checked
  // below comes from the template's style.
  const HWND b = _NEWDIALOGARROWBUTTON(dialog, 80);
  ASSERT_NE(b, 0);
  EXPECT_EQ(plat::testing::windowClass(b), "ArrowButton");
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(b), ARROW_DOWN);
  _DLGSETARROWBUTTONDIRECTION(dialog, 80, ARROW_LEFT);
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(b), ARROW_LEFT);
  EXPECT_EQ(_NEWDIALOGARROWBUTTON(dialog, 81), 0);
  _DLGSETARROWBUTTONDIRECTION(dialog, 81, ARROW_UP);  // no such item: nothing
  EXPECT_EQ(_GETARROWBUTTONDIRECTION(0), 0);
}
