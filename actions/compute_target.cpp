// A compute dialog's target: its automatic variable label, made from the
// condition, the target and the expression, and the check of a new name
// against the name rules and the names a list already holds.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "action_support.h"
#include "engine/host_texts.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_state.h"
#include "quordlg/events.h"

namespace {

constexpr size_t kLabelRoom = 255;   // the label: 255 bytes and its NUL
constexpr size_t kLabelLimit = 110;  // a part that reaches this is cut ...
constexpr size_t kCutAt = 106;       // ... to this length less what came before it
constexpr int16_t kNameRoom = 15;    // a new name read from its window: 14 characters

std::string resourceText(int32_t number) { return hostText(number, kLabelRoom + 1).value_or(std::string()); }

// The first n bytes of a text, never splitting a double-byte character.
std::string cut(const std::string& s, size_t n) {
  if (s.size() <= n) return s;
  std::vector<char> buffer(s.begin(), s.end());
  buffer.push_back('\0');
  QUORMGR_118(buffer.data(), int16_t(std::min<size_t>(n, 0x7FFF)));
  return buffer.data();
}

// Builds the label part by part; a part too long for the label is cut and
// marked, and nothing more is added after it.
class Label {
 public:
  explicit Label(std::string mark) : mark_(std::move(mark)) {}
  // A part measured against the label so far (or against `before` bytes).
  void part(const std::string& text) { part(text, out_.size()); }
  void part(const std::string& text, size_t before) {
    if (full_) return;
    if (text.size() + before >= kLabelLimit) {
      out_ += cut(text, before < kCutAt ? kCutAt - before : 0) + "... " + mark_;
      full_ = true;
      return;
    }
    out_ += text;
  }
  void glue(const std::string& text) {
    if (!full_) out_ += text;
  }
  std::string text() const { return cut(out_, kLabelRoom); }

 private:
  std::string mark_;
  std::string out_;
  bool full_ = false;
};

using act::textOf;

bool isSet(const act::Ctl& c) {
  const ValueRecord* r = c.cur();
  return r != nullptr && r->value != 0;
}

// ASCII letters match either case; every other byte matches only itself.
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiUpper(x) == asciiUpper(y);
         });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The name field of a list item: columns first to last (exclusive), or to
// the first blank when last is 0; columns past the item's end are empty.
std::string_view nameField(std::string_view item, size_t first, size_t last) {
  if (first >= item.size()) return {};
  std::string_view rest = item.substr(first);
  if (last == 0) return rest.substr(0, rest.find(' '));
  return last > first ? trimmed(rest.substr(0, last - first)) : std::string_view();
}

void refuseName(int32_t proc, int32_t nameEdit, int16_t alert) {
  QUORMGR_36(alert, 0, 0);
  _PROCEDUREVECTOR[proc].stop = 1;
  _SETFOCUSTOEDIT(act::idWords(nameEdit), proc);
}

}  // namespace

extern "C" {

void _BUILDCOMPUTEAUTOLABEL(const OpWords& w, int32_t proc) {
  const int32_t labelId = w.pp(1);
  act::Ctl label, condition, automatic;
  if (!act::lookUp(proc, labelId, label, true) || !act::lookUp(proc, w.pp(9), condition, true) ||
      !act::lookUp(proc, labelId - 9000, automatic, true))
    return;
  if (!isSet(automatic)) {
    label.cur()->text.assign(std::string());
    return;
  }
  act::Ctl conditional, target, expression;
  if (!act::lookUp(proc, w.pp(7) + 1, conditional, true) || !act::lookUp(proc, w.pp(5), target, true) ||
      !act::lookUp(proc, w.pp(3), expression, true))
    return;
  const std::string mark = resourceText(3343);
  Label text(mark);
  if (isSet(conditional)) {
    const std::string head = resourceText(3344);
    text.glue(head + "(");
    text.part(textOf(condition), head.size());
    text.glue(")");
  } else {
    text.glue(resourceText(3345));
  }
  text.glue(" ");
  text.part(textOf(target));
  text.glue(" = ");
  text.part(textOf(expression));
  text.glue(" " + mark);
  label.cur()->text.assign(text.text());
}

void _VALIDATEEDITVARNAME(const OpWords& w, int32_t proc) {
  const int32_t nameId = w.pp(1), listId = w.pp(3), beforeId = w.pp(9);
  act::Ctl name;
  if (!act::lookUp(proc, nameId, name, true) || !name.active()) return;
  std::string typed;
  if (const WINDOW win = name.window()) {
    char buffer[kNameRoom] = {};
    if (GET_TITLE(win, buffer, kNameRoom) != nullptr) typed = buffer;
  } else {
    typed = textOf(name).substr(0, kNameRoom - 1);
  }
  int16_t position = 0;
  if (const int16_t alert = act::nameRuleAlert(_DIVART(std::string_view(typed), &position))) {
    refuseName(proc, nameId, alert);
    return;
  }
  if (listId == 0) return;
  act::Ctl list;
  if (!act::lookUp(proc, listId, list, true)) return;
  const std::string_view wanted = trimmed(typed);
  if (beforeId != 0) {
    act::Ctl before;
    if (!act::lookUp(proc, beforeId, before, true)) return;
    const ValueRecord* kept = before.kept() != nullptr ? before.kept() : before.cur();
    // the name it had before editing is its own, listed or not
    if (kept != nullptr && sameName(wanted, trimmed(kept->text.s))) return;
  }
  const SLIST items = list.list();
  if (items == 0) return;
  const size_t first = size_t(std::max<int16_t>(w.p(5), 0)), last = size_t(std::max<int16_t>(w.p(7), 0));
  for (SLIST_ELT e = SLIST_FIRST(items); e != 0; e = SLIST_NEXT(items, e)) {
    const char* item = SLIST_GET(items, e, nullptr);
    if (item != nullptr && sameName(wanted, nameField(item, first, last))) {
      refuseName(proc, nameId, 2012);
      return;
    }
  }
}

}  // extern "C"
