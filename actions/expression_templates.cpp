// What the compute dialogs put into their expression edit: parentheses
// around the selection, and a function's template whose "?" stands for its
// argument (the selection, when there is one).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "action_support.h"
#include "list_support.h"
#include "engine/host_texts.h"
#include "platform/win16.h"
#include "quordlg/compute_actions.h"
#include "quordlg/events.h"

namespace {

constexpr int32_t kParenRoom = 50;      // a parenthesis text: 49 characters
constexpr int32_t kTemplateRoom = 256;  // a function's template: 255 characters
constexpr int32_t kTextMax = 0x7FFD;    // edit positions are 16-bit

WINDOW currentDialogWindow(int32_t p) { return _GETDIALOGWINDOW(p, _GETCURRENTDIALOG(p)); }

// A resource text of at most room - 1 characters; alert 1078 when missing.
bool resourceText(int32_t number, int32_t room, std::string* out) {
  std::optional<std::string> text = hostText(number, room);
  if (!text) return false;
  *out = std::move(*text);
  return true;
}

// The edit's whole text as its window holds it.
std::string windowText(WINDOW win) {
  const int32_t length = win != 0 ? std::clamp(GetWindowTextLength(win), 0, kTextMax) : 0;
  std::vector<char> buffer(size_t(length) + 1, '\0');
  if (win == 0 || GET_TITLE(win, buffer.data(), length + 1) == nullptr) return {};
  return buffer.data();
}

struct Selected {
  std::string text;
  int16_t start = 0, end = 0;
};

// The edit's selection, read into a buffer that fits its whole window text;
// false when it cannot be read.
bool selectionOf(WINDOW dialog, int32_t id, WINDOW edit, Selected* s) {
  if (dialog == 0 || edit == 0) return false;
  const int32_t room = std::clamp(GetWindowTextLength(edit), 0, kTextMax) + 2;
  std::vector<char> buffer(size_t(room), '\0');
  if (_GET_EDIT_SELECT(dialog, int16_t(id), buffer.data(), int16_t(room), &s->start, &s->end) != 0) return false;
  s->text = buffer.data();
  return true;
}

// The byte length of the text's first character (a double-byte character
// counts whole).
size_t firstCharLength(const std::string& text) {
  if (text.empty()) return 0;
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  QUORMGR_118(buffer.data(), 2);
  const size_t two = std::strlen(buffer.data());
  QUORMGR_118(buffer.data(), 1);
  const size_t one = std::strlen(buffer.data());
  return one > 0 ? one : two;
}

LPARAM selection(size_t start, size_t end) {
  return MAKELPARAM(uint16_t(std::min<size_t>(start, kTextMax)), uint16_t(std::min<size_t>(end, kTextMax)));
}

}  // namespace

extern "C" {

void _INSERTPARENSINEDIT(const OpWords& w, int32_t proc) {
  const int32_t id = w.p(1);
  act::Ctl edit;
  if (!act::lookUp(proc, id, edit, true)) return;
  const WINDOW dialog = currentDialogWindow(proc);
  Selected s;
  if (!selectionOf(dialog, id, edit.window(), &s)) {
    act::internalError("TXT009");
    return;
  }
  if (s.end <= s.start) {
    std::string parens;
    if (!resourceText(w.p(3), kParenRoom, &parens)) return;
    _REPLACE_EDIT_SELECT(dialog, int16_t(id), parens.c_str(), proc, 1);
    // the caret goes between the parentheses
    const size_t caret = size_t(std::max<int16_t>(s.start, 0)) + firstCharLength(parens);
    _EDIT_SET_SEL(dialog, int16_t(id), selection(caret, caret));
    return;
  }
  std::string open, close;
  if (!resourceText(w.p(5), kParenRoom, &open) || !resourceText(w.p(5) + 1, kParenRoom, &close)) return;
  _REPLACE_EDIT_SELECT(dialog, int16_t(id), (open + s.text + close).c_str(), proc, 1);
}

void _INSERTFUNCTIONINEDIT(const OpWords& w, int32_t proc) {
  const int32_t id = w.pp(1);
  act::Ctl edit, list;
  if (!act::lookUp(proc, id, edit, true) || !act::lookUp(proc, w.pp(3), list, true)) return;
  const std::vector<int32_t> lines = act::selectedLines(list.window());
  if (lines.empty()) return;
  if (lines.size() > 1) {
    QUORMGR_38(1120, 0, 0);
    return;
  }
  std::string pattern;
  if (!resourceText(w.p(5) + lines[0], kTemplateRoom, &pattern)) return;
  const WINDOW dialog = currentDialogWindow(proc);
  const WINDOW win = edit.window();
  Selected s;
  if (!selectionOf(dialog, id, win, &s)) {
    act::internalError("TXT009");
    return;
  }
  std::string text = pattern;
  if (s.end > s.start) {
    if (const char* q = QUORMGR_120(pattern.c_str(), '?')) {
      const size_t at = size_t(q - pattern.c_str());
      text = pattern.substr(0, at) + s.text + pattern.substr(at + 1);
    }
  }
  // the template must fit beside the whole text the edit holds now
  const size_t current = windowText(win).size();
  if (text.size() + current + 2 >= size_t(std::max<int16_t>(edit.vec().lengthWord, 0))) {
    XVT_BEEP();
    return;
  }
  _REPLACE_EDIT_SELECT(dialog, int16_t(id), text.c_str(), proc, 1);
  if (!edit.alive()) return;
  const std::string after = windowText(win);
  // the first "?" from where the selection began becomes the selection
  const size_t from = std::min(size_t(std::max<int16_t>(s.start, 0)), after.size());
  const char* q = QUORMGR_120(after.c_str() + from, '?');
  const size_t at = q != nullptr ? size_t(q - after.c_str()) : after.size();
  _EDIT_SET_SEL(dialog, int16_t(id), selection(at, q != nullptr ? at + 1 : at));
  if (ValueRecord* r = edit.cur()) r->text.assign(after);
}

}  // extern "C"
