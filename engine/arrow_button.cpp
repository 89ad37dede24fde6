// The "ArrowButton" window class: a push button showing a triangular arrow,
// placed between a source list and a target list.
#include <algorithm>
#include <array>

#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"

namespace {

// Implements a child window class that draws a bevelled push button with an arrow and turns mouse
// and space-bar input into WM_COMMAND for its parent. Each button keeps its state in words of its
// own window memory: the window procedure changes them and painting reads them back, so buttons
// share only the class registration and one pattern bitmap. _INITARROWBUTTON has to run before a
// button is created. The other exported functions work on a window handle, mostly by sending
// messages that end in the window procedure.
bool g_registered = false;
// Zero before start-up and after the clean-up; paint then falls back to a solid gray arrow.
HBITMAP g_pattern = 0;
constexpr const char* kClassName = "ArrowButton";

uint16_t word(HWND w, int32_t off) { return GetWindowWord(w, off); }
void setWord(HWND w, int32_t off, uint16_t v) { SetWindowWord(w, off, v); }

struct Square {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The arrow's square: the smaller client side less 12 (13 when odd), never
// negative, centred and moved 2 pixels right and down while pressed.
Square arrowSquare(const RECT& client, bool pressed) {
  const int32_t w = client.right - client.left, h = client.bottom - client.top;
  const int32_t m = std::min(w, h);
  // Taking 13 from an odd side keeps d even, so triangle can halve it exactly. A 30 x 24 client
  // gives d = 12, left 9 and top 6; a smaller side of 13 or less gives an empty square.
  const int32_t d = std::max(0, m - (m % 2 != 0 ? 13 : 12));
  Square s;
  s.left = client.left + (w - d) / 2;
  s.top = client.top + (h - d) / 2;
  if (pressed) {
    s.left += 2;
    s.top += 2;
  }
  s.right = s.left + d;
  s.bottom = s.top + d;
  return s;
}

// The arrow is h deep and 2h wide. For the square 9,6 to 21,18 h is 6, and the right arrow is
// (12,18), (12,6), (18,12). The first two points must stay an edge facing left or up, because
// paint draws the white highlight between them. Any unlisted direction comes out as left.
std::array<POINT, 3> triangle(int16_t dir, const Square& s) {
  const int32_t h = (s.right - s.left) / 2;
  const int32_t l = s.left, t = s.top, r = s.right, b = s.bottom;
  switch (dir) {
    case ARROW_RIGHT: return {POINT{l + h / 2, b}, POINT{l + h / 2, t}, POINT{l + h / 2 + h, t + h}};
    case ARROW_UP: return {POINT{l, b - h / 2}, POINT{l + h, b - h / 2 - h}, POINT{r, b - h / 2}};
    case ARROW_DOWN: return {POINT{l, t + h / 2}, POINT{r, t + h / 2}, POINT{l + h, t + h / 2 + h}};
    default: return {POINT{l + h / 2, t + h}, POINT{l + h / 2 + h, t}, POINT{l + h / 2 + h, b}};
  }
}

void line(HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

// Redraws the whole button from its state words, on a DC from either BeginPaint or GetDC.
void paint(HWND win, HDC dc) {
  RECT client;
  GetClientRect(win, &client);
  const bool pressed = word(win, ABW_PRESSED) != 0;
  const bool isDefault = word(win, ABW_DEFAULT) != 0;
  const bool enabled = word(win, ABW_ENABLED) != 0;
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF text = GetSysColor(COLOR_BTNTEXT), gray = GetSysColor(COLOR_GRAYTEXT);
  SetTextColor(dc, text);
  SetBkColor(dc, face);

  // frame
  const HPEN framePen = CreatePen(PS_INSIDEFRAME, isDefault ? 2 : 1, GetSysColor(COLOR_WINDOWFRAME));
  const HBRUSH faceBrush = CreateSolidBrush(face);
  // Only these first two SelectObject results are the DC's own objects; they are kept to be put
  // back before the deletions.
  const HGDIOBJ oldPen = SelectObject(dc, framePen);
  const HGDIOBJ oldBrush = SelectObject(dc, faceBrush);
  // The face brush fills the inside, which wipes the previous picture; repaint relies on this, as
  // it erases nothing itself.
  RoundRect(dc, client.left, client.top, client.right, client.bottom, 4, 4);
  RECT r = client;
  // The default frame is 2 pixels wide, so the bevel moves in by one.
  if (isDefault) {
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
  }

  // bevel
  const HPEN shadowPen = CreatePen(PS_INSIDEFRAME, 2, shadow);
  SelectObject(dc, shadowPen);
  // A pressed button has its shadow along the left and top, a raised one along the right and
  // bottom with white opposite.
  if (pressed) {
    line(dc, r.left + 2, r.bottom - 2, r.left + 2, r.top + 2, r.right - 2, r.top + 2);
  } else {
    line(dc, r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 2, r.right - 2, r.top + 2);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    line(dc, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1, r.right - 2, r.top + 1);
    SelectObject(dc, shadowPen);
    line(dc, r.left + 2, r.bottom - 3, r.left + 2, r.top + 2, r.right - 3, r.top + 2);
  }

  // arrow
  const Square sq = arrowSquare(client, pressed);
  HBRUSH fill = 0;
  HPEN outline = 0;
  // In a client too small for an arrow, fill and outline stay zero and the deletions below skip
  // them.
  if (sq.right > sq.left) {
    // A disabled arrow is gray, but where the button face has that same gray it would vanish, so
    // the checkerboard mixes the text and face colours set on the DC above.
    if (enabled) fill = CreateSolidBrush(text);
    else if (face == gray && g_pattern != 0) fill = CreatePatternBrush(g_pattern);
    else fill = CreateSolidBrush(gray);
    outline = CreatePen(PS_SOLID, 1, shadow);
    SelectObject(dc, fill);
    SelectObject(dc, outline);
    const auto pts = triangle(int16_t(word(win, ABW_DIRECTION)), sq);
    Polygon(dc, pts.data(), 3);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, pts[0].x, pts[0].y);
    LineTo(dc, pts[1].x, pts[1].y);
  }
  // A GDI object must not be deleted while selected, so the old ones go back first.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (fill != 0) DeleteObject(fill);
  if (outline != 0) DeleteObject(outline);
  DeleteObject(framePen);
  DeleteObject(faceBrush);
  DeleteObject(shadowPen);

  // DrawFocusRect inverts pixels, so a second drawing would remove the rectangle; the refilled
  // face prevents that. The 3 pixel margin fits in the 6 left around the arrow, even when it is
  // shifted by 2.
  if (word(win, ABW_FOCUSED) != 0) {
    const RECT focus{sq.left - 3, sq.top - 3, sq.right + 3, sq.bottom + 3};
    DrawFocusRect(dc, &focus);
  }
}

// Draws at once instead of waiting for WM_PAINT, so the button follows the mouse immediately.
void repaint(HWND win) {
  const HDC dc = GetDC(win);
  if (dc == 0) return;
  paint(win, dc);
  ReleaseDC(win, dc);
}

// SendMessage returns only after the parent has handled the command, and the button may be gone by
// then; callers must not touch the window afterwards.
void click(HWND win) {
  const HWND parent = GetParent(win);
  if (parent != 0) SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(win)), MAKELPARAM(uint16_t(win), 0));
}

