// The host system's native windows: classes and window procedures, the
// built-in EDIT, LISTBOX, COMBOBOX, BUTTON and STATIC classes, focus and
// capture, messages sent and posted, menus, recorded painting and run-time
// modules.
#include "platform/win16.h"

#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/world_state.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

using namespace plat::detail;

namespace plat::detail {

// Only BUTTON looks at the style: its low four bits choose between check box, radio button and
// push button, with push button as the fallback. The name is compared exactly, so callers pass it
// in upper case, as CreateWindow does. Registered class names come out as Other.
CtlClass classOf(const std::string& cls, uint32_t style) {
  if (cls == "BUTTON") {
    switch (style & 0xF) {
      case BS_CHECKBOX: case BS_AUTOCHECKBOX: case 5: case 6: return CtlClass::CheckBox;
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return CtlClass::Radio;
      default: return CtlClass::Button;
    }
  }
  if (cls == "EDIT") return CtlClass::Edit;
  if (cls == "LISTBOX") return CtlClass::ListBox;
  if (cls == "COMBOBOX") return CtlClass::ComboBox;
  if (cls == "STATIC") return CtlClass::Static;
  return CtlClass::Other;
}

}  // namespace plat::detail

namespace {

// RegisterClass uses this to refuse the five names, and CreateWindow uses it to skip the class
// table for them.
bool builtinClass(const std::string& cls) {
  return cls == "BUTTON" || cls == "EDIT" || cls == "LISTBOX" || cls == "COMBOBOX" || cls == "STATIC";
}

// A window's rect is relative to its parent, so the left and top of each ancestor are added on the
// way up. A child at {10, 20, 60, 40} (left, top, right, bottom) in a parent at left 100, top 50
// gives {110, 70, 160, 90}.
RECT screenRect(Window* x) {
  World& world = w();
  RECT r = x->rect;
  for (Window* p = world.anyWin(x->parent); p; p = world.anyWin(p->parent)) {
    r.left += p->rect.left;
    r.right += p->rect.left;
    r.top += p->rect.top;
    r.bottom += p->rect.top;
  }
  return r;
}

// Reports through *handled whether the message was one of the text messages, because a result of 0
// is also a valid answer.
LRESULT textMessages(Window* x, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
  *handled = true;
  switch (msg) {
    case WM_SETTEXT:
      x->text = lp ? reinterpret_cast<const char*>(lp) : "";
      // The old selection could lie past the end of the new text, so an edit goes back to position
      // 0.
      if (x->cls == "EDIT") x->selStart = x->selEnd = 0;
      return 1;
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<char*>(lp);
      // wParam is the buffer size; with no buffer or no room nothing is written.
      if (!buf || wp == 0) return 0;
      copyCut(buf, int64_t(wp), x->text);
      return LRESULT(std::strlen(buf));
    }
    case WM_GETTEXTLENGTH: return LRESULT(x->text.size());
    default: *handled = false; return 0;
  }
}

// Sends the dialog's toolkit handler the E_CONTROL a command message stands for.
LRESULT dialogCommand(HWND dialog, WPARAM wp, LPARAM lp) {
  World& world = w();
  EVENT ev;
  ev.type = E_CONTROL;
  // The id comes from the low word of wParam and is sign-extended, so 0xFFFF becomes -1. The
  // notification code is the high word of lParam.
  ev.ctl.id = int16_t(LOWORD(LPARAM(wp)));
  uint16_t notify = HIWORD(lp);
  // The event is delivered even when no live control has this id; it then carries only the id.
  if (Window* c = world.win(GET_CTL_WINDOW(dialog, ev.ctl.id))) {
    ev.ctl.cls = c->ctlClass;
    if (c->ctlClass == CtlClass::ListBox && notify == 2) ev.ctl.list.dblClick = true;
    // Both focus codes set focusChange; 0x100 means the edit gained the focus, 0x200 that it lost
    // it.
    if (c->ctlClass == CtlClass::Edit && (notify == 0x100 || notify == 0x200)) {
      ev.ctl.edit.focusChange = true;
      ev.ctl.edit.gained = notify == 0x100;
    }
  }
  return deliver(dialog, ev);
}

