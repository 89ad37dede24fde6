// Reordering the items of a dialog's lists from the system menu: command 901
// moves the selected block one place up, 902 one place down.  A list's
// reorder field says whether it may be reordered: below 0 not, 0 yes, above
// 0 yes, with the partner list of that id kept in step.
//
// The move works on the list window and on the control's current item list
// (the working list while the dialog is open).  Whenever the two could part
// company (the window refuses the moved line back, the heap refuses an
// element), the window is drawn again from the item list, so the user always
// sees what the command will get.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "procdialogs/list_drawing.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"

namespace {

constexpr uint32_t kMoveUp = 901, kMoveDown = 902;

bool isList(const ControlVector& v) { return v.kind == Kind::SList || v.kind == Kind::VList; }
bool isSource(const ControlVector& v) { return v.kind == Kind::VList && v.sourceMark() != 0; }
// A list the commands may move: reorderable or partnered, and not a source
// list of variables.
bool movable(const ControlVector& v) { return isList(v) && v.reorder >= 0 && !isSource(v); }

ControlVector* vectorOf(int32_t p, int32_t id, int32_t* index = nullptr) {
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  if (index) *index = vi;
  if (vi < 0 || !_PROCEDUREVECTOR[p].loaded() || size_t(vi) >= _PROCEDUREVECTOR[p].image->vectors.size())
    return nullptr;
  return &_PROCEDUREVECTOR[p].image->vectors[size_t(vi)];
}

// The procedure whose image holds the dialog record; -1 when none does.
int32_t procOfDialog(const DialogRecord* d) {
  if (d == nullptr) return -1;
  for (int32_t p = 0; p < kProcCount; ++p) {
    const ProcRecord& rec = _PROCEDUREVECTOR[p];
    if (!rec.loaded() || rec.image->dialogs.empty()) continue;
    const DialogRecord* first = rec.image->dialogs.data();
    if (std::less_equal<>()(first, d) && std::less<>()(d, first + rec.image->dialogs.size())) return p;
  }
  return -1;
}

// The selected line indexes of a list window, ascending.
std::vector<int32_t> selection(WINDOW win) {
  std::vector<int32_t> out;
  if (win == 0) return out;
  SLIST sel = WIN_LIST_GET_SEL(win);
  if (sel == 0) return out;
  for (SLIST_ELT e = SLIST_FIRST(sel); e != 0; e = SLIST_NEXT(sel, e)) {
    SLIST_DATA data = 0;
    SLIST_GET(sel, e, &data);
    out.push_back(int32_t(data));
  }
  SLIST_DISPOSE(sel);
  return out;
}

bool contiguous(const std::vector<int32_t>& sel) {
  for (size_t i = 1; i < sel.size(); ++i)
    if (sel[i] != sel[i - 1] + 1) return false;
  return !sel.empty();
}

// The whole text of a line (the window's lines are not cut to a buffer).
bool lineText(WINDOW win, int32_t index, std::string* text) {
  const LRESULT len = SendMessage(HWND(win), LB_GETTEXTLEN, WPARAM(index), 0);
  if (len < 0) return false;
  std::vector<char> buf(size_t(len) + 1, '\0');
  if (!WIN_LIST_GET_ELT(win, index, buf.data(), int32_t(buf.size()))) return false;
  text->assign(buf.data());
  return true;
}

using pdlg::Suspended;

// Draws the window again from the item list and selects first..last; the
// first refused line shows note 5078 unless one was shown already.
void redraw(WINDOW win, SLIST items, int32_t first, int32_t last, bool* noteShown) {
  WIN_LIST_CLEAR(win);
  for (SLIST_ELT e = SLIST_FIRST(items); e != 0; e = SLIST_NEXT(items, e)) {
    const char* text = SLIST_GET(items, e, nullptr);
    if (!WIN_LIST_ADD(win, -1, text != nullptr ? text : "") && !*noteShown) {
      *noteShown = true;
      QUORMGR_38(5078, 0, 0);
    }
  }
  for (int32_t i = first; i <= last; ++i) WIN_LIST_SET_SEL(win, i, 1);
}

HMENU systemMenuOf(WINDOW dialog) {
  if (dialog == 0) return 0;
  const HWND native = HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW));
  return native != 0 ? GetSystemMenu(native, 0) : 0;
}