bool inside(HWND win, LPARAM lParam) {
  RECT client;
  GetClientRect(win, &client);
  // With the mouse captured, positions left of or above the client are negative: -5 arrives as
  // 65531 and needs the signed cast to count as outside.
  const POINT pt{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
  return PtInRect(&client, pt) != 0;
}

// The capture brings moves and the release here even when the pointer leaves the button. The words
// are set before SetFocus and repaint, so whatever draws next shows the pressed state.
void press(HWND win) {
  SetCapture(win);
  setWord(win, ABW_CAPTURED, 1);
  setWord(win, ABW_PRESSED, 1);
  SetFocus(win);
  repaint(win);
}

}  // namespace

extern "C" {

LRESULT ARROWBUTTONWNDPROC(HWND win, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      const uint32_t style = cs != nullptr ? cs->style : 0;
      for (int32_t off : {ABW_CAPTURED, ABW_FOCUSED, ABW_PRESSED, ABW_DEFAULT}) setWord(win, off, 0);
      // WM_ENABLE reports only later changes, so the initial state has to come from the style.
      setWord(win, ABW_ENABLED, (style & WS_DISABLED) != 0 ? 0 : 1);
      // Left applies when no direction style is set; with several set, right wins over up and up
      // over down.
      int16_t dir = ARROW_LEFT;
      if (style & ABS_RIGHT) dir = ARROW_RIGHT;
      else if (style & ABS_UP) dir = ARROW_UP;
      else if (style & ABS_DOWN) dir = ARROW_DOWN;
      setWord(win, ABW_DIRECTION, uint16_t(dir));
      return 0;  // creation goes on
    }
    case WM_SETFOCUS:
      setWord(win, ABW_FOCUSED, 1);
      InvalidateRect(win, nullptr, 1);
      return 1;
    case WM_KILLFOCUS:
      setWord(win, ABW_FOCUSED, 0);
      // losing the focus mid-press ends the press without a click
      if (word(win, ABW_CAPTURED) != 0) {
        setWord(win, ABW_CAPTURED, 0);
        setWord(win, ABW_PRESSED, 0);
        // Another window may already hold the capture, and that one must not be released.
        if (GetCapture() == win) ReleaseCapture();
      }
      // wParam is the window gaining the focus; when there is none, the parent takes it.
      if (wParam == 0) {
        const HWND parent = GetParent(win);
        if (parent != 0) SetFocus(parent);
      }
      InvalidateRect(win, nullptr, 1);
      return 1;
    case WM_ENABLE:
      setWord(win, ABW_ENABLED, wParam != 0 ? 1 : 0);
      InvalidateRect(win, nullptr, 1);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(win, &ps);
      if (dc != 0) paint(win, dc);
      // EndPaint has to match BeginPaint even when no DC came back.
      EndPaint(win, &ps);
      return 1;
    }
    case WM_GETDLGCODE:
      // Tells the dialog manager whether this is the default button.
      return word(win, ABW_DEFAULT) != 0 ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    case WM_KEYDOWN:
      if (wParam != VK_SPACE) return 0;
      // The space bar clicks on key down, without passing through the pressed state.
      click(win);
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second press of a quick double click is a press too
      press(win);
      return 1;
    case WM_MOUSEMOVE:
      if (word(win, ABW_CAPTURED) != 0) {
        const uint16_t in = inside(win, lParam) ? 1 : 0;
        // Repaints only when the pointer crosses the edge: dragging off and back takes ABW_PRESSED
        // from 1 to 0 to 1 with two repaints.
        if (in != word(win, ABW_PRESSED)) {
          setWord(win, ABW_PRESSED, in);
          repaint(win);
        }
      }
      return 1;
    case WM_LBUTTONUP:
      if (word(win, ABW_CAPTURED) != 0) {
        setWord(win, ABW_CAPTURED, 0);
        ReleaseCapture();
        // A release outside finds ABW_PRESSED already cleared by the last move, so it makes no
        // click.
        if (word(win, ABW_PRESSED) != 0) {
          // state and picture first: the parent may destroy the button
          setWord(win, ABW_PRESSED, 0);
          repaint(win);
          click(win);
        }
      }
      return 1;
    case ABM_SETDEFAULT:
      // Other wParam values leave the flag alone; lParam decides whether the button is redrawn.
      if (wParam == 1) setWord(win, ABW_DEFAULT, 1);
      else if (wParam == 0) setWord(win, ABW_DEFAULT, 0);
      if (lParam != 0) InvalidateRect(win, nullptr, 1);
      return 1;
    case ABM_SETDIRECTION:
      if (wParam <= 3) {
        setWord(win, ABW_DIRECTION, uint16_t(wParam));
        InvalidateRect(win, nullptr, 1);
      }
      return 1;
    case ABM_GETDIRECTION:
      return LRESULT(word(win, ABW_DIRECTION));
    default:
      return DefWindowProc(win, msg, wParam, lParam);
  }
}

}  // extern "C"