LRESULT editProc(Window* x, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
  *handled = true;
  int32_t len = int32_t(x->text.size());
  switch (msg) {
    case EM_GETSEL:
      return MAKELPARAM(uint16_t(x->selStart), uint16_t(x->selEnd));
    case EM_SETSEL: {
      // The words are read as signed so that -1 can be passed. For a text of 5 characters, (0, -1)
      // selects 0 to 5, and (4, 2) is put in order as 2 to 4, which keeps selStart <= selEnd.
      int32_t start = int16_t(LOWORD(lp)), end = int16_t(HIWORD(lp));
      if (start < 0) { x->selStart = x->selEnd; return 1; }  // no selection, caret stays
      if (end < 0 || end > len) end = len;
      start = std::min(start, len);
      x->selStart = std::min(start, end);
      x->selEnd = std::max(start, end);
      return 1;
    }
    case EM_REPLACESEL: {
      std::string ins = lp ? reinterpret_cast<const char*>(lp) : "";
      // The stored selection is clamped to the present text, since replace() throws when its start
      // lies past the end.
      int32_t a = std::clamp(x->selStart, 0, len), b = std::clamp(x->selEnd, a, len);
      // Room is the limit less the text that stays once the selection is gone. With limit 10,
      // length 8 and 3 characters selected, 5 stay and 5 more fit, so an insertion of 7 is cut to
      // 5. A limit of 0 means no limit.
      int32_t room = x->limit > 0 ? x->limit - (len - (b - a)) : int32_t(ins.size());
      // Room is negative when the text is already over the limit; the insertion then becomes empty
      // and only the selection is removed.
      if (room < int32_t(ins.size())) ins.resize(size_t(std::max(room, 0)));
      x->text.replace(size_t(a), size_t(b - a), ins);
      x->selStart = x->selEnd = a + int32_t(ins.size());
      World& world = w();
      // The parent hears of it only if something was inserted or removed. Text and caret are
      // updated first, so a handler that reads the edit finds the new contents.
      if (world.notifyTextChanges && (!ins.empty() || b > a) && world.win(x->parent)) {
        EVENT ev;
        ev.type = E_CONTROL;
        ev.ctl.id = int16_t(x->ctlId);
        ev.ctl.cls = CtlClass::Edit;
        deliver(x->parent, ev);
      }
      return 1;
    }
    // Affects later EM_REPLACESEL calls only; text already in the edit is not shortened.
    case EM_LIMITTEXT: x->limit = int32_t(uint16_t(wp)); return 1;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS: w().caretWin = x->id; return 0;  // the edit takes the caret
    case WM_KILLFOCUS: return 0;                       // the caret stays where it was
    default: *handled = false; return 0;
  }
}

LRESULT listProc(Window* x, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
  *handled = true;
  int32_t n = int32_t(x->lines.size());
  // The index is a signed 16-bit value, so a wParam of 0xFFFF reads as -1.
  int32_t wIndex = int16_t(uint16_t(wp));
  switch (msg) {
    case LB_ADDSTRING: {
      int32_t i = insertLine(*x, -1, lp ? reinterpret_cast<const char*>(lp) : "");
      return i < 0 ? LB_ERRSPACE : i;
    }
    case LB_INSERTSTRING: {
      int32_t i = insertLine(*x, wIndex, lp ? reinterpret_cast<const char*>(lp) : "");
      return i < 0 ? LB_ERRSPACE : i;
    }
    case LB_DELETESTRING: return deleteLine(*x, wIndex) ? LRESULT(x->lines.size()) : LRESULT(LB_ERR);
    case LB_RESETCONTENT: clearLines(*x); return 0;
    case LB_GETCOUNT: return n;
    case LB_GETTEXT: {
      if (wIndex < 0 || wIndex >= n || !lp) return LB_ERR;
      const LineText& t = x->lines.at(size_t(wIndex)).text;
      // Copies the terminating null too, and no buffer size is passed: the caller must provide at
      // least LB_GETTEXTLEN + 1 bytes.
      std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
      return LRESULT(t.size());
    }
    case LB_GETTEXTLEN:
      return wIndex < 0 || wIndex >= n ? LRESULT(LB_ERR) : LRESULT(x->lines.at(size_t(wIndex)).text.size());
    case LB_SETSEL: {  // wParam select flag, lParam index (-1 every line)
      int32_t index = int16_t(LOWORD(lp));
      // Only the upper bound is checked, because -1 has to reach selectLine as "every line".
      if (index >= n) return LB_ERR;
      selectLine(*x, index, wp != 0);
      return 0;
    }
    case LB_GETSEL:
      return wIndex < 0 || wIndex >= n ? LB_ERR : (x->lines.at(size_t(wIndex)).selected ? 1 : 0);
    case LB_SETCURSEL:
      // A negative index removes the selection; LB_ERR is the normal answer here, not a sign that
      // nothing was done.
      if (wIndex < 0) { selectLine(*x, -1, false); return LB_ERR; }
      if (wIndex >= n) return LB_ERR;
      selectLine(*x, wIndex, true);
      return wIndex;
    // With no current line, a list whose style has any bit of 0x808 answers its caret line
    // instead; other lists answer LB_ERR.
    case LB_GETCURSEL: return x->curSel >= 0 ? x->curSel : (x->style & 0x808 ? x->caret : LB_ERR);
    case LB_GETSELCOUNT: return x->selCount;
    case LB_GETTOPINDEX: return x->topIndex;
    case LB_SETTOPINDEX:
      // max(n, 1) lets index 0 through for an empty list.
      if (wIndex < 0 || wIndex >= std::max(n, 1)) return LB_ERR;
      x->topIndex = wIndex;
      return 0;
    case LB_SETCARETINDEX:
      if (wIndex < 0 || wIndex >= n) return LB_ERR;
      x->caret = wIndex;
      return 0;
    case LB_GETCARETINDEX: return x->caret;
    case WM_KEYDOWN:
      // Space toggles the caret line in a multiple-selection list and simply selects it in others.
      // The test against n keeps an empty list from being indexed.
      if (wp == VK_SPACE && x->caret < n) {
        bool on = (x->style & LBS_MULTIPLESEL) ? !x->lines.at(size_t(x->caret)).selected : true;
        selectLine(*x, x->caret, on);
      }
      return 0;
    case WM_KEYUP: return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: *handled = false; return 0;
  }
}

