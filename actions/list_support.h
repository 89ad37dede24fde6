// What the list actions share: a list window's selection read as line
// indexes, the elements at those lines found in one walk, a window's
// drawing suspended for a scope, note 5078 once for refused lines, a list
// value's counts after a change, a
// control switched on or off, an arrow pointed, a list's window drawn
// again from its string list.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "action_support.h"
#include "quordlg/control_state.h"
#include "quordlg/value_copies.h"

namespace act {

// The selected lines of a list window, ascending; none without a window.
inline std::vector<int32_t> selectedLines(WINDOW win) {
  std::vector<int32_t> out;
  const int32_t count = win != 0 ? WIN_LIST_COUNT_SEL(win) : 0;
  if (count <= 0) return out;
  out.resize(size_t(count));
  size_t got = size_t(WIN_LIST_GET_SEL_LINES(win, 0, out.data(), count));
  while (got == out.size()) {  // read on past the count, should the window hold more
    out.resize(got + 64);
    const int32_t more = WIN_LIST_GET_SEL_LINES(win, out[got - 1] + 1, out.data() + got, 64);
    if (more <= 0) break;
    got += size_t(more);
  }
  out.resize(got);
  return out;
}

// The text of an item of a string list; empty without one.
inline std::string itemText(SLIST list, SLIST_ELT e) {
  const char* t = list != 0 && e != 0 ? SLIST_GET(list, e, nullptr) : nullptr;
  return t != nullptr ? t : "";
}

// The selected lines, ascending, that name an item of a list of `items`
// items; lines past its end are dropped.
inline std::vector<int32_t> selectedItemLines(WINDOW win, int32_t items) {
  std::vector<int32_t> out = selectedLines(win);
  std::erase_if(out, [items](int32_t line) { return line < 0 || line >= items; });
  return out;
}

// The elements at the given ascending indexes, found in one walk, and with
// datas their data; the walk stops at the first index past the list's end.
inline std::vector<SLIST_ELT> elementsAt(SLIST list, const std::vector<int32_t>& lines,
                                         std::vector<SLIST_DATA>* datas = nullptr) {
  std::vector<SLIST_ELT> out;
  if (datas != nullptr) datas->clear();
  if (list == 0 || lines.empty()) return out;
  out.reserve(lines.size());
  if (datas != nullptr) datas->reserve(lines.size());
  // the list read in batches: elts[0, got) are the elements from index base on
  constexpr int32_t kBatch = 256;
  SLIST_ELT elts[kBatch];
  SLIST_DATA data[kBatch];
  int32_t base = 0, got = SLIST_READ(list, 0, kBatch, elts, data);
  int32_t at = 0;
  for (const int32_t k : lines) {
    at = std::max(at, k);
    while (got > 0 && at >= base + got) {
      const SLIST_ELT last = elts[got - 1];
      base += got;
      got = got == kBatch ? SLIST_READ(list, last, kBatch, elts, data) : 0;
    }
    if (at >= base + got) break;
    out.push_back(elts[at - base]);
    if (datas != nullptr) datas->push_back(data[at - base]);
  }
  return out;
}

// Note 5078 for list windows that refuse lines, at most once for as long as
// one lives (an action, a fill, a move).
struct RefusedLines {
  bool shown = false;
  void refused() {
    if (!shown) QUORMGR_38(5078, 0, 0);
    shown = true;
  }
};

inline int32_t lineCount(WINDOW win) { return win != 0 ? WIN_LIST_COUNT_ALL(win) : 0; }

inline void deselectAll(WINDOW win) {
  if (win != 0) WIN_LIST_SET_SEL(win, -1, 0);
}

// Suspends a list window's drawing for a scope.
class Suspended {
 public:
  explicit Suspended(WINDOW win) : win_(win) {
    if (win_ != 0) WIN_LIST_SUSPEND(win_);
  }
  ~Suspended() {
    if (win_ != 0) WIN_LIST_RESUME(win_);
  }
  Suspended(const Suspended&) = delete;
  Suspended& operator=(const Suspended&) = delete;

 private:
  WINDOW win_;
};

// A list value's counts after its string list changed under the window:
// items and selected lines from the window when there is one, else the
// items from the string list.
inline void recountList(ValueRecord* r, WINDOW win) {
  if (r == nullptr) return;
  if (win != 0) {
    r->value = int16_t(std::min<int32_t>(WIN_LIST_COUNT_ALL(win), INT16_MAX));
    r->selCount = int16_t(std::min<int32_t>(WIN_LIST_COUNT_SEL(win), INT16_MAX));
  } else {
    const SLIST l = r->list.get();
    r->value = int16_t(std::min<int32_t>(l != 0 ? SLIST_COUNT(l) : 0, INT16_MAX));
  }
}
inline void recountList(const Ctl& c) {
  if (ValueRecord* r = c.cur()) recountList(r, c.window());
}

// The control's window enabled or disabled (while its working copy is in
// use) and its value made active or inactive.
inline void setActive(const Ctl& c, bool on) {
  ValueRecord* r = c.cur();
  if (r == nullptr) return;
  if (c.inUse())
    if (const WINDOW win = c.window()) ENABLE_WINDOW(win, on ? 1 : 0);
  r->enabled = on ? 1 : 0;
}

inline void pointButton(const Ctl& button, bool left) {
  _SETBUTTONDIRECTION(OpWords::fromParams({button.id, left ? 1 : 0, 0, 0, 0}), button.proc);
}

// Variables put back into a source list in display order, with the text
// each item takes there: the list becomes what inserting them one by one
// would make it, in one merge.  The list owns every header afterwards, or
// it is freed (its entry deleted, or a later item of the same variable
// replaced it, or the list refused the element).  Each item's index in the
// list, -1 for one that is not there.
std::vector<int32_t> mergeBack(SLIST list, std::vector<std::pair<std::string, VlElementHeader*>> elements);

// The list's window redrawn from its string list.
inline void redraw(const Ctl& c) {
  const WINDOW win = c.window();
  if (win == 0) return;
  const SLIST l = c.list();
  if (c.vec().kind == Kind::VList) {
    _QUORFILLLBOX(int16_t(c.id), l, c.proc);
    return;
  }
  WIN_LIST_CLEAR(win);
  const SLIST texts = _COPYSLISTTEXTS(l);
  if (texts != 0) {
    if (WIN_LIST_ADD_SLIST(win, -1, texts) == 0) QUORMGR_38(5078, 0, 0);
    _DELETESLIST(texts, 0);
  }
}

}  // namespace act