namespace {

void registerClass() {
  WNDCLASS wc;
  // The redraw styles repaint the whole button on a size change, since the arrow is centred;
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ARROWBUTTONWNDPROC;
  wc.cbClsExtra = 0;
  // Room for six 16-bit state words; another ABW_ word needs a larger value here.
  wc.cbWndExtra = 12;
  wc.hInstance = HINSTANCE(GET_VALUE(0, ATTR_APP_INSTANCE));
  wc.hIcon = 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = HBRUSH(6);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = kClassName;
  // After a failed registration the flag stays false, so the next _INITARROWBUTTON tries again.
  g_registered = RegisterClass(&wc) != 0;
}

// 16 x 16 checkerboard, rows of two bytes: even rows 0x55, odd rows 0xAA
HBITMAP makePattern() {
  uint8_t bits[32];
  for (int row = 0; row < 16; ++row) bits[2 * row] = bits[2 * row + 1] = row % 2 == 0 ? 0x55 : 0xAA;
  // One plane of one bit makes the bitmap monochrome, so its brush takes its colours from the DC.
  return CreateBitmap(16, 16, 1, 1, bits);
}

// The tests' fresh library goes with a fresh platform: the class as well.
void releaseForTests() {
  if (g_pattern != 0) DeleteObject(g_pattern);
  g_pattern = 0;
  if (g_registered) UnregisterClass(kClassName, HINSTANCE(GET_VALUE(0, ATTR_APP_INSTANCE)));
  g_registered = false;
}
// Runs during static initialisation; the comma expression only gives the constant a value.
const bool g_resetRegistered = (registerLibraryReset(&releaseForTests), true);

}  // namespace

