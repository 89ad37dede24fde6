// The two variable-set dialogs: defining sets (procedure 173) and choosing
// the sets in use (procedure 174), both driven by their custom callbacks.
//
// The define dialog edits a working copy of the sets table, taken at its
// fill: OK commits it (and writes the sets file), Cancel drops it.  Every
// list is kept as a string list and a window in step; the string list is the
// one that counts, since a window may refuse a line.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <string>
#include <vector>

#include "actions/list_support.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "procdialogs/variable_sets.h"
#include "quordlg/actions.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"
#include "quordlg/procdialogs.h"

#include "engine/library_state.h"

using namespace varsets;

namespace {

// Runs two dialogs on one sets table: the define dialog edits a private copy of it, and the use
// dialog picks which of its names are in force. Each callback turns its op words into a code and
// hands that to one handler, code 0 filling the dialog and code 1 closing it with OK. Handlers
// reach the controls through ListCtl, which changes a string list and its window together. Both OK
// handlers finish alike: apply the used sets, raise the stamp, refresh the open dialogs.
constexpr int32_t kNameEdit = 100, kSetList = 110, kVarList = 120, kMemberList = 140;
constexpr int32_t kAdd = 150, kChange = 160, kRemove = 170;
// Control ids belong to a procedure, so 100, 110 and 120 mean other controls here than in the
// define dialog.
constexpr int32_t kAvailable = 100, kTransfer = 110, kInUse = 120, kOk = 1;

// Entry i of `sets` belongs to line i of list 110. Add, change and remove must alter both at the
// same index, since a selected line number is used directly as an index here.
struct DefineWork {
  std::vector<SetEntry> sets;          // the sets as the dialog shows them
  std::vector<std::string> removed;    // names removed, for the in-use list at OK
  int16_t changed = 0;
};
DefineWork g_define;
// Set by a transfer, or by a fill that had to supply the default names; OK of the use dialog does
// nothing while it is 0.
int16_t g_useChanged = 0;
void resetDialogs() {
  g_define = DefineWork();
  g_useChanged = 0;
}
// These constants exist for their initializers: the comma expression runs the registration while
// the program's statics are set up.
const bool kResetRegistered = (registerLibraryReset(&resetDialogs), true);
const bool kDefineRegistered = (_REGISTERCUSTOMCALLBACK(kDefineProc, &_CBDEFINESETS), true);
const bool kUseRegistered = (_REGISTERCUSTOMCALLBACK(kUseProc, &_CBUSESETS), true);

// The engine's busy bracket, closed on every path.
struct BusyBracket {
  BusyBracket() { QUORIPC_65(); }
  ~BusyBracket() { QUORIPC_66(); }
  // A copy would run the closing call a second time for one opening call, so copying is ruled out.
  BusyBracket(const BusyBracket&) = delete;
  BusyBracket& operator=(const BusyBracket&) = delete;
};

// Note 5078 at most once per callback run.
using act::RefusedLines;

// Missing parameters become 0. The array holds five, so a caller may pass five values at most.
OpWords words(std::initializer_list<int32_t> params) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : params) a[i++] = v;
  return OpWords::fromParams(a);
}
// A control the procedure does not have is left alone, so callers need not test for it first.
void enable(int32_t p, int32_t id, bool on) {
  if (_LGETCTLINDEXINPROCVEC(p, id) < 0) return;
  if (on) _ENABLECTL(words({id}), p);
  else _DISABLECTL(words({id}), p);
}
ValueRecord* current(int32_t p, int32_t id) {
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  return vi < 0 ? nullptr : _CURRENTVALUERECORD(p, vi);
}
bool isEnabled(int32_t p, int32_t id) {
  const ValueRecord* v = current(p, id);
  return v != nullptr && v->enabled != 0;
}

bool isBuiltInName(std::string_view name) {
  const SetsState& s = state();
  return sameIgnoringCase(name, s.allName) || sameIgnoringCase(name, s.newName);
}

