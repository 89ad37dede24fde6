// The two analyses of multiple-response sets: frequencies (procedure 92,
// dialog 192) and crosstabs (procedure 93, dialog 193).  Their dialogs offer
// copies of the defined sets, keep those copies in step with the define
// dialog, move set items between lists with their element data, and at OK
// copy the chosen sets' definitions into hidden layered controls, from which
// the procedures' command tables build the command text.
//
// The hidden controls are written through the current-value rule: the
// working value while their dialog is open (the commit then keeps them),
// the kept value otherwise.  A chosen set is looked up in the same list of
// procedure 98 that the last refill offered; one that has gone meanwhile is
// left out.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/proc_lookup.h"
#include "procdialogs/multiple_response_support.h"
#include "quordlg/actions.h"
#include "quordlg/dictionary.h"
#include "quordlg/interpreter.h"
#include "quordlg/report.h"

using namespace mrsets;

namespace {

// Dialog 192.
constexpr int32_t kFreqAvailable = 100, kFreqChosen = 150;
// Dialog 193.
constexpr int32_t kCrossSets = 110, kRows = 150, kColumns = 160, kLayers = 170, kRangeButton = 81;
constexpr int32_t kVariablesText = 77;
constexpr int32_t kReplaceSelFromRange = 19;  // the action that makes a range item

// The value of layer k of a layered control: the vector k places after its
// first copy, when that vector is a copy of the same control.
ValueRecord* layerValue(int32_t p, int32_t id, int32_t k) {
  if (k < 0 || k >= kMrMaxSets) return nullptr;
  const ProcImage* img = imageOf(p);
  const int32_t first = _LGETCTLINDEXINPROCVEC(p, id);
  if (img == nullptr || first < 0) return nullptr;
  const size_t vi = size_t(first) + size_t(k);
  if (vi >= img->vectors.size() || img->vectors[vi].id != id) return nullptr;
  return _CURRENTVALUERECORD(p, int32_t(vi));
}

void writeText(int32_t p, int32_t id, int32_t k, const std::string& text) {
  if (ValueRecord* v = layerValue(p, id, k)) v->text.assign(text);
}

// A plain copy of the members (texts only), or no list.
void writeMembers(int32_t p, int32_t id, int32_t k, SLIST members) {
  ValueRecord* v = layerValue(p, id, k);
  if (v == nullptr) return;
  if (members == 0) {
    v->list.reset();
    v->value = 0;
    return;
  }
  const SLIST copy = _COPYSLISTTEXTS(members);
  if (copy == 0) {
    QUORMGR_31();
    v->list.reset();
    v->value = 0;
    return;
  }
  v->list = OwnedSList(copy, true);
  v->value = int16_t(std::min<int32_t>(SLIST_COUNT(copy), INT16_MAX));
}

int32_t membersOverLayers(int32_t p, int32_t id) {
  int32_t n = 0;
  for (int32_t k = 0; k < kMrMaxSets; ++k)
    if (const ValueRecord* v = layerValue(p, id, k); v != nullptr && v->list) n += SLIST_COUNT(v->list.get());
  return n;
}

// The set item of that text in procedure 98's sets list (as last offered).
const VlElementHeader* definedSet(const char* text) {
  const SLIST sets = definedSets(false);
  for (SLIST_ELT e = sets != 0 ? SLIST_FIRST(sets) : 0; e != 0; e = SLIST_NEXT(sets, e)) {
    SLIST_DATA data = 0;
    const char* t = SLIST_GET(sets, e, &data);
    if (t != nullptr && std::string_view(t) == text) return reinterpret_cast<const VlElementHeader*>(data);
  }
  return nullptr;
}

std::string maximumText(const VlElementHeader& h, const MrSetRecord& r) {
  return h.kind == kMrCategoriesKind ? std::to_string(r.second) : std::string();
}

// A fresh copy of procedure 98's sets (kept, or as the define dialog shows
// them); an empty list when there are none; 0 when the heap refused.
SLIST copyOfSets(bool kept) {
  const SLIST sets = definedSets(kept);
  return sets != 0 ? _COPYSLISTTOSPECS(sets, 1) : SLIST_NEW();
}

// The list control's string list becomes `fresh` and its window shows it.
void replaceList(const ListCtl& list, SLIST fresh, RefusedLines& note) {
  if (list.value == nullptr) {
    _DELETESLIST(fresh, 1);
    return;
  }
  list.value->list = OwnedSList(fresh, true);
  list.syncCount();
  list.redraw(note);
}

// Moves the selected items of one list to the end of another with their
// element data (arrow button of dialog 192).
void moveSelected(int32_t p, int32_t from, int32_t to) {
  const ListCtl source(p, from), target(p, to);
  if (!source.valid() || !target.valid()) return;
  const std::vector<int32_t> valid = act::selectedItemLines(source.win, source.count());
  if (valid.empty()) return;
  if (target.count() == 0 && !runEvent(p, to, 10)) return;
  const ListCtl src(p, from), dst(p, to);  // again: the ops may have replaced them
  if (!src.valid() || !dst.valid()) return;
  const SLIST sl = src.list();
  const std::vector<SLIST_ELT> elements = act::elementsAt(sl, valid);
  RefusedLines note;
  const int32_t before = dst.count();
  std::vector<int32_t> movedLines;
  for (size_t j = 0; j < elements.size(); ++j) {
    SLIST_DATA data = 0;
    const std::string text = textOf(sl, elements[j], &data);
    if (dst.append(text.c_str(), data, note) == 0) continue;  // it stays where it was, with its data
    SLIST_REM(sl, elements[j]);
    movedLines.push_back(valid[j]);
  }
  if (src.win != 0)
    for (size_t j = movedLines.size(); j-- > 0;) WIN_LIST_DELETE(src.win, movedLines[j]);
  src.syncCount();
  dst.syncCount();
  if (dst.win != 0) {
    WIN_LIST_SET_SEL(dst.win, -1, 0);
    for (int32_t i = before; i < dst.count(); ++i) WIN_LIST_SET_SEL(dst.win, i, 1);
  }
  if (src.win != 0 && src.value != nullptr) src.value->selCount = 0;
  if (!runEvent(p, to, 6)) return;
  if (ListCtl(p, from).count() == 0) runEvent(p, from, 11);
}

// ---- frequencies ------------------------------------------------------------------------

void frequenciesFirstFill(int32_t p) {
  const SLIST fresh = copyOfSets(true);
  if (fresh == 0) return;
  const ListCtl available(p, kFreqAvailable);
  if (available.value == nullptr) {
    _DELETESLIST(fresh, 1);
    return;
  }
  available.value->list = OwnedSList(fresh, true);
  available.syncCount();
  if (available.win != 0) {
    WIN_LIST_CLEAR(available.win);
    if (WIN_LIST_ADD_SLIST(available.win, -1, fresh) == 0) QUORMGR_38(5078, 0, 0);
  }
  if (!runEvent(p, kFreqAvailable, 6)) return;
  if (const WINDOW w = _GETCTLWINDOW(p, kFreqAvailable)) {
    WIN_LIST_SET_SEL(w, -1, 0);
    if (WIN_LIST_COUNT_ALL(w) > 0) WIN_LIST_SET_SEL(w, 0, 1);
  }
}

void frequenciesRefill(int32_t p, int32_t third) {
  _PROCEDUREVECTOR[p].state = _DLGDICT.stamp;
  const ListCtl available(p, kFreqAvailable);
  if (available.firstSelected() == 0 && third == 0) return;
  const SLIST fresh = copyOfSets(false);
  if (fresh == 0) return;
  _SYNCMRSETLIST(fresh, kFreqChosen, p);
  RefusedLines note;
  replaceList(ListCtl(p, kFreqAvailable), fresh, note);
}

void frequenciesOk(int32_t p) {
  ListCtl(p, kFreqChosen).syncCount();
  ListCtl(p, kFreqAvailable).syncCount();
  const ListCtl chosen(p, kFreqChosen);
  const SLIST l = chosen.list();
  int32_t k = 0;
  for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0 && k < kMrMaxSets; e = SLIST_NEXT(l, e)) {
    const char* text = textOf(l, e);
    const VlElementHeader* h = definedSet(text);
    const MrSetRecord* r = _MRSETOF(h);
    if (r == nullptr) continue;  // gone since the list was offered
    writeText(p, 70, k, text);
    writeText(p, 71, k, r->label);
    writeText(p, 72, k, _MRFIRSTVALUETEXT(*r));
    writeText(p, 73, k, maximumText(*h, *r));
    writeMembers(p, 74, k, r->members);
    ++k;
  }
  for (; k < kMrMaxSets; ++k) writeMembers(p, 74, k, 0);
  if (membersOverLayers(p, 74) > kMrMaxMembers) {
    QUORMGR_36(1143, 0, 0);
    _PROCEDUREVECTOR[p].stop = 1;
  }
}