LRESULT comboProc(Window* x, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
  *handled = true;
  int32_t n = int32_t(x->lines.size());
  int32_t wIndex = int16_t(uint16_t(wp));
  switch (msg) {
    case CB_ADDSTRING: {
      int32_t i = insertLine(*x, -1, lp ? reinterpret_cast<const char*>(lp) : "");
      return i < 0 ? CB_ERRSPACE : i;
    }
    case CB_INSERTSTRING: {
      // An index equal to n is accepted, as the place behind the last line.
      if (wIndex > n) return CB_ERR;
      int32_t i = insertLine(*x, wIndex, lp ? reinterpret_cast<const char*>(lp) : "");
      return i < 0 ? CB_ERRSPACE : i;
    }
    case CB_DELETESTRING: return deleteLine(*x, wIndex) ? LRESULT(x->lines.size()) : LRESULT(CB_ERR);
    case CB_RESETCONTENT: clearLines(*x); return 1;
    case CB_GETCOUNT: return n;
    case CB_GETCURSEL: return x->curSel;
    case CB_SETCURSEL:
      // Any index outside the list, -1 included, clears the selection and answers CB_ERR.
      if (wIndex < 0 || wIndex >= n) { x->curSel = -1; return CB_ERR; }
      x->curSel = wIndex;
      return wIndex;
    case CB_GETLBTEXT: {
      if (wIndex < 0 || wIndex >= n || !lp) return CB_ERR;
      const LineText& t = x->lines.at(size_t(wIndex)).text;
      // As in the list box, the caller's buffer must hold the text and its terminating null.
      std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
      return LRESULT(t.size());
    }
    case CB_GETLBTEXTLEN:
      return wIndex < 0 || wIndex >= n ? LRESULT(CB_ERR) : LRESULT(x->lines.at(size_t(wIndex)).text.size());
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: *handled = false; return 0;
  }
}