// A list control: its window and current string list, changed together.
struct ListCtl {
  // Either half may be missing: without a window only the string list changes, and without a value
  // record the list reads as empty and insert does nothing.
  WINDOW win = 0;
  ValueRecord* value = nullptr;
  ListCtl(int32_t p, int32_t id) : win(_GETCTLWINDOW(p, id)), value(current(p, id)) {
    // A record without a string list gets an empty one here, so the first insert has something to
    // add to.
    if (value != nullptr && !value->list) value->list = OwnedSList(SLIST_NEW(), true);
  }
  SLIST list() const { return value != nullptr ? value->list.get() : 0; }
  int32_t count() const { return list() != 0 ? SLIST_COUNT(list()) : 0; }
  std::string text(int32_t i) const {
    const SLIST l = list();
    const SLIST_ELT e = l != 0 ? SLIST_ELT_AT(l, i) : 0;
    const char* t = e != 0 ? SLIST_GET(l, e, nullptr) : nullptr;
    return t != nullptr ? t : "";
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (int32_t i = 0, n = count(); i < n; ++i) out.push_back(text(i));
    return out;
  }
  void syncCount() {
    // The record keeps the line count in 16 bits, so a longer list is shown as 32767 instead of
    // wrapping to a negative count.
    if (value != nullptr) value->value = int16_t(std::min<int32_t>(count(), INT16_MAX));
  }
  // An index at or below 0 puts the line on top, and one at or past the end appends it. In
  // between, the line goes after element index - 1, because SLIST_ADD inserts behind the element
  // it is given.
  void insert(int32_t index, const std::string& text, RefusedLines& note) {
    const SLIST l = list();
    if (l == 0) return;
    if (index <= 0) _QUORSLISTADDATTOP(l, text.c_str(), 0);
    else if (index >= count()) SLIST_ADD(l, 0, text.c_str(), 0);
    else SLIST_ADD(l, SLIST_ELT_AT(l, index - 1), text.c_str(), 0);
    // The string list has already grown, so its last line is count() - 1. Inserting at 3 into
    // three lines gives count 4, and 3 >= 3 passes -1, the window's append; inserting at 1 passes
    // 1. A refused line stays in the string list.
    if (win != 0 && WIN_LIST_ADD(win, index >= count() - 1 ? -1 : index, text.c_str()) == 0) note.refused();
    syncCount();
  }
  void append(const std::string& text, RefusedLines& note) { insert(count(), text, note); }
  void erase(int32_t index) {
    if (index < 0 || index >= count()) return;
    _DELETESLISTELTBYINDEX(list(), index);
    if (win != 0) WIN_LIST_DELETE(win, index);
    syncCount();
  }
  void clear() {
    if (value != nullptr) value->list = OwnedSList(SLIST_NEW(), true);
    if (win != 0) WIN_LIST_CLEAR(win);
    syncCount();
  }
  int32_t selected() const { return win != 0 ? WIN_LIST_GET_SEL_INDEX(win) : -1; }
};

// The name edit's text, cut as the table keeps it.
std::string typedName(int32_t p) {
  char buffer[64] = {};
  const WINDOW w = _GETCTLWINDOW(p, kNameEdit);
  if (w != 0) {
    // A failed read counts as an empty name, which keeps Add and Change disabled.
    if (GET_TITLE(w, buffer, sizeof buffer) == nullptr) buffer[0] = '\0';
  } else if (const ValueRecord* v = current(p, kNameEdit)) {
    return cutName(v->text.s);
  }
  return cutName(buffer);
}

// The place of a set of that name among the first n, ignoring case; -1.
int32_t findSet(std::string_view name, int32_t n) {
  // The search stops at the shorter of the shown list and the working copy, so the result is an
  // index into both.
  const int32_t limit = std::min<int32_t>(n, int32_t(g_define.sets.size()));
  for (int32_t i = 0; i < limit; ++i)
    if (sameIgnoringCase(g_define.sets[size_t(i)].name, name)) return i;
  return -1;
}

// Every member goes back to the variables list.
void membersBack(int32_t p) {
  // Index -1 addresses every line, so the whole member list is selected and the move below takes
  // all of it.
  if (const WINDOW m = _GETCTLWINDOW(p, kMemberList)) WIN_LIST_SET_SEL(m, -1, 1);
  _MOVESELECTTOLIST(words({kMemberList, kVarList}), p);
}

