// The variable gadget, the enable tree and their two small queries: what a
// procedure module calls from its own dialogs in place of op lists.
//
// The gadget and the tree act through the control-state and list-transfer
// actions, each of which looks its controls up anew: the ops those actions
// raise may change or unload the procedure, so nothing found before one of
// them is used after it.
#include "quordlg/variable_gadget.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/actions.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"

namespace {

// List events of a control (the decoder's numbers).
constexpr int32_t kArrowRight = 2, kArrowLeft = 3;
constexpr int32_t kSelectionStarted = 6, kSelectionChanged = 7, kSelectionEmptied = 8, kDoubleClick = 9;

// The move into a range list with its item texts, and the resources it is
// given by the gadget.
constexpr int32_t kMoveToRangeList = 17;
constexpr int32_t kRangeItemFormat = 3002, kRangeText = 3001;

constexpr size_t kTargets = 5;

OpWords words(std::initializer_list<int32_t> params) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : params) a[i++] = v;
  return OpWords::fromParams(a);
}

void enable(int32_t id, int32_t p) { _ENABLECTL(words({id}), p); }
void disable(int32_t id, int32_t p) { _DISABLECTL(words({id}), p); }
void clearSelection(int32_t id, int32_t p) { _CLEARSELECT(words({id}), p); }

const ValueRecord* currentOf(int32_t p, int32_t id) {
  if (imageOf(p) == nullptr) return nullptr;
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  return vi >= 0 ? _CURRENTVALUERECORD(p, vi) : nullptr;
}

// Items of a list's current value; -1 when the list is absent.
int32_t itemCount(int32_t p, int32_t id) {
  const ValueRecord* r = currentOf(p, id);
  if (r == nullptr) return -1;
  return r->list ? SLIST_COUNT(r->list.get()) : 0;
}

// The first entry taking part (its button not 0) whose button or target is
// the control.
const VarGadgetTarget* entryOf(const VarGadget& g, int32_t id) {
  for (const VarGadgetTarget& t : g.targets)
    if (t.button != 0 && (t.button == id || t.target == id)) return &t;
  return nullptr;
}

// Moves the source's selection into a target that carries an extra control:
// the range-list move, and the extra control enabled only when the target
// gained items.
void moveWithExtra(int32_t p, int32_t source, const VarGadgetTarget& t) {
  const int32_t before = itemCount(p, t.target);
  if (const ActionFn move = _ACTIONROUTINE(kMoveToRangeList))
    move(words({source, t.target, kRangeItemFormat, kRangeText}), p);
  const int32_t after = itemCount(p, t.target);
  if (after > before && before >= 0) enable(t.extra, p);
}

void buttonEvent(int32_t p, const VarGadget& g, const VarGadgetTarget& t, int32_t event) {
  if (event == kArrowRight) {
    _DESELECTRESERVEDNAMES(g.source, p);
    disable(t.button, p);
    if (t.extra != 0) moveWithExtra(p, g.source, t);
    else _MOVESELECTTOLIST(words({g.source, t.target}), p);
  } else if (event == kArrowLeft) {
    disable(t.button, p);
    _MOVESELECTTOLIST(words({t.target, g.source}), p);
    if (t.extra != 0) disable(t.extra, p);
  }
}

void targetEvent(int32_t p, const VarGadget& g, const VarGadgetTarget& t, int32_t event) {
  switch (event) {
    case kSelectionStarted:
      clearSelection(g.source, p);
      for (const VarGadgetTarget& other : g.targets) {
        if (other.button == 0 || other.target == 0 || other.target == t.target) continue;
        clearSelection(other.target, p);
        disable(other.button, p);
      }
      if (t.extra != 0) enable(t.extra, p);
      break;
    case kSelectionChanged:
      _FILTERLEFT(words({t.target, t.button, g.source}), p);
      break;
    case kSelectionEmptied:
      disable(t.button, p);
      if (t.extra != 0) disable(t.extra, p);
      break;
    case kDoubleClick:
      // a double click moves the item back as the left-pointing arrow does
      _VARGADGETEVENT(p, &g, t.button, kArrowLeft);
      if (t.extra != 0) disable(t.extra, p);
      break;
    default:
      break;
  }
}

// Reserved names compare without regard to the case of ASCII letters only.
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

constexpr int32_t kFirstReservedName = 6590, kLastReservedName = 6604;
constexpr int32_t kNameRoom = 8;

// The rows of an enable tree up to its end row, with, for each parent id,
// the rows that name it in table order: a parent's rows from a start row on
// are found without reading the rows in between.  The reading goes depth
// first on a stack of its own, row by row in table order, so that a deep
// table cannot exhaust the call stack.
class EnableTree {
 public:
  explicit EnableTree(const EnableTreeEntry* table) : table_(table) {
    if (table == nullptr) return;
    while (table[size_].child != 0) {
      rowsOf_[table[size_].parent].push_back(size_);
      ++size_;
    }
  }

  void apply(size_t start, int32_t p, int32_t parent) const {
    std::vector<Reading> stack;
    open(stack, start, p, parent);
    while (!stack.empty()) {
      Reading& top = stack.back();
      size_t row = 0;
      if (!nextRow(top, &row)) {
        stack.pop_back();
        continue;
      }
      const bool on = top.on;
      const int32_t child = table_[row].child;
      if (on) enable(child, p);
      else disable(child, p);
      // the child's own children follow its new state
      open(stack, row + 1, p, child);
    }
  }