LRESULT buttonProc(Window* x, UINT msg, WPARAM wp, LPARAM, bool* handled) {
  *handled = true;
  switch (msg) {
    case BM_GETCHECK: return x->check;
    case BM_SETCHECK: x->check = int16_t(uint16_t(wp)); return 0;
    case WM_GETDLGCODE: {
      // The kind is worked out from the current style rather than from ctlClass, so a style
      // changed through SetWindowLong shows in the answer.
      CtlClass c = classOf("BUTTON", x->style);
      if (c == CtlClass::Radio) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (c == CtlClass::CheckBox) return DLGC_BUTTON;
      return DLGC_BUTTON | ((x->style & 0xF) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    default: *handled = false; return 0;
  }
}

}  // namespace

// The class's own handler gets the message first, and what it leaves unhandled goes on to
// DefWindowProc, which does the text, font and close messages for all classes. A dialog's
// WM_COMMAND takes a separate way and becomes a toolkit event.
LRESULT plat::detail::builtinProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  World& world = w();
  Window* x = world.win(hwnd);
  if (!x) return 0;
  bool handled = false;
  LRESULT r = 0;
  if (x->cls == "EDIT") r = editProc(x, msg, wp, lp, &handled);
  else if (x->cls == "LISTBOX") r = listProc(x, msg, wp, lp, &handled);
  else if (x->cls == "COMBOBOX") r = comboProc(x, msg, wp, lp, &handled);
  else if (x->cls == "BUTTON") r = buttonProc(x, msg, wp, lp, &handled);
  else if (x->cls == "STATIC" && msg == WM_GETDLGCODE) return DLGC_STATIC;
  else if (x->isDialog && msg == WM_COMMAND) return dialogCommand(hwnd, wp, lp);
  if (handled) return r;
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  World& world = w();
  Window* x = world.win(hwnd);
  if (!x) return 0;
  bool handled = false;
  // Text messages come first, so registered classes that forward here get WM_SETTEXT and
  // WM_GETTEXT without code of their own.
  LRESULT r = textMessages(x, msg, wp, lp, &handled);
  if (handled) return r;
  switch (msg) {
    case WM_SETREDRAW: x->redraw = wp != 0; return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT: x->font = HGDIOBJ(wp); return 0;
    case WM_GETFONT: return x->font;
    // The window is gone after this call, so x must not be used behind it.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    // WM_CREATE ends here for the built-in classes; the 0 matters, since CreateWindow takes -1 as
    // a refusal.
    default: return 0;
  }
}

// ---- classes and windows ---------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return 0;
  World& world = w();
  std::string name = upper(wc->lpszClassName);
  // A name in use is not replaced, whatever its case; it has to go through UnregisterClass first.
  if (builtinClass(name) || world.classes.count(name)) return 0;
  ClassInfo info;
  info.proc = wc->lpfnWndProc;
  // The value becomes the size of a byte vector, so a negative count must not get through.
  info.wndExtra = std::max(0, wc->cbWndExtra);
  info.style = wc->style;
  info.cursor = wc->hCursor;
  info.background = wc->hbrBackground;
  world.classes[name] = info;
  // Counted after the insertion, so one class in the table gives 0xC001. The result is nonzero,
  // which sets it apart from the failure value 0.
  return ATOM(0xC000 + world.classes.size());
}

// Windows already created keep working, because CreateWindow copied the procedure and allocated
// the extra bytes.
int16_t UnregisterClass(const char* className, HINSTANCE) {
  return className && w().classes.erase(upper(className)) ? 1 : 0;
}