// Decides the buttons after the name was edited. Remove goes off at once, and comes back only when
// a set is loaded. A name that is empty, built in or not storable allows neither Add nor Change.
void nameEditRules(int32_t p) {
  enable(p, kRemove, false);
  const std::string name = typedName(p);
  if (name.empty() || isBuiltInName(name) || !storableName(name)) {
    enable(p, kAdd, false);
    enable(p, kChange, false);
    return;
  }
  ListCtl sets(p, kSetList);
  if (sets.win == 0) return;
  const ListCtl members(p, kMemberList);
  const int32_t i = findSet(name, sets.count());
  if (i >= 0) {
    enable(p, kAdd, false);
    // Deselecting everything first leaves the matching set as the one selected line, which loadSet
    // and changeSet read as their target.
    WIN_LIST_SET_SEL(sets.win, -1, 0);
    WIN_LIST_SET_SEL(sets.win, i, 1);
    // The set is brought in by event 6 only while the member list is empty, so members already
    // gathered for this name are not replaced by the stored ones.
    if (members.count() == 0) {
      const WINDOW dialog = _GETDIALOGWINDOW(p, 100 + p);
      char buffer[64];
      int16_t start = 0, end = 0;
      // The caret is read before event 6 and put back afterwards, because loading a set writes its
      // name into the edit the user is typing in. Passing start twice sets a caret without a
      // selection.
      _GET_EDIT_SELECT(dialog, int16_t(kNameEdit), buffer, int16_t(sizeof buffer), &start, &end);
      _EXECUTEOPCODES(kSetList, p, 6);
      if (const WINDOW e = _GETCTLWINDOW(p, kNameEdit)) WIN_SELECT_ITEM_TEXT(e, start, start);
    }
    return;
  }
  if (members.count() > 0) enable(p, kAdd, true);
  // Change needs a target line as well as members. With set A selected and a new name typed, both
  // buttons are on: Add stores a new set, Change renames A and gives it the listed members.
  enable(p, kChange, sets.selected() >= 0 && members.count() > 0);
}

// The same decision after the members changed. An empty member list turns both buttons off, so a
// set without members cannot be added or changed from here.
void memberListRules(int32_t p) {
  enable(p, kRemove, false);
  const ListCtl members(p, kMemberList);
  if (members.win == 0) return;
  const std::string name = typedName(p);
  if (members.count() == 0 || name.empty() || isBuiltInName(name) || !storableName(name)) {
    enable(p, kAdd, false);
    enable(p, kChange, false);
    return;
  }
  const ListCtl sets(p, kSetList);
  enable(p, kAdd, findSet(name, sets.count()) < 0);
  enable(p, kChange, sets.selected() >= 0);
}

void loadSet(int32_t p) {
  _SELTOEDIT(words({kNameEdit, kSetList, 1}), p);
  BusyBracket busy;
  // The old members must return to the variables list before the member list is cleared, otherwise
  // they would be in neither list and could not be chosen again.
  membersBack(p);
  _CLEARLIST(words({kMemberList}), p);
  const ListCtl sets(p, kSetList);
  const int32_t i = sets.win != 0 ? sets.selected() : 0;
  if (i >= 0 && i < sets.count() && size_t(i) < g_define.sets.size()) {
    const ListCtl vars(p, kVarList);
    const ListCtl members(p, kMemberList);
    // The move takes whatever is selected, so an earlier selection in the variables list has to go
    // or it would become part of the shown set.
    if (vars.win != 0) WIN_LIST_SET_SEL(vars.win, -1, 0);
    if (vars.win != 0) WIN_LIST_SUSPEND(vars.win);
    if (members.win != 0) WIN_LIST_SUSPEND(members.win);
    const SetEntry& set = g_define.sets[size_t(i)];
    // Members are matched by exact text, and a name the variables list does not hold is passed
    // over. A set without a member vector selects nothing.
    selectNamedItems(int16_t(kVarList), vars.list(), set.members ? *set.members : std::vector<std::string>(), p);
    _MOVESELECTTOLIST(words({kVarList, kMemberList}), p);
    if (members.win != 0) WIN_LIST_RESUME(members.win);
    if (vars.win != 0) WIN_LIST_RESUME(vars.win);
  }
  QUORMGR_20(_GETDIALOGWINDOW(p, 100 + p), int16_t(kSetList), 0);
  // The dialog now shows a stored set unchanged, so only removing it makes sense. Add and Change
  // come back when the name or the members are edited.
  enable(p, kRemove, true);
  enable(p, kAdd, false);
  enable(p, kChange, false);
}

// A name the file could not store is refused with its alert.
bool refusedName(const std::string& name) {
  if (storableName(name)) return false;
  QUORMGR_36(kSetNameAlert, 0, 0, name.c_str());
  return true;
}