void setMenuItems(WINDOW dialog, bool up, bool down) {
  const HMENU menu = systemMenuOf(dialog);
  if (menu == 0) return;
  EnableMenuItem(menu, kMoveUp, MF_BYCOMMAND | (up ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, kMoveDown, MF_BYCOMMAND | (down ? MF_ENABLED : MF_GRAYED));
}

// Procedure 98 after a move of list 120: with a line of list 250 selected,
// control 230 becomes enabled and 240 disabled, in the value and, while the
// working copy is in use, in the window.
void setEnabled(int32_t p, int32_t id, bool on) {
  int32_t vi = -1;
  ControlVector* v = vectorOf(p, id, &vi);
  if (v == nullptr) return;
  if (ValueRecord* value = _CURRENTVALUERECORD(p, vi)) value->enabled = on ? 1 : 0;
  if (v->workingInUse != 0)
    if (const WINDOW w = _GETCTLWINDOW(p, id)) ENABLE_WINDOW(w, on ? 1 : 0);
}

}  // namespace

extern "C" {

void _ADDREORDERMENUITEMS(WINDOW dialog) {
  const HMENU menu = systemMenuOf(dialog);
  if (menu == 0) return;
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  const std::pair<uint32_t, int32_t> items[] = {{kMoveUp, 3355}, {kMoveDown, 3356}};
  for (const auto& [command, resource] : items) {
    char text[128] = {};
    if (GET_RES_STR(resource, text, int32_t(sizeof text)) == nullptr) QUORMGR_36(1078, 0, 0, resource);
    AppendMenu(menu, MF_STRING, command, text);
  }
  setMenuItems(dialog, false, false);
}

int32_t _FINDSELECTEDLISTCTL(DialogRecord* record) {
  const int32_t p = procOfDialog(record);
  if (p < 0) return -1;
  const ProcImage& img = *_PROCEDUREVECTOR[p].image;
  const int64_t end = int64_t(record->firstVector) + record->controlCount;
  for (int64_t i = record->firstVector; i < end && i < int64_t(img.vectors.size()); ++i) {
    if (i < 0) continue;
    const ControlVector& v = img.vectors[size_t(i)];
    // Only the lists the commands can move count: a source list, which
    // usually keeps a line selected, must not hide the list to reorder.
    if (v.layer < 0 || !movable(v)) continue;
    const WINDOW w = _GETCTLWINDOW(p, v.id);
    if (w != 0 && WIN_LIST_COUNT_SEL(w) > 0) return v.id;
  }
  return -1;
}

int16_t _ISSELECTIONCONTIGUOUS(int32_t listId, int32_t proc) {
  if (proc < 0 || proc >= kProcCount) return 0;
  ControlVector* v = vectorOf(proc, listId);
  if (v == nullptr) {
    QUORMGR_36(1068, 0, 0, listId);
    return 0;
  }
  if (!isList(*v)) return 0;
  if (isSource(*v) || v->reorder < 0) {
    QUORMGR_36(3354, 0, 0);
    return 0;
  }
  return contiguous(selection(_GETCTLWINDOW(proc, listId))) ? 1 : 0;
}

int16_t _MOVESLISTELEMENT(SLIST list, int16_t from, int16_t to) {
  const int32_t count = SLIST_COUNT(list);
  if (from < 0 || to < 0 || from >= count || to >= count) return 1;
  if (from == to) return 0;
  const SLIST_ELT moved = SLIST_ELT_AT(list, from);
  SLIST_DATA data = 0;
  const char* raw = SLIST_GET(list, moved, &data);
  const std::string text = raw != nullptr ? raw : "";
  // The copy goes in before the element leaves, so a refused add loses
  // nothing.  Position to is counted without the element moved.
  if (to > 0) {
    const SLIST_ELT after = SLIST_ELT_AT(list, to < from ? to - 1 : to);
    if (SLIST_ADD(list, after, text.c_str(), data) == 0) return 1;
    SLIST_REM(list, moved);
    return 0;
  }
  // to the head directly, whatever the texts sort like
  if (SLIST_ADD_FIRST(list, text.c_str(), data) == 0) return 1;
  SLIST_REM(list, moved);
  return 0;
}

int16_t _MOVELISTSELECTION(int32_t listId, int32_t proc, int16_t down) {
  if (proc < 0 || proc >= kProcCount) return 4;
  int32_t vi = -1;
  const ControlVector* v = vectorOf(proc, listId, &vi);
  if (v == nullptr) {
    QUORMGR_36(1068, 0, 0, listId);
    return 4;
  }
  if (!isList(*v)) return 1;
  if (isSource(*v) || v->reorder < 0) {
    QUORMGR_36(3354, 0, 0);
    return 3;
  }
  const int32_t reorder = v->reorder;
  const WINDOW win = _GETCTLWINDOW(proc, listId);
  const WINDOW dialog = _GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc));
  const HWND native = dialog != 0 ? HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW)) : 0;
  const LRESULT top = native != 0 ? SendDlgItemMessage(native, listId, LB_GETTOPINDEX, 0, 0) : 0;

  const std::vector<int32_t> sel = selection(win);
  if (sel.empty()) return 2;
  if (!contiguous(sel)) return 5;
  const int32_t lines = WIN_LIST_COUNT_ALL(win);
  if (int32_t(sel.size()) >= lines) return 4;

  Suspended suspended(win);
  const int32_t f = sel.front(), l = sel.back();
  int32_t from, to, first, last;  // the item moved, its place, the block's new lines
  if (down == 0) {
    if (f == 0) return 4;
    from = f - 1, to = l, first = f - 1, last = l - 1;
  } else {
    if (l + 1 >= lines) return 4;
    from = l + 1, to = f, first = f + 1, last = l + 1;
  }
  std::string text;
  if (!lineText(win, from, &text) || !WIN_LIST_DELETE(win, from)) return 4;
  bool noteShown = false;
  const bool inserted = WIN_LIST_ADD(win, to, text.c_str()) != 0;
  if (!inserted) {
    noteShown = true;
    QUORMGR_38(5078, 0, 0);
  }
  if (down == 0) {
    if (!WIN_LIST_IS_SEL(win, first)) WIN_LIST_SET_SEL(win, first, 1);
  } else {
    if (native != 0) SendDlgItemMessage(native, listId, LB_SETTOPINDEX, WPARAM(top + 1), 0);
    WIN_LIST_SET_SEL(win, last, 1);
  }

  ValueRecord* value = _CURRENTVALUERECORD(proc, vi);
  const SLIST items = value != nullptr ? value->list.get() : 0;
  bool inStep = inserted;
  if (items != 0) {
    // an item list that does not match the window is left as it is
    if (SLIST_COUNT(items) == lines) inStep = _MOVESLISTELEMENT(items, int16_t(from), int16_t(to)) == 0 && inStep;
    if (!inStep) redraw(win, items, first, last, &noteShown);
  }

  if (reorder > 0) {
    int32_t pvi = -1;
    if (vectorOf(proc, reorder, &pvi) == nullptr) {
      QUORMGR_36(1068, 0, 0, reorder);
      return 4;
    }
    ValueRecord* partner = _CURRENTVALUERECORD(proc, pvi);
    // a partner shorter than the list cannot follow: it is left alone
    if (partner != nullptr && partner->list && SLIST_COUNT(partner->list.get()) > std::max(from, to))
      _MOVESLISTELEMENT(partner->list.get(), int16_t(from), int16_t(to));
  }

  if (proc == 98 && listId == 120) {
    const WINDOW other = _GETCTLWINDOW(proc, 250);
    if (other != 0 && WIN_LIST_COUNT_SEL(other) > 0) {
      setEnabled(proc, 230, true);
      setEnabled(proc, 240, false);
    }
  }
  return 0;
}

