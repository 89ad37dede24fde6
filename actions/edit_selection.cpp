// Reading and replacing the selection of an edit of a dialog, through the
// edit's native window messages.
#include <cstdint>
#include <cstring>

#include "edit_windows.h"
#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"

namespace {

HWND editOf(WINDOW dialog, int16_t id) { return act::dialogItemWindow(dialog, id); }

// Selection of an edit: start and end (an end below the start counts as 0).
void selectionOf(HWND edit, int16_t* start, int16_t* end) {
  const LRESULT r = SendMessage(edit, EM_GETSEL, 0, 0);
  int16_t s = int16_t(LOWORD(r)), e = int16_t(HIWORD(r));
  if (e < s) e = 0;
  *start = s;
  *end = e;
}

}  // namespace

extern "C" {

int16_t _GET_EDIT_SELECT(WINDOW dialog, int16_t id, char* buffer, int16_t size, int16_t* start, int16_t* end) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  const HWND edit = editOf(dialog, id);
  if (edit == 0) return 1;
  int16_t s = 0, e = 0;
  selectionOf(edit, &s, &e);
  if (start != nullptr) *start = s;
  if (end != nullptr) *end = e;
  if (buffer == nullptr) return 0;
  // the selected text and its NUL must fit: a cut selection would pass for the whole
  const int32_t want = e > s ? int32_t(e) - s : 0;
  if (size <= 0 || want >= size) return 2;
  if (want == 0) return 0;
  // the whole text is read, so that a selection lying past the first size - 1
  // characters is still found
  const int32_t length = GetWindowTextLength(edit);
  if (length < 0 || length + 1 > 0xFFFF) return 2;
  char* text = static_cast<char*>(_DLGMALLOC(uint16_t(length + 1), "EdSel"));
  if (text == nullptr) {
    QUORMGR_31();
    return 2;
  }
  const int32_t got = GetWindowText(edit, text, length + 1);
  text[got >= 0 && got <= length ? got : length] = '\0';
  // positions are 16-bit: a start that reads as negative is taken from 0
  const int32_t have = int32_t(std::strlen(text));
  const int32_t from = s < 0 ? 0 : (s < have ? s : have);
  const int32_t to = e < 0 ? 0 : (e < have ? e : have);
  const int32_t n = to > from ? to - from : 0;
  std::memcpy(buffer, text + from, size_t(n));
  buffer[n] = '\0';
  _DLGFREE(text);
  return 0;
}

LRESULT _SETEDITCARET(WINDOW dialog, int16_t id, int16_t position) {
  const HWND edit = editOf(dialog, id);
  if (edit == 0) return 0;
  return SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(uint16_t(position), uint16_t(position)));
}

int16_t _REPLACE_EDIT_SELECT(WINDOW dialog, int16_t id, const char* text, int32_t proc, int16_t raise) {
  const HWND edit = editOf(dialog, id);
  if (edit == 0) return 1;
  if (text == nullptr) text = "";
  int16_t s = 0, e = 0;
  selectionOf(edit, &s, &e);
  SendMessage(edit, EM_REPLACESEL, 0, LPARAM(text));
  const size_t after = size_t(s < 0 ? 0 : s) + std::strlen(text);
  const int16_t caret = int16_t(after < 32767 ? after : 32767);
  _SETEDITCARET(dialog, id, caret);
  if (const WINDOW ctl = GET_CTL_WINDOW(dialog, id)) {
    WIN_SELECT_ITEM_TEXT(ctl, caret, caret);
    return 0;
  }
  if (!procInTable(proc)) return 0;
  const int32_t vi = _LGETCTLINDEXINPROCVEC(proc, id);
  if (vi < 0) {
    QUORMGR_36(1068, 0, 0, int32_t(id));
    return 0;
  }
  if (raise != 0) {
    _EXECUTEOPCODES(id, proc, 15);
    const int32_t again = _LGETCTLINDEXINPROCVEC(proc, id);
    if (ValueRecord* r = again >= 0 ? _CURRENTVALUERECORD(proc, again) : nullptr) r->value = 1;
  }
  return 0;
}

LRESULT _EDIT_SET_SEL(WINDOW dialog, int16_t id, int32_t selection) {
  const HWND edit = editOf(dialog, id);
  if (edit == 0) return 0;
  return SendMessage(edit, EM_SETSEL, 0, LPARAM(selection));
}

LRESULT _SET_EDIT_LIMIT(WINDOW dialog, int16_t id, int16_t limit) {
  const HWND edit = editOf(dialog, id);
  if (edit == 0) return 0;
  return SendMessage(edit, EM_LIMITTEXT, WPARAM(uint16_t(limit)), 0);
}

}  // extern "C"