// Stores the typed name with the listed members as a new last set. It does not look for an equal
// name; the button rules keep Add disabled for one that exists.
void addSet(int32_t p) {
  BusyBracket busy;
  ListCtl sets(p, kSetList);
  if (sets.win != 0) WIN_LIST_SET_SEL(sets.win, -1, 0);
  // without the set list there is nowhere to add to
  if (sets.win == 0 || sets.value == nullptr) return;
  const int32_t n = sets.count();
  if (n >= kMaxSets) {
    QUORMGR_36(3400, 0, 0);
    return;
  }
  const std::string name = typedName(p);
  if (refusedName(name)) return;
  g_define.changed = 1;
  RefusedLines note;
  sets.append(name, note);
  // Brings the copy to exactly n entries, so that the new one lands at index n, the same as its
  // line in the list.
  g_define.sets.resize(size_t(n));
  g_define.sets.push_back(SetEntry{name, ListCtl(p, kMemberList).texts()});
  // Runs last, since it empties the member list whose texts were just stored.
  membersBack(p);
}

void changeSet(int32_t p) {
  BusyBracket busy;
  ListCtl sets(p, kSetList);
  const int32_t i = sets.selected();
  if (i < 0 || i >= sets.count() || size_t(i) >= g_define.sets.size()) return;
  const std::string name = typedName(p);
  if (refusedName(name)) return;
  g_define.changed = 1;
  g_define.sets[size_t(i)] = SetEntry{name, ListCtl(p, kMemberList).texts()};
  RefusedLines note;
  // The line is replaced by deleting it and inserting at the same index, so the other lines keep
  // matching their entries. For the last of three lines, index 2 equals the remaining count and
  // the insert appends.
  sets.erase(i);
  sets.insert(i, name, note);
  membersBack(p);
}

void removeSet(int32_t p) {
  BusyBracket busy;
  ListCtl sets(p, kSetList);
  const int32_t i = sets.win != 0 ? sets.selected() : 0;
  if (i < 0 || i >= sets.count() || size_t(i) >= g_define.sets.size()) return;
  g_define.changed = 1;
  sets.erase(i);
  // The name has to be saved before the entry is erased on the next line; OK needs it to clean the
  // in-use list.
  g_define.removed.push_back(g_define.sets[size_t(i)].name);
  g_define.sets.erase(g_define.sets.begin() + i);
  membersBack(p);
}

void fillDefine(int32_t p) {
  _LOADBUILTINSETNAMES();
  _READSETSFILE();
  const SetsState& s = state();
  // Starting from a fresh copy also drops edits left by an earlier run that ended with Cancel,
  // together with the changed mark and the removed names.
  g_define = DefineWork();
  for (int16_t i = 0; i < s.count; ++i) g_define.sets.push_back(s.table[size_t(i)]);
  ListCtl sets(p, kSetList);
  sets.clear();
  RefusedLines note;
  for (const SetEntry& e : g_define.sets) sets.append(e.name, note);
}

// The kept in-use list of procedure 174 loses the first line of each name.
void dropFromKeptInUse(const std::vector<std::string>& names) {
  if (!procInTable(kUseProc) || !_PROCEDUREVECTOR[kUseProc].loaded()) return;
  ProcRecord& rec = _PROCEDUREVECTOR[kUseProc];
  const int32_t vi = _LGETCTLINDEXINPROCVEC(kUseProc, kInUseListId);
  if (vi < 0 || !rec.kept || size_t(vi) >= rec.kept->rec.size()) return;
  ValueRecord& v = rec.kept->rec[size_t(vi)];
  const SLIST l = v.list.get();
  if (l == 0) return;
  for (const std::string& name : names) {
    int32_t index = 0;
    for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e), ++index) {
      const char* t = SLIST_GET(l, e, nullptr);
      // This comparison is exact, unlike the search by typed name, which ignores case.
      if (t != nullptr && name == t) {
        _DELETESLISTELTBYINDEX(l, index);
        // The walk must end here because the element it stands on has just been deleted. The next
        // name starts again from the top.
        break;
      }
    }
  }
  v.value = int16_t(std::min<int32_t>(SLIST_COUNT(l), INT16_MAX));
}