HWND CreateWindow(const char* className, const char* title, uint32_t style, int32_t x, int32_t y,
                  int32_t width, int32_t height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  World& world = w();
  if (!className) return 0;
  std::string name = upper(className);
  WNDPROC proc = builtinProc;
  int32_t extra = 0;
  // Built-in classes are stored in upper case because builtinProc compares the name exactly; a
  // registered class keeps the caller's spelling.
  std::string cls = name;
  if (!builtinClass(name)) {
    auto it = world.classes.find(name);
    if (it == world.classes.end()) return 0;
    proc = it->second.proc;
    extra = it->second.wndExtra;
    cls = className;
  }
  // Tested before newWindow, so a call with a bad parent leaves no window behind.
  if (parent && !world.win(parent)) return 0;
  HWND h = world.newWindow(cls, parent);
  Window* win = world.anyWin(h);
  win->ctlClass = classOf(name, style);
  // The same argument is a control id for a child window and a menu for others.
  win->ctlId = (style & WS_CHILD) ? int32_t(menuOrId) : 0;
  win->text = title ? title : "";
  win->style = style;
  win->visible = (style & WS_VISIBLE) != 0;
  win->enabled = (style & WS_DISABLED) == 0;
  win->rect = {x, y, x + width, y + height};
  win->extra.assign(size_t(extra), 0);
  win->proc = proc;
  // proc may be replaced by SetWindowLong; classProc keeps the one from the class for
  // GetClassLong.
  win->classProc = proc;
  win->instance = instance;
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = style;
  cs.lpszName = title;
  cs.lpszClass = className;
  LRESULT r;
  {
    DispatchScope scope;
    // Every field is filled in before this call, because the procedure may already query the
    // window or use its extra bytes. param reaches it through lpCreateParams. cs lives on this
    // stack frame, so the procedure must not keep the pointer.
    r = proc(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  }
  // The procedure refused the window; the dispatch scope has ended before it is destroyed.
  if (r == -1) {
    DestroyWindow(h);
    return 0;
  }
  return h;
}

int16_t DestroyWindow(HWND win) {
  if (!w().win(win)) return 0;
  destroyWindow(win, true);
  return 1;
}

int16_t IsWindow(HWND win) { return w().win(win) ? 1 : 0; }

// Returns the previous visibility, not success. Any command except SW_HIDE shows the window, and
// no repaint is requested.
int16_t ShowWindow(HWND win, int16_t cmd) {
  Window* x = w().win(win);
  if (!x) return 0;
  int16_t was = x->visible ? 1 : 0;
  x->visible = cmd != SW_HIDE;
  return was;
}

int16_t MoveWindow(HWND win, int32_t x, int32_t y, int32_t width, int32_t height, int16_t repaint) {
  Window* o = w().win(win);
  if (!o) return 0;
  o->rect = {x, y, x + width, y + height};
  // Only marks the window for painting; WM_PAINT is sent when UpdateWindow is called.
  if (repaint) InvalidateRect(win, nullptr, 1);
  return 1;
}

int16_t SetWindowPos(HWND win, HWND after, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags) {
  World& world = w();
  Window* o = world.win(win);
  if (!o) return 0;
  RECT r = o->rect;
  // The size is taken before the origin changes, so a move alone keeps it: {10, 10, 60, 30} moved
  // to (100, 100) becomes {100, 100, 150, 120}.
  int32_t width = r.right - r.left, height = r.bottom - r.top;
  if (!(flags & SWP_NOMOVE)) { r.left = x; r.top = y; }
  if (!(flags & SWP_NOSIZE)) { width = cx; height = cy; }
  o->rect = {r.left, r.top, r.left + width, r.top + height};
  if (flags & SWP_SHOWWINDOW) o->visible = true;
  if (flags & SWP_HIDEWINDOW) o->visible = false;
  if (!(flags & SWP_NOZORDER) && o->parent) {
    if (Window* p = world.win(o->parent)) {
      auto& c = p->children;
      // The order of the children is the stacking order. The window is taken out before `after` is
      // looked up, because erasing shifts positions. With children a, b, c, placing c after a
      // gives a, c, b; if `after` is not a sibling, the window goes to the front.
      c.erase(std::remove(c.begin(), c.end(), win), c.end());
      auto at = std::find(c.begin(), c.end(), after);
      c.insert(at == c.end() ? c.begin() : at + 1, win);
    }
  }
  if (!(flags & SWP_NOREDRAW)) InvalidateRect(win, nullptr, 1);
  return 1;
}

void GetWindowRect(HWND win, RECT* rect) {
  Window* x = w().win(win);
  if (!x || !rect) return;
  *rect = screenRect(x);
}

// The client area is the whole window moved to origin 0, with nothing taken off for borders.
// ScreenToClient and ClientToScreen rely on the same origin.
void GetClientRect(HWND win, RECT* rect) {
  Window* x = w().win(win);
  if (!x || !rect) return;
  *rect = {0, 0, x->rect.right - x->rect.left, x->rect.bottom - x->rect.top};
}

// Exact inverse of ClientToScreen; both leave the point unchanged if the window does not exist.
void ScreenToClient(HWND win, POINT* point) {
  Window* x = w().win(win);
  if (!x || !point) return;
  RECT r = screenRect(x);
  point->x -= r.left;
  point->y -= r.top;
}

void ClientToScreen(HWND win, POINT* point) {
  Window* x = w().win(win);
  if (!x || !point) return;
  RECT r = screenRect(x);
  point->x += r.left;
  point->y += r.top;
}

int16_t PtInRect(const RECT* rect, POINT p) {
  // Right and bottom are exclusive: in a rectangle from 0 to 10, x = 9 is inside and x = 10 is
  // outside.
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom ? 1 : 0;
}

uint16_t SetWindowWord(HWND win, int32_t offset, uint16_t value) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) {
    world.error(std::string("SetWindowWord of a window that does not exist") +
                (world.anyWin(win) ? " (destroyed)" : ""));
    return 0;
  }
  // Has to come before the range check, which rejects every negative offset.
  if (offset == GWW_ID) {
    uint16_t old = uint16_t(x->ctlId);
    x->ctlId = value;
    return old;
  }
  // Both bytes must fit: with 4 extra bytes, offset 2 is the last one accepted.
  if (offset < 0 || size_t(offset) + 2 > x->extra.size()) {
    world.error("SetWindowWord past the window's extra bytes");
    return 0;
  }
  uint16_t old = uint16_t(x->extra[size_t(offset)] | (x->extra[size_t(offset) + 1] << 8));
  // Stored low byte first, so 0x1234 is kept as 0x34, 0x12; GetWindowWord puts it together in the
  // same order.
  x->extra[size_t(offset)] = uint8_t(value & 0xFF);
  x->extra[size_t(offset) + 1] = uint8_t(value >> 8);
  return old;
}

