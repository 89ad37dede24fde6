// Window utilities under the actions: posted button presses, focus moves,
// list caret and top index, control sizes and text widths, the wait cursor.
#include <cstring>

#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"
#include "quordlg/engine.h"

namespace {

HWND nativeOf(WINDOW win) { return win != 0 ? HWND(GET_VALUE(win, ATTR_NATIVE_WINDOW)) : 0; }

// The native window of the procedure's current dialog; 0 when it has none.
HWND currentDialogNative(int32_t proc) {
  return nativeOf(_GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc)));
}

HWND currentDialogItem(int32_t proc, int32_t id) {
  const HWND dialog = currentDialogNative(proc);
  return dialog != 0 ? GetDlgItem(dialog, id) : 0;
}

}  // namespace

extern "C" {

// Handled by the dialog as a press of that button once the current op list ends.
void _POSTDLGCOMMAND(int32_t controlId, int32_t proc) {
  const HWND dialog = currentDialogNative(proc);
  if (dialog != 0) PostMessage(dialog, WM_COMMAND, WPARAM(uint32_t(controlId)), 0);
}

void _SETFOCUSTOCONTROL(int32_t proc, int32_t controlId) {
  if (const HWND h = nativeOf(_GETCTLWINDOW(proc, controlId))) SetFocus(h);
}

void _FOCUSNEXTCONTROL(WINDOW control) {
  const HWND h = nativeOf(control);
  if (h == 0 || GetFocus() != h) return;
  HWND n = h;
  for (int guard = 0; guard < 100000; ++guard) {
    HWND next = GetWindow(n, GW_HWNDNEXT);
    if (next == 0) next = GetWindow(n, GW_HWNDFIRST);
    if (next == 0 || next == h) {
      if (const HWND parent = GetParent(h)) SetFocus(parent);
      return;
    }
    if ((SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) == 0) {
      SetFocus(next);
      return;
    }
    n = next;
  }
}

// On a list of several selections, setting the caret is done by selecting the
// item; its earlier selection state is then put back.
void _SETLISTCARET(WINDOW list, int16_t index) {
  const HWND h = nativeOf(list);
  if (h == 0) return;
  SendMessage(h, LB_SETCARETINDEX, WPARAM(intptr_t(index)), 0);
  if ((uint32_t(GetWindowLong(h, GWL_STYLE)) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0) {
    const LRESULT was = SendMessage(h, LB_GETSEL, WPARAM(intptr_t(index)), 0);
    SendMessage(h, LB_SETSEL, 1, LPARAM(index));
    SendMessage(h, LB_SETSEL, was > 0 ? 1 : 0, LPARAM(index));
  }
}

void _LISTSETTOPINDEX(int16_t listId, int16_t index, int32_t proc) {
  const HWND h = currentDialogItem(proc, listId);
  if (h == 0) return;
  SendMessage(h, LB_SETTOPINDEX, WPARAM(intptr_t(index)), 0);
  SetFocus(h);
}

void _DROPANCHOR(int16_t listId, int32_t proc) {
  const HWND h = currentDialogItem(proc, listId);
  if (h == 0) return;
  SetFocus(h);
  SendMessage(h, WM_KEYDOWN, VK_SPACE, LPARAM(int32_t(0x08390001)));
  SendMessage(h, WM_KEYUP, VK_SPACE, LPARAM(int32_t(0xC8390001u)));
  SendMessage(h, LB_SETSEL, 0, -1);
}

void _SETWAITCURSOR(int16_t wait) { SetCursor(LoadCursor(0, wait != 0 ? IDC_WAIT : IDC_ARROW)); }

void _RESIZEWINDOWPERCENT(WINDOW win, int16_t heightPercent, int16_t widthPercent) {
  const HWND h = nativeOf(win);
  if (h == 0) return;
  RECT r;
  GetWindowRect(h, &r);
  POINT corner{r.left, r.top};
  if (const HWND parent = GetParent(h)) ScreenToClient(parent, &corner);
  const int32_t height = (r.bottom - r.top) * int32_t(heightPercent) / 100;
  const int32_t width = (r.right - r.left) * int32_t(widthPercent) / 100;
  MoveWindow(h, corner.x, corner.y, width, height, 1);
}

int16_t _GETCONTROLSIZE(int32_t proc, int16_t itemId, int16_t* width, int16_t* height) {
  if (currentDialogNative(proc) == 0) return 0;
  const HWND h = currentDialogItem(proc, itemId);
  if (h == 0) return 0;
  RECT r;
  GetWindowRect(h, &r);
  if (width != nullptr) *width = int16_t(r.right - r.left);
  if (height != nullptr) *height = int16_t(r.bottom - r.top);
  return 1;
}

int16_t _GETCONTROLTEXTWIDTH(int32_t proc, int16_t itemId, const char* text) {
  const HWND h = currentDialogItem(proc, itemId);
  if (h == 0 || text == nullptr) return 0;
  const HDC dc = GetDC(h);
  if (dc == 0) return 0;
  const HGDIOBJ font = HGDIOBJ(SendMessage(h, WM_GETFONT, 0, 0));
  const HGDIOBJ old = font != 0 ? SelectObject(dc, font) : 0;
  const uint32_t extent = GetTextExtent(dc, text, int32_t(std::strlen(text)));
  if (font != 0) SelectObject(dc, old);
  ReleaseDC(h, dc);
  return int16_t(LOWORD(extent));
}

}  // extern "C"