void defineOk(int32_t p) {
  BusyBracket busy;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  // Either button being enabled means a name and members were entered but not stored. Answer 1 to
  // the question stops the close so the user can still store them; another answer goes on without
  // them.
  if (isEnabled(p, kAdd) || isEnabled(p, kChange)) {
    if (QUORMGR_34(1118, 1, 0) == 1) {
      rec.stop = 1;
      return;
    }
  }
  if (g_define.changed == 1) {
    SetsState& s = state();
    // The writer is handed no table, so the shared one must hold the new sets before the call.
    // This copy makes it possible to go back when writing fails.
    const SetTable before = s.table;
    for (size_t i = 0; i < s.table.size(); ++i)
      s.table[i] = i < g_define.sets.size() && i < size_t(kMaxSets) ? g_define.sets[i] : SetEntry();
    if (_WRITESETSFILE(p) == 0) {
      // nothing is committed: the dialog stays open with its edits
      s.table = before;
      rec.stop = 1;
      return;
    }
    // Removed names leave the kept in-use list before the used sets are applied, so that step no
    // longer meets them there.
    dropFromKeptInUse(g_define.removed);
    g_define.removed.clear();
    g_define.changed = 0;
    _APPLYUSEDSETS();
    s.stamp++;
    _REFRESHOPENDIALOGS();
  }
  membersBack(p);
}

// ---- the use dialog ------------------------------------------------------------------------

void fillUse(int32_t p) {
  _LOADBUILTINSETNAMES();
  _READSETSFILE();
  g_useChanged = 0;
  const SetsState& s = state();
  RefusedLines note;
  ListCtl available(p, kAvailable);
  ListCtl inUse(p, kInUse);
  available.clear();
  available.insert(0, s.newName, note);
  available.insert(0, s.allName, note);
  for (int16_t i = 0; i < s.count; ++i) available.append(s.table[size_t(i)].name, note);
  if (inUse.count() > 0) {
    const std::vector<std::string> used = inUse.texts();
    // Going from the last line up keeps the numbers still to visit valid after an erase. With A
    // and X in use and only A still defined, X is erased from the in-use list and A from the
    // available one. A name listed twice loses its earlier line, because its available line is
    // already gone.
    for (int32_t u = int32_t(used.size()) - 1; u >= 0; --u) {
      int32_t found = -1;
      for (int32_t a = available.count() - 1; a >= 0 && found < 0; --a)
        if (available.text(a) == used[size_t(u)]) found = a;
      if (found >= 0) available.erase(found);
      else inUse.erase(u);
    }
  }
  // An in-use list that is empty, or was emptied above, falls back to the two built-in names. It
  // is marked changed so that OK applies this default even without a transfer.
  if (inUse.count() == 0) {
    g_useChanged = 1;
    inUse.insert(0, s.newName, note);
    inUse.insert(0, s.allName, note);
    available.erase(0);
    available.erase(0);
  }
}

// Direction 2 moves the selected lines into use, any other value moves them back. Both windows are
// suspended until the end, so an early return added in between would have to resume them.
void transfer(int32_t p, int32_t direction) {
  g_useChanged = 1;
  const SetsState& s = state();
  const bool toInUse = direction == 2;
  ListCtl from(p, toInUse ? kAvailable : kInUse);
  ListCtl to(p, toInUse ? kInUse : kAvailable);
  if (from.win != 0) WIN_LIST_SUSPEND(from.win);
  if (to.win != 0) WIN_LIST_SUSPEND(to.win);
  RefusedLines note;
  if (from.win != 0) {
    const SLIST selection = WIN_LIST_GET_SEL(from.win);
    std::vector<int32_t> lines;
    for (SLIST_ELT e = selection != 0 ? SLIST_FIRST(selection) : 0; e != 0; e = SLIST_NEXT(selection, e)) {
      SLIST_DATA data = 0;
      SLIST_GET(selection, e, &data);
      lines.push_back(int32_t(data));
    }
    // The selection list is the caller's to free; its line numbers were copied out above.
    if (selection != 0) SLIST_DISPOSE(selection);
    std::sort(lines.begin(), lines.end());
    int32_t deleted = 0;
    for (int32_t line : lines) {
      const int32_t at = line - deleted;
      if (at < 0 || at >= from.count()) continue;
      const std::string name = from.text(at);
      from.erase(at);
      ++deleted;
      // Sets go to the end, while the built-in names return to the top in their fixed order:
      // allName first, newName right behind it when allName is there, else first.
      int32_t index = to.count();
      if (name == s.allName) index = 0;
      else if (name == s.newName) index = to.count() > 0 && to.text(0) == s.allName ? 1 : 0;
      to.insert(index, name, note);
      if (to.win != 0) WIN_LIST_SET_SEL(to.win, index, 1);
    }
  }
  const WINDOW dialog = _GETDIALOGWINDOW(p, 100 + p);
  const ListCtl inUse(p, kInUse);
  if (toInUse) {
    // OK is available only while at least one set is in use: filling the list enables it here, and
    // moving the last line out disables it below.
    if (inUse.count() > 0) enable(p, kOk, true);
    QUORMGR_20(dialog, int16_t(kInUse), 0);
    _EXECUTEOPCODES(kInUse, p, 6);
  } else {
    if (inUse.count() == 0) enable(p, kOk, false);
    QUORMGR_20(dialog, int16_t(kAvailable), 0);
    _EXECUTEOPCODES(kAvailable, p, 6);
  }
  for (int32_t id : {kAvailable, kInUse})
    if (ValueRecord* v = current(p, id)) v->selCount = 0;
  if (to.win != 0) WIN_LIST_RESUME(to.win);
  if (from.win != 0) WIN_LIST_RESUME(from.win);
}