uint16_t GetWindowWord(HWND win, int32_t offset) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) {
    world.error(std::string("GetWindowWord of a window that does not exist") +
                (world.anyWin(win) ? " (destroyed)" : ""));
    return 0;
  }
  if (offset == GWW_ID) return uint16_t(x->ctlId);
  if (offset == GWW_HWNDPARENT) return uint16_t(x->parent);
  if (offset == GWW_HINSTANCE) return uint16_t(x->instance);
  if (offset < 0 || size_t(offset) + 2 > x->extra.size()) {
    world.error("GetWindowWord past the window's extra bytes");
    return 0;
  }
  return uint16_t(x->extra[size_t(offset)] | (x->extra[size_t(offset) + 1] << 8));
}

LONG_PTR SetWindowLong(HWND win, int32_t offset, LONG_PTR value) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) return 0;
  if (offset == GWL_WNDPROC) {
    LONG_PTR old = reinterpret_cast<LONG_PTR>(x->proc);
    // A null procedure is ignored, so the window keeps one that can be called. The returned old
    // value is what a replacement procedure passes to CallWindowProc.
    if (value) x->proc = reinterpret_cast<WNDPROC>(value);
    return old;
  }
  if (offset == GWL_STYLE) {
    LONG_PTR old = LONG_PTR(x->style);
    // Only the style word changes; the visible, enabled and ctlClass fields set at creation stay
    // as they are.
    x->style = uint32_t(value);
    return old;
  }
  if (offset < 0 || size_t(offset) + 4 > x->extra.size()) {
    world.error("SetWindowLong past the window's extra bytes");
    return 0;
  }
  uint32_t old = 0;
  // Copied bytewise because the offset need not be aligned for a 32-bit access.
  std::memcpy(&old, &x->extra[size_t(offset)], 4);
  uint32_t v = uint32_t(value);
  std::memcpy(&x->extra[size_t(offset)], &v, 4);
  // Extra bytes hold 32 bits, and the result is sign-extended: 0xFFFFFFFF comes back as -1. A
  // wider value loses its upper half.
  return LONG_PTR(int32_t(old));
}

LONG_PTR GetWindowLong(HWND win, int32_t offset) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) return 0;
  if (offset == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(x->proc);
  if (offset == GWL_STYLE) return LONG_PTR(x->style);
  if (offset == GWL_EXSTYLE) return 0;
  if (offset < 0 || size_t(offset) + 4 > x->extra.size()) {
    world.error("GetWindowLong past the window's extra bytes");
    return 0;
  }
  uint32_t v = 0;
  std::memcpy(&v, &x->extra[size_t(offset)], 4);
  return LONG_PTR(int32_t(v));
}

LONG_PTR GetClassLong(HWND win, int32_t offset) {
  Window* x = w().win(win);
  if (!x || offset != GCL_WNDPROC) return 0;
  return reinterpret_cast<LONG_PTR>(x->classProc);
}

// Calls the given procedure and not the window's current one; otherwise a replacement procedure
// that forwards to the old one would call itself.
LRESULT CallWindowProc(WNDPROC proc, HWND win, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc || !w().win(win)) return 0;
  DispatchScope scope;
  return proc(win, msg, wParam, lParam);
}

