// Total columns of the REPORT dialog with summaries in columns: the pseudo
// variable of total columns, their insertion and removal, column numbers,
// the compositions kept in step, the limit on extra columns and the lists
// of the total-column sub-dialog.
//
// A list's window and its current string list hold the same items in the
// same order; every window line index is checked against the string list
// before it is used.
#include "procdialogs/report_totals.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "actions/list_support.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "procdialogs/list_drawing.h"
#include "procdialogs/report_common.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"
#include "quordlg/report.h"
#include "quordlg/value_copies.h"

namespace {

constexpr int32_t P = kReportColsProc;
constexpr int32_t kTotalCaption = 5138;    // caption of a total column, name of its pseudo variable
constexpr int32_t kCaptionRoom = 41;       // the caption is read with room for 40 characters
constexpr int32_t kNameRoom = 81;          // the pseudo variable's name: read on 80, cut to 8
constexpr size_t kPseudoNameMax = 8;
constexpr int16_t kAnyType = 1584;         // the list mask that takes every item
constexpr int32_t kExtraColumnsMax = 10;

void notFound(int32_t id) { QUORMGR_36(1068, 0, 0, id); }
OpWords idWords(int32_t id) { return OpWords::fromParams({id, 0, 0, 0, 0}); }

bool isTotal(const VlElementHeader* h) {
  return h != nullptr && h->index >= 0 && size_t(h->index) < _DLGDICT.entries.size() &&
         _DLGDICT.entries[size_t(h->index)].type == kReportTotalType;
}

// A list control of the procedure: its current value, string list and window.
struct ListCtl {
  int32_t id = 0;
  int32_t vi = -1;
  ValueRecord* value = nullptr;
  WINDOW win = 0;
  SLIST list() const { return value != nullptr ? value->list.get() : 0; }
  int32_t items() const { return list() != 0 ? SLIST_COUNT(list()) : 0; }
};

// The list control; false (with alert 1068 when asked) when the procedure lacks it.
bool findList(int32_t proc, int32_t id, ListCtl& c, bool alert) {
  c.id = id;
  c.vi = report::vectorOf(proc, id);
  c.value = c.vi >= 0 ? _CURRENTVALUERECORD(proc, c.vi) : nullptr;
  if (c.value == nullptr) {
    if (alert) notFound(id);
    return false;
  }
  c.win = _GETCTLWINDOW(proc, id);
  return true;
}

// The selected window lines, ascending, that name an item of the string
// list; lines past its end are dropped.
std::vector<int32_t> selectedLines(const ListCtl& c) { return act::selectedItemLines(c.win, c.items()); }

// The string list's elements in order.
std::vector<SLIST_ELT> elementsOf(SLIST list) {
  std::vector<SLIST_ELT> out;
  if (list == 0) return out;
  out.reserve(size_t(SLIST_COUNT(list)));
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) out.push_back(e);
  return out;
}

// The item and selection counts of a list value after its items changed.
void syncCounts(const ListCtl& c) { act::recountList(c.value, c.win); }

// An item's type lies in a list's mask; the mask 1584 takes every item.
bool fitsMask(int16_t type, int16_t mask) { return mask == kAnyType || (type != 0 && (type & mask) == type); }

// Frees element data that no list holds, through its own free routine
// (which finds the data through a list element).
void freeElement(VlElementHeader* h) {
  if (h == nullptr) return;
  const SLIST orphan = SLIST_NEW();
  if (orphan != 0 && SLIST_ADD(orphan, 0, "", reinterpret_cast<SLIST_DATA>(h)) != 0) {
    _DELETESLIST(orphan, 1);
    return;
  }
  if (orphan != 0) SLIST_DISPOSE(orphan);
  h->~VlElementHeader();
  _DLGFREE(h);
}

int16_t entryType(const VlElementHeader* h) {
  if (h == nullptr || h->index < 0 || size_t(h->index) >= _DLGDICT.entries.size()) return 0;
  return _DLGDICT.entries[size_t(h->index)].type;
}