// ---- crosstabs ---------------------------------------------------------------------------

void crosstabsFirstFill(int32_t p) {
  const SLIST fresh = copyOfSets(true);
  if (fresh == 0) return;
  RefusedLines note;
  replaceList(ListCtl(p, kCrossSets), fresh, note);
}

void crosstabsRefill(int32_t p) {
  const SLIST fresh = copyOfSets(false);
  if (fresh == 0) return;
  for (int32_t target : {kRows, kColumns, kLayers}) {
    _SYNCMRSETLIST(fresh, target, p);
    if (!loaded(p)) {
      _DELETESLIST(fresh, 1);
      return;
    }
  }
  RefusedLines note;
  replaceList(ListCtl(p, kCrossSets), fresh, note);
}

// A selection in a target list that holds no ordinary variable stands for
// the range button's click.
void crosstabsTargetSelection(int32_t p, int32_t list) {
  const ListCtl target(p, list);
  const SLIST l = target.list();
  int32_t at = 0;
  SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0;
  for (int32_t line : target.selection()) {
    while (e != 0 && at < line) {
      e = SLIST_NEXT(l, e);
      ++at;
    }
    if (e == 0) break;
    if (!isSetText(textOf(l, e))) return;
  }
  if (!runEvent(p, kRangeButton, 1)) return;
  _PROCEDUREVECTOR[p].stop = 1;
}