 private:
  // One parent's reading: its state when the reading began, and where it is.
  struct Reading {
    int32_t parent = 0;
    bool on = false;
    size_t next = 0;                          // row (parent 0) or place in rows
    const std::vector<size_t>* rows = nullptr;  // the parent's rows (not parent 0)
  };

  void open(std::vector<Reading>& stack, size_t start, int32_t p, int32_t parent) const {
    Reading r;
    r.parent = parent;
    r.on = _ISCTLENABLED(p, parent) != 0 && _GETCTLVALUEWORD(p, parent) != 0;
    if (parent == 0) {
      r.next = start;
    } else {
      const auto it = rowsOf_.find(parent);
      if (it == rowsOf_.end()) return;
      r.rows = &it->second;
      r.next = size_t(std::lower_bound(r.rows->begin(), r.rows->end(), start) - r.rows->begin());
    }
    stack.push_back(r);
  }

  bool nextRow(Reading& r, size_t* row) const {
    if (r.rows == nullptr) {
      if (r.next >= size_) return false;
      *row = r.next++;
      return true;
    }
    if (r.next >= r.rows->size()) return false;
    *row = (*r.rows)[r.next++];
    return true;
  }

  const EnableTreeEntry* table_;
  size_t size_ = 0;
  std::unordered_map<int32_t, std::vector<size_t>> rowsOf_;
};

}  // namespace

extern "C" {

void _VARGADGETEVENT(int32_t p, const VarGadget* gadget, int32_t id, int32_t event) {
  if (gadget == nullptr) return;
  const VarGadget& g = *gadget;
  if (id == g.source) {
    for (size_t i = 0; i < kTargets; ++i) {
      const VarGadgetTarget& t = g.targets[i];
      if (t.button == 0) continue;
      if (event == kSelectionStarted) clearSelection(t.target, p);
      else if (event == kSelectionChanged) _FILTERRIGHT(words({g.source, t.button, t.target}), p);
      else if (event == kSelectionEmptied) disable(t.button, p);
    }
    return;
  }
  const VarGadgetTarget* t = entryOf(g, id);
  if (t == nullptr) return;
  if (id == t->button) buttonEvent(p, g, *t, event);
  else targetEvent(p, g, *t, event);
}

void _ENABLECONTROLS(const EnableTreeEntry* table, int32_t p, int32_t parentId) {
  _APPLYENABLETREE(table, 0, p, parentId);
}

int16_t _ISCTLENABLED(int32_t p, int32_t id) {
  const ValueRecord* r = currentOf(p, id);
  return r != nullptr ? int16_t(r->enabled) : 0;
}

}  // extern "C"

void _APPLYENABLETREE(const EnableTreeEntry* table, int16_t start, int32_t p, int32_t parentId) {
  if (table == nullptr || start < 0) return;
  const EnableTree tree(table);
  tree.apply(size_t(start), p, parentId);
}

int16_t _GETCTLVALUEWORD(int32_t p, int32_t id) {
  const ValueRecord* r = currentOf(p, id);
  return r != nullptr ? r->value : 0;
}

void _DESELECTRESERVEDNAMES(int32_t listId, int32_t p) {
  if (p != 28 && p != 29 && p != 181) return;
  std::vector<std::string> reserved;
  for (int32_t n = kFirstReservedName; n <= kLastReservedName; ++n) {
    char name[kNameRoom + 1] = {};
    if (GET_RES_STR(n, name, int32_t(sizeof name)) == nullptr) {
      QUORMGR_36(1078, 0, 0, n);
      return;
    }
    reserved.emplace_back(name);
  }
  if (imageOf(p) == nullptr || _LGETCTLINDEXINPROCVEC(p, listId) < 0) {
    QUORMGR_36(1068, 0, 0, listId);
    return;
  }
  const WINDOW win = _GETCTLWINDOW(p, listId);
  if (win == 0) return;
  WIN_LIST_SUSPEND(win);
  const SLIST selection = WIN_LIST_GET_SEL(win);
  bool told = false;
  for (SLIST_ELT e = selection != 0 ? SLIST_FIRST(selection) : 0; e != 0; e = SLIST_NEXT(selection, e)) {
    SLIST_DATA data = 0;
    SLIST_GET(selection, e, &data);
    const int32_t line = int32_t(data);
    char text[kNameRoom + 1] = {};
    if (WIN_LIST_GET_ELT(win, line, text, int32_t(sizeof text)) == 0) continue;
    std::string name(text);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const bool isReserved = std::any_of(reserved.begin(), reserved.end(),
                                        [&](const std::string& r) { return sameName(name, r); });
    if (!isReserved) continue;
    if (!told) {
      QUORMGR_42(6605, 0, 0, 0);
      told = true;
    }
    WIN_LIST_SET_SEL(win, line, 0);
  }
  if (WIN_LIST_COUNT_SEL(win) == 0) {
    _SETFOCUSTOCONTROL(p, listId);
    _EXECUTEOPCODES(listId, p, kSelectionEmptied);
  }
  // (a window the event's ops closed takes no resume)
  WIN_LIST_RESUME(win);
  if (selection != 0) _DELETESLIST(selection, 0);
}