// Counts extra columns over list 120 as _COUNTEXTRACOLUMNS does, with the
// variables in `seen` counting as standing before the list; stops as soon
// as the count passes `stopAbove`.
int32_t countExtras(SLIST list, std::unordered_set<std::string>& seen, int32_t stopAbove) {
  int32_t extras = 0;
  if (list == 0) return 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0 && extras <= stopAbove; e = SLIST_NEXT(list, e)) {
    const VlElementHeader* h = report::headerOf(list, e);
    if (isTotal(h)) {
      ++extras;
      continue;
    }
    if (!seen.insert(report::variableName(h)).second) ++extras;  // a repeat is not compared against later
  }
  return extras;
}

}  // namespace

namespace report {

std::vector<size_t> compositionOrder(const std::vector<int32_t>& positions) {
  // Inserting before the first greater position keeps equal positions in
  // their arrival order: a stable sort by position.
  std::vector<size_t> order(positions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return positions[a] < positions[b]; });
  return order;
}

}  // namespace report

extern "C" {

int32_t _TOTALCOLUMNDICTENTRY(int32_t resource, int16_t type) {
  std::optional<std::string> name = report::resource(resource, kNameRoom);
  if (!name) {
    QUORMGR_36(1078, 0, 0, resource);
    return -1;
  }
  if (name->size() > kPseudoNameMax) name->resize(kPseudoNameMax);
  DlgDict& d = _DLGDICT;
  if (d.added > 0) {
    for (int32_t e = d.entriesUsed; e-- > 0;)
      if (size_t(e) < d.entries.size() && d.entries[size_t(e)].type == type) return e;
  }
  const int32_t e = _NEWDLGDICTENTRY();
  if (e < 0 || size_t(e) >= d.entries.size()) return -1;  // no entry could be had: nothing refers to one
  _SETDLGDICTENTRY(e, name->c_str(), d.entriesUsed, d.entriesUsed, 1, 0, 0);
  d.entries[size_t(e)].type = type;
  ++d.added;
  return e;
}

int16_t _INSERTTOTALCOLUMN(int32_t proc) {
  const std::optional<std::string> text = report::resource(kTotalCaption, kCaptionRoom);
  if (!text) {
    QUORMGR_36(1078, 0, 0, kTotalCaption);
    return 0;
  }
  ListCtl c;
  if (!findList(proc, 120, c, true)) return 0;
  const int32_t entry = _TOTALCOLUMNDICTENTRY(kTotalCaption, kReportTotalType);
  if (entry < 0) return 0;
  VlElementHeader* h = _NEWVLELEMENT(entry, -1);
  VlAttributeNode* node = h != nullptr ? _NEWVLATTRIBUTE(_FREETOTALCOLUMN, _COPYTOTALCOLUMN, nullptr, 12) : nullptr;
  if (node == nullptr) {
    freeElement(h);
    QUORMGR_31();
    return 0;
  }
  _INSERTVLNODE(h, node);
  if (!c.value->list) c.value->list.reset(SLIST_NEW());
  const SLIST list = c.list();
  const std::vector<int32_t> lines = selectedLines(c);
  SLIST_ELT added = 0;
  int32_t line = 0;
  if (!lines.empty()) {
    line = lines.back() + 1;
    added = SLIST_ADD(list, SLIST_ELT_AT(list, lines.back()), text->c_str(), reinterpret_cast<SLIST_DATA>(h));
  } else {
    line = list != 0 ? SLIST_COUNT(list) : 0;
    added = list != 0 ? SLIST_ADD(list, 0, text->c_str(), reinterpret_cast<SLIST_DATA>(h)) : 0;
  }
  if (added == 0) {
    freeElement(h);
    QUORMGR_31();
    return 0;
  }
  if (c.win != 0) {
    WIN_LIST_SET_SEL(c.win, -1, 0);
    if (WIN_LIST_ADD(c.win, line, text->c_str()) == 0) QUORMGR_38(5078, 0, 0);
    else WIN_LIST_SET_SEL(c.win, line, 1);
  }
  syncCounts(c);
  _EXECUTEOPCODES(120, proc, 7);
  return 1;
}

void _ASSIGNCOLUMNIDS(int32_t listId, int32_t counterId, int32_t proc) {
  ListCtl c;
  if (!findList(proc, listId, c, true) || c.win == 0) return;
  const int32_t cvi = report::vectorOf(proc, counterId);
  ValueRecord* counter = cvi >= 0 ? _CURRENTVALUERECORD(proc, cvi) : nullptr;
  if (counter == nullptr) {
    notFound(counterId);
    return;
  }
  const std::vector<int32_t> lines = selectedLines(c);
  if (lines.empty()) return;
  const SLIST list = c.list();
  const std::vector<SLIST_ELT> elements = elementsOf(list);
  for (int32_t line : lines) {
    VlElementHeader* h = report::headerOf(list, elements[size_t(line)]);
    if (h == nullptr || _LOCATEVLNODE(h, 13) != nullptr) continue;
    const int32_t last = _GETCTLNUMBER(proc, counterId);
    if (last == INT32_MAX) return;  // no number is left to give
    ColumnIdRecord id;
    id.number = last + 1;
    void* record = _COPYCOLUMNID(&id);
    VlAttributeNode* node = record != nullptr ? _NEWVLATTRIBUTE(_FREECOLUMNID, _COPYCOLUMNID, record, 13) : nullptr;
    if (node == nullptr) {
      _FREECOLUMNID(record);
      QUORMGR_31();
      return;
    }
    _INSERTVLNODE(h, node);
    // The counter keeps every digit, whatever the edit's text capacity: a cut
    // number would hand out numbers again.
    counter->text.s = std::to_string(id.number);
    if (report::kindAt(proc, cvi) == Kind::Edit && _PROCEDUREVECTOR[proc].image->vectors[size_t(cvi)].workingInUse)
      if (const WINDOW win = _GETCTLWINDOW(proc, counterId)) SET_TITLE(win, counter->text.s.c_str());
  }
}

int16_t _COUNTEXTRACOLUMNS() {
  ListCtl c;
  if (!findList(P, 120, c, false)) return 0;
  std::unordered_set<std::string> seen;
  return int16_t(std::min<int32_t>(countExtras(c.list(), seen, INT32_MAX - 1), INT16_MAX));
}

int16_t _CHECKREPEATEDCOLUMNS() {
  ListCtl cols, source;
  if (!findList(P, 120, cols, false)) return 1;
  if (cols.items() <= 5) return 1;
  const bool haveSource = findList(P, 100, source, false);
  const std::vector<int32_t> lines = haveSource ? selectedLines(source) : std::vector<int32_t>();
  if (int64_t(lines.size()) + cols.items() <= kExtraColumnsMax) return 1;
  std::unordered_set<std::string> seen;
  if (!lines.empty()) {
    const std::vector<SLIST_ELT> elements = elementsOf(source.list());
    for (int32_t line : lines) seen.insert(report::variableName(report::headerOf(source.list(), elements[size_t(line)])));
  }
  return countExtras(cols.list(), seen, kExtraColumnsMax) > kExtraColumnsMax ? 0 : 1;
}

void _REMOVETOTALCOLUMNS(int32_t proc) {
  ListCtl c;
  if (!findList(proc, 120, c, true) || c.win == 0) return;
  const std::vector<int32_t> lines = selectedLines(c);
  if (lines.empty()) return;
  const SLIST list = c.list();
  const std::vector<SLIST_ELT> elements = elementsOf(list);
  {
    // From the last line up, so that the lines still to look at keep their indexes.
    pdlg::Suspended hold(c.win);
    for (size_t k = lines.size(); k-- > 0;) {
      const SLIST_ELT e = elements[size_t(lines[k])];
      if (!isTotal(report::headerOf(list, e))) continue;
      _DELETESLISTELT(list, e);
      WIN_LIST_DELETE(c.win, lines[k]);
    }
  }
  syncCounts(c);
}

void _PRUNETOTALCOMPONENTS(int32_t proc) {
  ListCtl c;
  if (!findList(proc, 120, c, true)) return;
  const std::vector<int32_t> lines = selectedLines(c);
  const SLIST list = c.list();
  if (lines.empty() || int32_t(lines.size()) >= c.items()) return;
  const std::vector<SLIST_ELT> elements = elementsOf(list);
  // Each selected column's number takes one occurrence out of a composition.
  std::unordered_map<int32_t, int32_t> numbers;
  for (int32_t line : lines)
    if (const ColumnIdRecord* id = _COLUMNIDOF(report::headerOf(list, elements[size_t(line)]))) ++numbers[id->number];
  if (numbers.empty()) return;
  for (SLIST_ELT e : elements) {
    auto* r = const_cast<TotalColumnRecord*>(_TOTALCOLUMNOF(report::headerOf(list, e)));
    if (r == nullptr || r->count <= 0 || r->arrays == nullptr || r->arrays->columnIds == nullptr) continue;
    std::unordered_map<int32_t, int32_t> left = numbers;
    int32_t* ids = r->arrays->columnIds;
    int16_t* words = r->arrays->words;
    const int16_t n = std::min(r->count, r->capacity);
    int16_t kept = 0;
    for (int16_t i = 0; i < n; ++i) {
      const auto it = left.find(ids[i]);
      if (it != left.end() && it->second > 0) {
        --it->second;
        continue;
      }
      ids[kept] = ids[i];
      if (words != nullptr) words[kept] = words[i];
      ++kept;
    }
    r->count = kept;
  }
}

SLIST _FILLTOTALCOMPONENTLISTS(int32_t sourceId, int32_t availableId, int32_t componentsId, SLIST sourceList,
                               SLIST availableList, SLIST componentsList, int16_t availableMask, int32_t proc) {
  const WINDOW sw = _GETCTLWINDOW(proc, sourceId), aw = _GETCTLWINDOW(proc, availableId),
               cw = _GETCTLWINDOW(proc, componentsId);
  SLIST components = componentsList != 0 ? componentsList : SLIST_NEW();
  if (components == 0 || availableList == 0) {
    QUORMGR_31();
    return componentsList;
  }
  {
    pdlg::Suspended holdSource(sw), holdAvailable(aw), holdComponents(cw);
    _DISABLECTL(idWords(585), proc);
    _DISABLECTL(idWords(580), proc);
    // The total being edited: the source list's first selected item.  An
    // item without a type-12 record counts as a total without composition.
    const TotalColumnRecord* edited = nullptr;
    const int32_t n = sourceList != 0 ? SLIST_COUNT(sourceList) : 0;
    if (sw != 0) {
      const SLIST sel = WIN_LIST_GET_SEL(sw);
      int32_t first = INT32_MAX;
      if (sel != 0) {
        for (SLIST_ELT e = SLIST_FIRST(sel); e != 0; e = SLIST_NEXT(sel, e)) {
          SLIST_DATA d = 0;
          SLIST_GET(sel, e, &d);
          if (int32_t(d) >= 0 && int32_t(d) < n) first = std::min(first, int32_t(d));
        }
        SLIST_DISPOSE(sel);
      }
      if (first != INT32_MAX) edited = _TOTALCOLUMNOF(report::headerOf(sourceList, SLIST_ELT_AT(sourceList, first)));
    }
    if (edited != nullptr && edited->count > 1) {
      _ENABLECTL(idWords(585), proc);
      _ENABLECTL(idWords(580), proc);
    }
    const bool composed = edited != nullptr && edited->count > 0 && edited->arrays != nullptr &&
                          edited->arrays->columnIds != nullptr;
    std::unordered_map<int32_t, int32_t> positionOf;  // component number -> first position
    if (composed) {
      for (int16_t i = std::min(edited->count, edited->capacity); i-- > 0;) positionOf[edited->arrays->columnIds[i]] = i;
    }
    struct Placed {
      std::string text;
      VlElementHeader* copy;
    };
    std::vector<Placed> placed;
    std::vector<int32_t> positions;
    for (SLIST_ELT e = sourceList != 0 ? SLIST_FIRST(sourceList) : 0; e != 0; e = SLIST_NEXT(sourceList, e)) {
      const VlElementHeader* h = report::headerOf(sourceList, e);
      if (h == nullptr) continue;
      // Totals never take part in a total, not even in their own.
      if (isTotal(h) || !fitsMask(entryType(h), availableMask)) continue;
      const ColumnIdRecord* id = _COLUMNIDOF(h);
      if (id == nullptr) continue;
      auto* copy = reinterpret_cast<VlElementHeader*>(_DLGCOPYVLSLISTNODE(sourceList, e));
      if (copy == nullptr) {
        QUORMGR_31();
        break;
      }
      copy->kind = 0;
      const char* text = SLIST_GET(sourceList, e, nullptr);
      const auto found = composed ? positionOf.find(id->number) : positionOf.end();
      if (found == positionOf.end()) {
        if (SLIST_ADD(availableList, 0, text != nullptr ? text : "", reinterpret_cast<SLIST_DATA>(copy)) == 0) {
          freeElement(copy);
          QUORMGR_31();
          break;
        }
        continue;
      }
      placed.push_back(Placed{text != nullptr ? text : "", copy});
      positions.push_back(found->second);
    }
    for (size_t i : report::compositionOrder(positions)) {
      if (SLIST_ADD(components, 0, placed[i].text.c_str(), reinterpret_cast<SLIST_DATA>(placed[i].copy)) == 0) {
        freeElement(placed[i].copy);
        QUORMGR_31();
      }
    }
    _QUORFILLLBOX(int16_t(availableId), availableList, proc);
    _QUORFILLLBOX(int16_t(componentsId), components, proc);
    if (aw != 0 && WIN_LIST_COUNT_ALL(aw) > 0) WIN_LIST_SET_SEL(aw, 0, 1);
  }
  _FILTERRIGHT(OpWords::fromParams({availableId, 570, componentsId, 0, 0}), proc);
  return components;
}

void _MOVESELWITHSPECS(int32_t sourceId, int32_t availableId, int32_t componentsId, int32_t proc) {
  const WINDOW sw = _GETCTLWINDOW(proc, sourceId);
  if (sw == 0 || WIN_LIST_COUNT_ALL(sw) == 0) return;
  ListCtl source, available, components;
  if (!findList(proc, sourceId, source, true) || !findList(proc, availableId, available, true) ||
      !findList(proc, componentsId, components, true))
    return;
  const ControlVector& av = _PROCEDUREVECTOR[proc].image->vectors[size_t(available.vi)];
  const int16_t mask = av.listTypeMask();
  const int16_t maximum = av.listItemMax();
  const int32_t availableBefore = available.win != 0 ? WIN_LIST_COUNT_ALL(available.win) : 0;
  if (maximum > 0) {
    const int32_t fitting =
        _COUNTCOMPATIBLESEL(int16_t(sourceId), source.list(), available.list(), mask, 0, proc);
    if (fitting + availableBefore > maximum) {
      const int32_t selected = WIN_LIST_COUNT_SEL(sw);
      if (_LISTLIMITALERT(maximum, int16_t(std::min(availableBefore, 0x7FFF)), int16_t(std::min(selected, 0x7FFF)),
                          0) != 0) {
        _PROCEDUREVECTOR[proc].stop = 1;
        return;
      }
    }
  }
  if (!available.value->list) available.value->list.reset(SLIST_NEW());
  const SLIST result = _FILLTOTALCOMPONENTLISTS(sourceId, availableId, componentsId, source.list(),
                                                available.list(), components.list(), mask, proc);
  if (result != 0 && result != components.list()) components.value->list.reset(result);
  syncCounts(available);
  syncCounts(components);
  // The events run other op lists, which may unload the procedure.
  const uint64_t generation = _PROCEDUREVECTOR[proc].image->generation;
  const auto same = [&] {
    const ProcRecord& rec = _PROCEDUREVECTOR[proc];
    return rec.image && rec.image->generation == generation;
  };
  if (availableBefore == 0) _EXECUTEOPCODES(availableId, proc, 10);
  if (!same()) return;
  const WINDOW after = _GETCTLWINDOW(proc, sourceId);
  if (after != 0 && WIN_LIST_COUNT_ALL(after) == 0) _EXECUTEOPCODES(sourceId, proc, 11);
}

}  // extern "C"
