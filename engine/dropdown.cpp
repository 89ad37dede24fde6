// Drop-down lists: the combo-box items of a dialog, addressed by the
// dialog's toolkit window and the item id.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"

namespace {

LRESULT send(HWND combo, UINT msg, int32_t wParam, LPARAM lParam = 0) {
  // Widening through intptr_t keeps the sign, so an index of -1 reaches the combo box as -1 in a
  // WPARAM of any width.
  return SendMessage(combo, msg, WPARAM(intptr_t(wParam)), lParam);
}

}  // namespace

extern "C" {

// Gives 0 for a null dialog, a dialog without a native window or an id it has no child for; the
// functions below test for that before sending anything.
HWND _GET_DROPDOWN_HWND(WINDOW dialog, int16_t id) {
  if (dialog == 0) return 0;
  const HWND native = HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW));
  return native != 0 ? GetDlgItem(native, id) : 0;
}

void _DLG_ENABLE_DROPDOWN(WINDOW dialog, int16_t id, int16_t enable) {
  if (const HWND c = _GET_DROPDOWN_HWND(dialog, id)) EnableWindow(c, enable != 0 ? 1 : 0);
}

void _DLG_SHOW_DROPDOWN(WINDOW dialog, int16_t id, int16_t show) {
  if (const HWND c = _GET_DROPDOWN_HWND(dialog, id)) ShowWindow(c, show != 0 ? SW_SHOW : SW_HIDE);
}

// 1 when the combo box took the text: at that index, or anywhere when the
// index is -1 (append), where the combo box answers with the new index.
int16_t _DLG_DROPDOWN_ADD(WINDOW dialog, int16_t id, int16_t index, const char* text) {
  const HWND c = _GET_DROPDOWN_HWND(dialog, id);
  if (c == 0) return 0;
  // CB_INSERTSTRING puts the item at the given place even in a sorted list, which CB_ADDSTRING
  // would not.
  const LRESULT r = send(c, CB_INSERTSTRING, index, LPARAM(text != nullptr ? text : ""));
  if (index < 0) return r >= 0 ? 1 : 0;
  return r == index ? 1 : 0;
}

int16_t _DLG_DROPDOWN_DELETE(WINDOW dialog, int16_t id, int16_t index) {
  const HWND c = _GET_DROPDOWN_HWND(dialog, id);
  if (c == 0) return DROPDOWN_DELETE_FAILED;
  // The answer is the number of items left, so 0 after deleting the last one is a success; only a
  // negative answer is a failure.
  return send(c, CB_DELETESTRING, index) < 0 ? DROPDOWN_DELETE_FAILED : DROPDOWN_DELETED;
}

int16_t _DLG_DROPDOWN_CLEAR(WINDOW dialog, int16_t id) {
  if (const HWND c = _GET_DROPDOWN_HWND(dialog, id)) send(c, CB_RESETCONTENT, 0);
  // The result is 1 even when there is no such combo box.
  return 1;
}

int16_t _DLG_DROPDOWN_GET_ELT(WINDOW dialog, int16_t id, int16_t index, char* buffer, int16_t length) {
  const HWND c = _GET_DROPDOWN_HWND(dialog, id);
  if (c == 0 || buffer == nullptr || length <= 0) return 0;
  const LRESULT len = send(c, CB_GETLBTEXTLEN, index);
  if (len < 0) return 0;
  // CB_GETLBTEXTLEN leaves out the terminating null, hence the extra byte.
  std::vector<char> item(size_t(len) + 1, 0);
  if (send(c, CB_GETLBTEXT, index, LPARAM(item.data())) < 0) return 0;
  const std::string text(item.data());
  // Longer items are cut to fit: with length 5, "Monday" comes back as "Mond" and its null.
  const size_t n = std::min(text.size(), size_t(length - 1));
  text.copy(buffer, n);
  buffer[n] = 0;
  return 1;
}

// A missing combo box and an empty one both count 0.
int16_t _DLG_DROPDOWN_COUNT_ALL(WINDOW dialog, int16_t id) {
  const HWND c = _GET_DROPDOWN_HWND(dialog, id);
  if (c == 0) return 0;
  const LRESULT n = send(c, CB_GETCOUNT, 0);
  return n < 0 ? 0 : int16_t(n);
}

// -1 stands for no selection as well as for a missing combo box.
int16_t _DLG_DROPDOWN_GET_SEL_INDEX(WINDOW dialog, int16_t id) {
  const HWND c = _GET_DROPDOWN_HWND(dialog, id);
  if (c == 0) return -1;
  const LRESULT r = send(c, CB_GETCURSEL, 0);
  return r < 0 ? int16_t(-1) : int16_t(r);
}

int16_t _DLG_DROPDOWN_SET_SEL(WINDOW dialog, int16_t id, int16_t index) {
  const HWND c = _GET_DROPDOWN_HWND(dialog, id);
  if (c == 0) return 0;
  // Index -1 clears the selection, yet CB_SETCURSEL answers CB_ERR for it, so that call returns 0
  // too.
  return send(c, CB_SETCURSEL, index) == CB_ERR ? 0 : 1;
}

// Painting stays off until _DLG_DROPDOWN_RESUME, so each suspend needs its resume.
void _DLG_DROPDOWN_SUSPEND(WINDOW dialog, int16_t id) {
  if (const HWND c = _GET_DROPDOWN_HWND(dialog, id)) send(c, WM_SETREDRAW, 0);
}

void _DLG_DROPDOWN_RESUME(WINDOW dialog, int16_t id) {
  if (const HWND c = _GET_DROPDOWN_HWND(dialog, id)) {
    send(c, WM_SETREDRAW, 1);
    // Changes made while redrawing was off were not painted, so the whole control is invalidated,
    // background included, once redrawing is on again.
    InvalidateRect(c, nullptr, 1);
  }
}

}  // extern "C"