LRESULT SendMessage(HWND win, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* x = w().win(win);
  if (!x || !x->proc) return 0;
  // Whatever procedure is set now gets the message; one installed while it runs takes effect from
  // the next message.
  WNDPROC proc = x->proc;
  DispatchScope scope;
  return proc(win, msg, wParam, lParam);
}

// The message is only queued, so anything lParam points to must outlive this call. The window is
// checked when posting, and the message number is cut to 16 bits.
int16_t PostMessage(HWND win, UINT msg, WPARAM wParam, LPARAM lParam) {
  World& world = w();
  if (!world.win(win)) return 0;
  PostedItem item;
  item.kind = PostedItem::Message;
  item.win = win;
  item.msg = uint16_t(msg);
  item.wp = wParam;
  item.lp = lParam;
  world.posted.push_back(item);
  return 1;
}

LRESULT SendDlgItemMessage(HWND dialog, int32_t id, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), msg, wParam, lParam);
}

HWND SetCapture(HWND win) {
  World& world = w();
  HWND old = world.capture;
  // Zero or a window that no longer exists releases the capture.
  world.capture = world.win(win) ? win : 0;
  return old;
}
void ReleaseCapture() { w().capture = 0; }
HWND GetCapture() { return w().capture; }

HWND GetWindow(HWND win, UINT relation) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) return 0;
  if (relation == GW_CHILD) {
    // The list of children can still hold destroyed windows, so the first live one is searched
    // for.
    for (HWND c : x->children)
      if (world.win(c)) return c;
    return 0;
  }
  if (relation == GW_OWNER) return x->isDialog ? world.frame : 0;
  Window* p = world.win(x->parent);
  if (!p) return 0;
  // Dead siblings are dropped before neighbours are looked up: with children a, b, c and b
  // destroyed, the next window after a is c.
  std::vector<HWND> live;
  for (HWND c : p->children)
    if (world.win(c)) live.push_back(c);
  auto it = std::find(live.begin(), live.end(), win);
  switch (relation) {
    case GW_HWNDFIRST: return live.empty() ? 0 : live.front();
    case GW_HWNDLAST: return live.empty() ? 0 : live.back();
    case GW_HWNDNEXT: return it == live.end() || it + 1 == live.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == live.end() || it == live.begin() ? 0 : *(it - 1);
    default: return 0;
  }
}

HWND GetParent(HWND win) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) return 0;
  // A dialog answers the frame window, whatever its parent field says.
  if (x->isDialog) return world.frame;
  return world.win(x->parent) ? x->parent : 0;
}

int16_t EnableWindow(HWND win, int16_t enable) {
  Window* x = w().win(win);
  if (!x) return 0;
  int16_t wasDisabled = x->enabled ? 0 : 1;
  bool on = enable != 0;
  if (x->enabled != on) {
    x->enabled = on;
    // The style bit is kept in step with the field, so GetWindowLong(GWL_STYLE) agrees with
    // IsWindowEnabled.
    if (on) x->style &= ~uint32_t(WS_DISABLED); else x->style |= WS_DISABLED;
    SendMessage(win, WM_ENABLE, on ? 1 : 0, 0);
    // Checked after WM_ENABLE, whose handler may have moved the focus. The focus is simply dropped
    // here, without a WM_KILLFOCUS.
    if (!on && w().focus == win) w().focus = 0;
  }
  return wasDisabled;
}

int16_t IsWindowEnabled(HWND win) {
  Window* x = w().win(win);
  return x && x->enabled ? 1 : 0;
}

int16_t IsWindowVisible(HWND win) {
  World& world = w();
  // A single hidden ancestor makes the window count as hidden.
  for (Window* x = world.win(win); x; x = world.win(x->parent))
    if (!x->visible) return 0;
  // The loop also ends at once for a window that does not exist, so that case is told apart here.
  return world.win(win) ? 1 : 0;
}

HWND GetFocus() { return w().focus; }

