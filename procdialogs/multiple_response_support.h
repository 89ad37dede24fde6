// What the define dialog and the two analysis dialogs of the
// multiple-response sets share: a list control's string list and window
// changed together, the sets list of procedure 98, the small control helpers.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "actions/list_support.h"
#include "engine/library_state.h"
#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "procdialogs/variable_sets.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/interpreter.h"
#include "quordlg/multiple_response.h"

namespace mrsets {

constexpr int32_t kSetsList = 250;

inline OpWords words(std::initializer_list<int32_t> params) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : params) a[i++] = v;
  return OpWords::fromParams(a);
}

inline bool loaded(int32_t p) { return procInTable(p) && _PROCEDUREVECTOR[p].loaded(); }

inline ValueRecord* current(int32_t p, int32_t id) {
  if (!loaded(p)) return nullptr;
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  return vi < 0 ? nullptr : _CURRENTVALUERECORD(p, vi);
}

inline void enable(int32_t p, int32_t id, bool on) {
  if (_LGETCTLINDEXINPROCVEC(p, id) < 0) return;
  if (on) _ENABLECTL(words({id}), p);
  else _DISABLECTL(words({id}), p);
}

inline bool isEnabled(int32_t p, int32_t id) {
  const ValueRecord* v = current(p, id);
  return v != nullptr && v->enabled != 0;
}

inline bool isSetText(const char* text) { return text != nullptr && text[0] == '$'; }

using varsets::sameIgnoringCase;

// Runs an op list of the procedure; false when its image went away meanwhile.
inline bool runEvent(int32_t p, int32_t id, int32_t event) {
  const ProcImage* img = imageOf(p);
  const uint64_t generation = img != nullptr ? img->generation : 0;
  _EXECUTEOPCODES(id, p, event);
  img = imageOf(p);
  return img != nullptr && img->generation == generation;
}

// The text an edit shows (read with room for `room` characters); its current
// value's text when it has no window.
inline std::string windowText(int32_t p, int32_t id, int32_t room = 20) {
  if (const WINDOW w = _GETCTLWINDOW(p, id)) {
    std::vector<char> buffer(size_t(room) + 1, '\0');
    if (GET_TITLE(w, buffer.data(), room + 1) == nullptr) return std::string();
    return buffer.data();
  }
  const ValueRecord* v = current(p, id);
  return v != nullptr ? v->text.s.substr(0, size_t(room)) : std::string();
}

// Note 5078 at most once per fill or move.
using act::RefusedLines;

inline const char* textOf(SLIST l, SLIST_ELT e, SLIST_DATA* data = nullptr) {
  if (l == 0 || e == 0) return "";
  const char* t = SLIST_GET(l, e, data);
  return t != nullptr ? t : "";
}

// A list control of a procedure: its window and its current value's string
// list (made when missing), kept in step.
struct ListCtl {
  int32_t proc = 0, id = 0;
  WINDOW win = 0;
  ValueRecord* value = nullptr;
  ListCtl(int32_t p, int32_t i) : proc(p), id(i), win(_GETCTLWINDOW(p, i)), value(current(p, i)) {
    if (value != nullptr && !value->list) value->list = OwnedSList(SLIST_NEW(), true);
  }
  bool valid() const { return value != nullptr && value->list; }
  SLIST list() const { return value != nullptr ? value->list.get() : 0; }
  int32_t count() const { return list() != 0 ? SLIST_COUNT(list()) : 0; }
  void syncCount() const {
    if (value != nullptr) value->value = int16_t(std::min<int32_t>(count(), INT16_MAX));
  }
  // The selected lines, ascending; none without a window.
  std::vector<int32_t> selection() const { return act::selectedLines(win); }
  // The first selected line that the string list holds; -1 when none.
  int32_t firstSelected() const {
    const std::vector<int32_t> lines = selection();
    if (lines.empty() || lines.front() < 0 || lines.front() >= count()) return -1;
    return lines.front();
  }
  // Appends an item (its data owned by the list from now on) to the string
  // list and the window.
  SLIST_ELT append(const char* text, SLIST_DATA data, RefusedLines& note) const {
    const SLIST l = list();
    if (l == 0) return 0;
    const SLIST_ELT e = SLIST_ADD(l, 0, text, data);
    if (e != 0 && win != 0 && WIN_LIST_ADD(win, -1, text) == 0) note.refused();
    return e;
  }
  // Puts every text of the string list in the window again.
  void redraw(RefusedLines& note) const {
    if (win == 0) return;
    WIN_LIST_CLEAR(win);
    const SLIST l = list();
    for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0; e = SLIST_NEXT(l, e))
      if (WIN_LIST_ADD(win, -1, textOf(l, e)) == 0) note.refused();
  }
};

// The sets list of procedure 98: its kept value, or its current value
// (working while the define dialog is open); 0 when procedure 98 is not
// loaded or has no such list.
inline SLIST definedSets(bool kept) {
  if (!loaded(kMrDefineProc)) return 0;
  const int32_t vi = _LGETCTLINDEXINPROCVEC(kMrDefineProc, kSetsList);
  if (vi < 0) return 0;
  ProcRecord& rec = _PROCEDUREVECTOR[kMrDefineProc];
  if (kept) return rec.kept && size_t(vi) < rec.kept->rec.size() ? rec.kept->rec[size_t(vi)].list.get() : 0;
  const ValueRecord* v = _CURRENTVALUERECORD(kMrDefineProc, vi);
  return v != nullptr ? v->list.get() : 0;
}

// The definition of the set with that item text in the list; null when none.
inline MrSetRecord* findSet(SLIST sets, const char* text) {
  for (SLIST_ELT e = sets != 0 ? SLIST_FIRST(sets) : 0; e != 0; e = SLIST_NEXT(sets, e)) {
    SLIST_DATA data = 0;
    const char* t = SLIST_GET(sets, e, &data);
    if (t != nullptr && std::string_view(t) == text) return _MRSETOF(reinterpret_cast<VlElementHeader*>(data));
  }
  return nullptr;
}

}  // namespace mrsets