extern "C" {

// The class, once registered, stays for the life of the process: a button
// made after the clean-up (a dialog still open at shut-down, a host that
// starts the library again) still finds it.  The clean-up releases only the
// pattern bitmap, which the next start-up makes again.
void _INITARROWBUTTON() {
  if (!g_registered) registerClass();
  if (g_pattern == 0) g_pattern = makePattern();
}

void _CLEANUPARROWBUTTON() {
  // Zeroing the handle afterwards makes a repeated clean-up harmless.
  if (g_pattern != 0) DeleteObject(g_pattern);
  g_pattern = 0;
}

HWND _NEWWINDOWARROWBUTTON(const RCT* rect, WINDOW parent, int16_t childId) {
  if (rect == nullptr) return 0;
  const HWND native = HWND(GET_VALUE(parent, ATTR_NATIVE_WINDOW));
  // Without WS_VISIBLE the button stays hidden until _SHOWARROWBUTTON, and without a direction
  // style it points left. Corners become a size: left 10 and right 40 give a width of 30.
  return CreateWindow(kClassName, "", WS_CHILD, rect->left, rect->top, rect->right - rect->left,
                      rect->bottom - rect->top, native, HMENU(childId), HINSTANCE(GET_VALUE(0, ATTR_APP_INSTANCE)),
                      nullptr);
}

HWND _NEWDIALOGARROWBUTTON(WINDOW dialog, int16_t itemId) {
  // Creates nothing: it looks up a button the dialog already has, and gives 0 when there is no
  // such item.
  return GetDlgItem(HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW)), itemId);
}

// The direction travels as an unsigned word, so a negative one is ignored.
void _SETARROWBUTTONDIRECTION(HWND button, int16_t direction) {
  // For example -1 travels as 65535, above the highest accepted value of 3.
  if (button != 0) SendMessage(button, ABM_SETDIRECTION, WPARAM(uint16_t(direction)), 0);
}

void _DLGSETARROWBUTTONDIRECTION(WINDOW dialog, int16_t itemId, int16_t direction) {
  _SETARROWBUTTONDIRECTION(_NEWDIALOGARROWBUTTON(dialog, itemId), direction);
}

int16_t _GETARROWBUTTONDIRECTION(HWND button) {
  // This 0 is also within the accepted direction range, so it does not reveal a missing button.
  if (button == 0) return 0;
  return int16_t(SendMessage(button, ABM_GETDIRECTION, 0, 0));
}

void _CLOSEARROWBUTTON(HWND button) {
  if (button != 0) DestroyWindow(button);
}

void _SHOWARROWBUTTON(HWND button, int16_t show) {
  if (button != 0) ShowWindow(button, show != 0 ? SW_SHOW : SW_HIDE);
}

void _ENABLEARROWBUTTON(HWND button, int16_t enable) {
  // A change of state comes back as WM_ENABLE, which updates ABW_ENABLED and redraws.
  if (button != 0) EnableWindow(button, enable != 0 ? 1 : 0);
}

void _MOVEARROWBUTTON(HWND button, const RCT* rect) {
  if (button == 0 || rect == nullptr) return;
  // SWP_NOZORDER makes the zero second argument ignored, so the stacking order stays.
  SetWindowPos(button, 0, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               SWP_NOZORDER);
}

}  // extern "C"