void crosstabsOk(int32_t p) {
  for (int32_t id : {kCrossSets, kRows, kColumns, kLayers}) ListCtl(p, id).syncCount();
  for (int32_t id : {77, 78, 79, 80}) {
    if (ValueRecord* v = current(p, id)) {
      v->list = OwnedSList(SLIST_NEW(), true);
      v->value = 0;
    }
  }
  for (int32_t k = 0; k < kMrMaxSets; ++k) writeMembers(p, 73, k, 0);
  int32_t layer = 0;
  _EXPANDMRLIST(kRows, &layer, 78, kVariablesText);
  _EXPANDMRLIST(kColumns, &layer, 79, kVariablesText);
  _EXPANDMRLIST(kLayers, &layer, 80, kVariablesText);
  const ValueRecord* variables = current(p, kVariablesText);
  const int32_t plain = variables != nullptr && variables->list ? SLIST_COUNT(variables->list.get()) : 0;
  if (membersOverLayers(p, 73) + plain > kMrMaxMembers) {
    QUORMGR_36(1143, 0, 0);
    _PROCEDUREVECTOR[p].stop = 1;
  }
}

void appendText(int32_t p, int32_t id, const std::string& text) {
  ValueRecord* v = current(p, id);
  if (v == nullptr) return;
  if (!v->list) v->list = OwnedSList(SLIST_NEW(), true);
  if (SLIST_ADD(v->list.get(), 0, text.c_str(), 0) == 0) return;
  v->value = int16_t(std::min<int32_t>(SLIST_COUNT(v->list.get()), INT16_MAX));
}

}  // namespace

extern "C" {

void _CBMRFREQUENCIES(int32_t code, int32_t second, int32_t third) {
  constexpr int32_t p = kMrFrequenciesProc;
  if (!loaded(p)) return;
  switch (code) {
    case 8: frequenciesFirstFill(p); return;
    case 0: frequenciesRefill(p, third); return;
    case 120:
      if (second == 2) moveSelected(p, kFreqAvailable, kFreqChosen);
      else moveSelected(p, kFreqChosen, kFreqAvailable);
      return;
    case 1: frequenciesOk(p); return;
    default: return;
  }
}

void _CBMRCROSSTABS(int32_t code, int32_t second, int32_t third) {
  constexpr int32_t p = kMrCrosstabsProc;
  if (!loaded(p)) return;
  switch (code) {
    case 8: crosstabsFirstFill(p); return;
    case 0: crosstabsRefill(p); return;
    case 120: case 130: case 140: {
      const int32_t target = code == 120 ? kRows : code == 130 ? kColumns : kLayers;
      if (second == 2) _MOVEMRSETS(kCrossSets, target);
      else _MOVEMRSETS(target, kCrossSets);
      return;
    }
    case kRows: case kColumns: case kLayers: crosstabsTargetSelection(p, code); return;
    case kRangeButton:
      if (isEnabled(p, kRangeButton))
        if (const ActionFn replace = _ACTIONROUTINE(kReplaceSelFromRange))
          replace(words({kRangeButton, second, third}), p);
      return;
    case 1: crosstabsOk(p); return;
    default: return;
  }
}

void _SYNCMRSETLIST(SLIST copy, int32_t targetList, int32_t proc) {
  const ListCtl target(proc, targetList);
  const SLIST l = target.list();
  if (l == 0) return;
  const bool heldItems = target.count() > 0;
  // the copy's set items by text, each taken once
  std::unordered_map<std::string, std::vector<SLIST_ELT>> offered;
  for (SLIST_ELT e = copy != 0 ? SLIST_FIRST(copy) : 0; e != 0; e = SLIST_NEXT(copy, e))
    offered[textOf(copy, e)].push_back(e);
  struct Gone { int32_t line; SLIST_ELT element; };
  std::vector<Gone> gone;
  int32_t line = 0;
  for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e), ++line) {
    const char* text = textOf(l, e);
    if (!isSetText(text)) continue;
    const auto it = offered.find(text);
    if (it != offered.end() && !it->second.empty()) {
      _DELETEVLISTELT(copy, it->second.front());
      it->second.erase(it->second.begin());
    } else {
      gone.push_back({line, e});
    }
  }
  bool selectedGone = false;
  for (size_t j = gone.size(); j-- > 0;) {
    if (target.win != 0 && WIN_LIST_IS_SEL(target.win, gone[j].line) != 0) selectedGone = true;
    _DELETEVLISTELT(l, gone[j].element);
    if (target.win != 0) WIN_LIST_DELETE(target.win, gone[j].line);
  }
  target.syncCount();
  if (selectedGone) {
    if (!runEvent(proc, targetList, 7)) return;
    const WINDOW w = _GETCTLWINDOW(proc, targetList);
    if (w != 0 && WIN_LIST_COUNT_SEL(w) == 0 && !runEvent(proc, targetList, 8)) return;
  }
  if (heldItems && ListCtl(proc, targetList).count() == 0) runEvent(proc, targetList, 11);
}