void useOk(int32_t p) {
  if (g_useChanged != 1) return;
  ListCtl(p, kInUse).syncCount();
  _APPLYUSEDSETS();
  state().stamp++;
  _REFRESHOPENDIALOGS();
}

// The code of an op: p1p2 when its high word is 0, else none.
int32_t codeOf(const OpWords& w) { return w.p(2) == 0 ? int32_t(uint16_t(w.p(1))) : -1; }

}  // namespace

extern "C" {

}  // extern "C"

void varsets::selectNamedItems(int16_t listId, SLIST items, const std::vector<std::string>& names, int32_t p) {
  // every line is tried, whatever the order of the list: a name found early
  // in one order is never missed in another
  const WINDOW win = _GETCTLWINDOW(p, listId);
  if (win == 0 || items == 0 || names.empty()) return;
  // emplace keeps an existing key, so a text that occurs twice selects its first line. Null texts
  // are skipped but still counted, which keeps the index in step with the window's lines.
  std::unordered_map<std::string, int32_t> first;
  int32_t index = 0;
  for (SLIST_ELT e = SLIST_FIRST(items); e != 0; e = SLIST_NEXT(items, e), ++index) {
    const char* t = SLIST_GET(items, e, nullptr);
    if (t != nullptr) first.emplace(t, index);
  }
  for (const std::string& name : names) {
    const auto it = first.find(name);
    // This adds to the current selection; a caller that wants just these names must clear it
    // first, as loadSet does.
    if (it != first.end()) WIN_LIST_SET_SEL(win, it->second, 1);
  }
}

extern "C" {

void _SELECTNAMEDITEMS(int16_t listId, SLIST items, SLIST names, int32_t p) {
  std::vector<std::string> texts;
  for (SLIST_ELT e = names != 0 ? SLIST_FIRST(names) : 0; e != 0; e = SLIST_NEXT(names, e)) {
    const char* t = SLIST_GET(names, e, nullptr);
    texts.emplace_back(t != nullptr ? t : "");
  }
  selectNamedItems(listId, items, texts, p);
}

void _CBDEFINESETS(const OpWords& w, int32_t p, int32_t dialog) {
  (void)dialog;
  if (p != kDefineProc || !procInTable(p) || !_PROCEDUREVECTOR[p].loaded()) return;
  // An op whose high word is not 0 gives code -1 and ends in the default, doing nothing. Code 130
  // is not a list's id but asks for the button rules after the members changed.
  switch (codeOf(w)) {
    case 0: fillDefine(p); break;
    case kNameEdit: nameEditRules(p); break;
    case kSetList: loadSet(p); break;
    case 130: memberListRules(p); break;
    case kAdd: addSet(p); break;
    case kChange: changeSet(p); break;
    case kRemove: removeSet(p); break;
    case 1: defineOk(p); break;
    default: break;
  }
}

void _CBUSESETS(const OpWords& w, int32_t p, int32_t dialog) {
  (void)dialog;
  if (p != kUseProc || !procInTable(p) || !_PROCEDUREVECTOR[p].loaded()) return;
  switch (codeOf(w)) {
    case 0: fillUse(p); break;
    // The third parameter pair of the op carries the direction.
    case kTransfer: transfer(p, w.pp(3)); break;
    case 1: useOk(p); break;
    default: break;
  }
}

}  // extern "C"