void _UPDATEREORDERMENUITEMS(WINDOW dialog, int32_t proc, DialogRecord* record) {
  const int32_t list = _FINDSELECTEDLISTCTL(record);
  if (list < 0) {
    _DISABLEREORDERMENUITEMS(proc);
    return;
  }
  const ControlVector* v = proc >= 0 && proc < kProcCount ? vectorOf(proc, list) : nullptr;
  if (v == nullptr) {
    QUORMGR_36(1068, 0, 0, list);
    return;
  }
  const HWND native = dialog != 0 ? HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW)) : 0;
  if (native == 0 || !IsWindowVisible(native)) return;
  const WINDOW win = _GETCTLWINDOW(proc, list);
  const std::vector<int32_t> sel = selection(win);
  const int32_t lines = WIN_LIST_COUNT_ALL(win);
  // The reorder field was looked at when the list was found, so the test
  // below never raises the not-reorderable alert on a control event.
  const bool possible = v->workingInUse != 0 && !sel.empty() && int32_t(sel.size()) < lines && contiguous(sel);
  if (!possible) {
    setMenuItems(dialog, false, false);
    return;
  }
  setMenuItems(dialog, sel.front() != 0, sel.back() != lines - 1);
}

void _DISABLEREORDERMENUITEMS(int32_t proc) {
  if (proc < 0 || proc >= kProcCount) return;
  setMenuItems(_GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc)), false, false);
}

}  // extern "C"