void _MOVEMRSETS(int32_t sourceList, int32_t targetList) {
  constexpr int32_t p = kMrCrosstabsProc;
  if (!loaded(p)) return;
  const ListCtl source(p, sourceList), target(p, targetList);
  if (!source.valid() || !target.valid()) return;
  const SLIST sl = source.list();
  const std::vector<int32_t> lines = source.selection();
  struct Item { int32_t line; SLIST_ELT element; };
  std::vector<Item> sets;
  const std::vector<SLIST_ELT> elements = act::elementsAt(sl, lines);
  const size_t selected = elements.size();
  for (size_t k = 0; k < elements.size(); ++k)
    if (isSetText(textOf(sl, elements[k]))) sets.push_back({lines[k], elements[k]});
  RefusedLines note;
  const int32_t before = target.count();
  std::vector<int32_t> movedLines;
  for (const Item& item : sets) {
    SLIST_DATA data = 0;
    const std::string text = textOf(sl, item.element, &data);
    if (target.append(text.c_str(), data, note) == 0) continue;
    SLIST_REM(sl, item.element);
    movedLines.push_back(item.line);
  }
  if (source.win != 0)
    for (size_t j = movedLines.size(); j-- > 0;) WIN_LIST_DELETE(source.win, movedLines[j]);
  source.syncCount();
  target.syncCount();
  if (source.value != nullptr) source.value->selCount = 0;
  const int32_t moved = target.count() - before;
  if (moved == 0 || sets.size() != selected) return;
  if (target.win != 0) {
    WIN_LIST_SET_SEL(target.win, -1, 0);
    for (int32_t i = before; i < target.count(); ++i) WIN_LIST_SET_SEL(target.win, i, 1);
  }
  if (target.count() == moved && !runEvent(p, targetList, 10)) return;
  if (ListCtl(p, sourceList).count() == 0 && !runEvent(p, sourceList, 11)) return;
  runEvent(p, targetList, 6);
}

void _EXPANDMRLIST(int32_t targetList, int32_t* layer, int32_t namesList, int32_t variablesList) {
  constexpr int32_t p = kMrCrosstabsProc;
  if (!loaded(p) || layer == nullptr) return;
  const ListCtl target(p, targetList);
  const SLIST l = target.list();
  for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0; e = SLIST_NEXT(l, e)) {
    const std::string text = textOf(l, e);
    if (isSetText(text.c_str())) {
      const VlElementHeader* h = definedSet(text.c_str());
      const MrSetRecord* r = _MRSETOF(h);
      if (r == nullptr || *layer >= kMrMaxSets) continue;  // gone since it was offered
      const int32_t k = (*layer)++;
      writeText(p, 71, k, text);
      writeText(p, 72, k, r->label);
      writeMembers(p, 73, k, r->members);
      writeText(p, 74, k, _MRFIRSTVALUETEXT(*r));
      writeText(p, 75, k, maximumText(*h, *r));
    } else {
      appendText(p, variablesList, text);
    }
    appendText(p, namesList, text.substr(0, text.find('(')));
  }
}

}  // extern "C"