HWND SetFocus(HWND win) {
  World& world = w();
  HWND old = world.focus;
  if (win && !world.win(win)) return 0;
  if (win == old) return old;
  // Set before either message goes out, so handlers that call GetFocus see the new window.
  world.focus = win;
  if (old && world.win(old)) SendMessage(old, WM_KILLFOCUS, WPARAM(win), 0);
  // The WM_KILLFOCUS handler may have destroyed the new window or moved the focus elsewhere; then
  // WM_SETFOCUS must not be sent.
  if (win && world.win(win) && world.focus == win) SendMessage(win, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

HWND GetDlgItem(HWND dialog, int32_t id) { return GET_CTL_WINDOW(dialog, id); }

int32_t GetDlgCtrlID(HWND win) {
  Window* x = w().win(win);
  return x ? x->ctlId : 0;
}

int32_t GetWindowText(HWND win, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  Window* x = w().win(win);
  // The text is read directly, without WM_GETTEXT. A missing window gives an empty string, so the
  // buffer is still filled.
  copyCut(buffer, size, x ? x->text : "");
  return int32_t(std::strlen(buffer));
}

void SetWindowText(HWND win, const char* text) {
  // Goes through the window procedure, so a replacement procedure sees the change.
  if (Window* x = w().win(win)) SendMessage(x->id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int32_t GetWindowTextLength(HWND win) {
  Window* x = w().win(win);
  return x ? int32_t(x->text.size()) : 0;
}

int32_t GetDlgItemText(HWND dialog, int32_t id, char* buffer, int32_t size) {
  return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}
void SetDlgItemText(HWND dialog, int32_t id, const char* text) { SetWindowText(GetDlgItem(dialog, id), text); }
void CheckDlgButton(HWND dialog, int32_t id, uint16_t check) {
  // Writes the state directly; the control's procedure gets no BM_SETCHECK.
  if (Window* x = w().win(GetDlgItem(dialog, id))) x->check = int16_t(check);
}
uint16_t IsDlgButtonChecked(HWND dialog, int32_t id) {
  Window* x = w().win(GetDlgItem(dialog, id));
  return x ? uint16_t(x->check) : 0;
}
void CheckRadioButton(HWND dialog, int32_t first, int32_t last, int32_t check) {
  World& world = w();
  Window* d = world.win(dialog);
  if (!d) return;
  // With first 10, last 12 and check 11, control 11 gets 1 while 10 and 12 get 0. Ids outside the
  // range are untouched, and a check outside it clears the whole group.
  for (HWND c : d->children)
    if (Window* cw = world.win(c); cw && cw->ctlId >= first && cw->ctlId <= last) cw->check = cw->ctlId == check;
}

void InvalidateRect(HWND win, const RECT* rect, int16_t erase) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) return;
  ++x->invalidated;
  x->dirty = true;
  RECT r;
  GetClientRect(win, &r);
  // No rectangle means the whole client area. The window keeps only its latest rectangle, while
  // world.invalidRects collects them all.
  x->lastInvalid = rect ? *rect : r;
  x->lastErase = erase != 0;
  world.invalidRects.push_back(x->lastInvalid);
}

void ValidateRect(HWND win, const RECT* rect) {
  Window* x = w().win(win);
  if (!x) return;
  ++x->validated;
  RECT r;
  GetClientRect(win, &r);
  x->lastValid = rect ? *rect : r;
  // The mark goes for the whole window, even when rect covers only a part of it.
  x->dirty = false;
}

void UpdateWindow(HWND win) {
  Window* x = w().win(win);
  // Paints at once, but only if something was invalidated since the last validation.
  if (x && x->dirty) SendMessage(win, WM_PAINT, 0, 0);
}

HCURSOR LoadCursor(HINSTANCE, int32_t cursorId) { return HCURSOR(cursorId); }

HCURSOR SetCursor(HCURSOR cursor) {
  World& world = w();
  HCURSOR old = world.cursor;
  world.cursor = cursor;
  return old;
}

UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  World& world = w();
  // Names differing only in case share one number, and asking again returns the number given the
  // first time.
  std::string key = upper(name);
  auto it = world.registeredMessages.find(key);
  if (it != world.registeredMessages.end()) return it->second;
  uint16_t id = world.nextMessage++;
  world.registeredMessages[key] = id;
  return id;
}

int16_t GetCaretPos(POINT* point) {
  World& world = w();
  if (!point) return 0;
  // An override with x at 0 or more takes precedence over the computed position.
  if (world.caretOverride.x >= 0) {
    *point = world.caretOverride;
    return 1;
  }
  Window* x = world.win(world.caretWin);
  // Without a live caret window the focused one is used; with neither, the position is (0, 0). For
  // selEnd 3 and a character width of 8, x is 2 + 3 * 8 = 26.
  if (!x) x = world.win(world.focus);
  *point = {x ? 2 + x->selEnd * world.charWidth : 0, x ? 2 : 0};
  return 1;
}
