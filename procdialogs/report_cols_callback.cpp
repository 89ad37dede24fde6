// The callback of the REPORT dialog with summaries in columns (procedure
// 179): sub-dialog titles, the per-item settings stored and filled, the
// offset wording, the Continue checks of the column formats, the page
// layout and the total's composition, title browsing, the sub-dialog of
// the selected column, the total columns, and the OK check that the report
// fits its page and its totals are complete.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "procdialogs/report_callbacks.h"
#include "procdialogs/report_checks.h"
#include "procdialogs/report_totals.h"
#include "quordlg/callbacks.h"
#include "quordlg/control_queries.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/list_transfer.h"
#include "quordlg/report.h"

namespace {

using namespace report::cb;

constexpr int32_t P = kReportColsProc;
constexpr int32_t kTotalType = 1025;
constexpr TitleControls kTitle{510, 516, 518, 520}, kFootnote{550, 556, 558, 560};

bool checked(int32_t id) { return boxChecked(P, id); }
int32_t number(int32_t id) { return numberIn(P, id); }

bool isTotalColumn(const VlElementHeader* h) {
  if (h == nullptr || h->index < 0 || size_t(h->index) >= _DLGDICT.entries.size()) return false;
  return _DLGDICT.entries[size_t(h->index)].type == kTotalType;
}

int32_t itemCount(int32_t listId) {
  const SLIST l = listOf(P, listId);
  return l != 0 ? SLIST_COUNT(l) : 0;
}

// ---- Continue checks ------------------------------------------------------------------------------

// Functions 4, 5 and 6 take two components at most.
bool pairFunction(int32_t f) { return f == 4 || f == 5 || f == 6; }

void continueComposition() {
  const ValueRecord* fn = report::currentOf(P, 585);
  const int32_t f = fn != nullptr ? fn->value : 0;
  if (pairFunction(f) && itemCount(575) > 2) {
    refusingNote(P, 5218);
    return;
  }
  _STORECOLSSPECS(P, 120, 1510);
}

// ---- OK ---------------------------------------------------------------------------------------------------

// The column numbers of list 120's columns.
std::unordered_set<int32_t> columnNumbers() {
  std::unordered_set<int32_t> numbers;
  forEachItem(P, 120, [&](const Item& it, int32_t) {
    if (const ColumnIdRecord* id = _COLUMNIDOF(it.element)) numbers.insert(id->number);
  });
  return numbers;
}

// Every total has at least two components, and a function of two has no
// more; only components whose column is still in the list count.
bool totalsComplete() {
  const std::unordered_set<int32_t> numbers = columnNumbers();
  bool complete = true;
  forEachItem(P, 120, [&](const Item& it, int32_t) {
    if (!complete || _LOCATEVLNODE(it.element, 12) == nullptr) return;
    const TotalColumnRecord* r = _TOTALCOLUMNOF(it.element);
    int32_t count = 0;
    if (r != nullptr && r->arrays != nullptr && r->arrays->columnIds != nullptr) {
      for (int16_t i = 0; i < r->count && i < r->capacity; ++i) count += numbers.count(r->arrays->columnIds[i]) != 0;
    }
    if (r == nullptr || count < 2 || (pairFunction(r->function) && count > 2)) complete = false;
  });
  if (complete) return true;
  refusingNote(P, 5168);
  return false;
}

int32_t columnWidth(const Item& it) {
  return isTotalColumn(it.element) ? _TOTALCOLWIDTH(it.element) : _REPORTCOLUMNWIDTH(P, it.element, it.descriptor);
}

// Every column counts, total columns and columns the engine does not know too.
bool pageWidth(Page& page) {
  page = pageOf(P, 460, 461);
  int32_t t = -1;
  forEachItem(P, 120, [&](const Item& it, int32_t) { t += columnWidth(it) + 1; });
  t += breakColumnsWidth(P, checked(481));
  return fitsPageWidth(P, page, t);
}

// Lines the heading of a column takes; a format without a title takes none.
int32_t headingLines(const Item& it) {
  if (const ColumnFormatRecord* r = _COLUMNFORMATOF(it.element))
    return r->title ? _COUNTWRAPPEDLINES(r->title->c_str(), 8) : 0;
  return _COLSTITLELINES(P, it.element);
}

constexpr PageLengthControls kPageLength{450, 451, kTitle, kFootnote, 484, 485, 480, 475};

bool pageLength() {
  return fitsPageLength(P, kPageLength, [] {
    int32_t h = 0;
    forEachItem(P, 120, [&](const Item& it, int32_t) { h = std::max(h, headingLines(it)); });
    const bool shared = checked(481);
    forEachItem(P, 160, [&](const Item& it, int32_t k) {
      if (!shared || k == 0) h = std::max(h, headingLines(it));
    });
    return h;
  });
}

// Columns: an offset outside its column refuses at once; a variable's
// column too narrow for its summary is a question.  Total columns and
// columns whose variable the engine does not know name no variable, so no
// question is asked for them.
bool columns() {
  bool ended = false;
  forEachItem(P, 120, [&](const Item& it, int32_t) {
    if (ended) return;
    const bool total = isTotalColumn(it.element);
    const int32_t cw = columnWidth(it);
    const int32_t off = offsetOf(it.element);
    const int32_t need = total ? int32_t(_TOTALCOMPONENTSWIDTH(it.element))
                               : _SUMFNRESULTWIDTH(P, it.element, it.descriptor) + off;
    const bool named = !total && it.descriptor != nullptr;
    if (cw <= off) {
      if (named) refusingNote(P, 5065, cw, it.name(), off);
      else refusingNote(P, 5171);
      ended = true;
      return;
    }
    if (named && cw < 7 && cw < need) ended = askRefuses(P, 5064, it.name());
  });
  return !ended;
}

// A narrow break column is asked about only for a numeric variable with a
// column format that prints values only; in a shared column the question
// comes as note 5170.
bool breakColumns() {
  const bool shared = checked(481);
  const int32_t sharedWidth = shared ? _BREAKCOLUMNWIDTH(P, 160) : 0;
  const int32_t step = shared ? number(483) : 0;
  return breakColumnsFit(P, shared, sharedWidth, step, [shared](const Item& it, int32_t room) {
    const ColumnFormatRecord* r = _COLUMNFORMATOF(it.element);
    if (stopped(P) || !it.numeric() || r == nullptr || r->valuesOnly == 0) return false;
    if (room >= 7 || room >= report::printWidth(it.descriptor)) return false;
    if (!shared) return askRefuses(P, 5064, it.name());
    if (showNote(5170, it.name()) != 1) return false;
    // a note's answer taken as a question's, as the dialog has it
    refuse(P);
    return true;
  });
}

// Break options on the last break variable (a total, a choice other than the
// first, or one break every line with a number) are asked about.
void lastBreakOptions() {
  const SLIST list = listOf(P, 160);
  if (list == 0 || SLIST_COUNT(list) == 0) return;
  const Item it = itemOf(report::headerOf(list, SLIST_ELT_AT(list, SLIST_COUNT(list) - 1)));
  if (it.descriptor == nullptr) return;
  const ColsBreakOptionsRecord* r = _COLSBREAKOPTIONSOF(it.element);
  if (r == nullptr) return;
  const auto numberOf = [](const RecordText& t) { return t ? _SAFEATOL(t->c_str()) : 0; };
  if (r->totalFlag != 0 || r->choice != 0 || (numberOf(r->firstNumberText) == 1 && numberOf(r->secondNumberText) != 0))
    askRefuses(P, 5220, it.name());
}

void validateOk() {
  if (!totalsComplete()) return;
  Page page;
  if (!pageWidth(page) || !pageLength()) return;
  if (!columns() || !breakColumns()) return;
  if (splitFileRefuses(P, 180)) return;
  if (titlesOverlapRefuses(P, page, kTitle, kFootnote)) return;
  // the answer refuses, but the last check still runs
  lastBreakOptions();
  if (checked(481) && laterBreaksCarryFormats(P)) askRefuses(P, 5111);
}

// ---- the selected column's sub-dialog ----------------------------------------------------------------

void openColumnSubDialog() {
  const VlElementHeader* h = _GETFIRSTSELVLNODE(P, 120);
  if (h == nullptr) return;
  const int32_t sub = isTotalColumn(h) ? 1510 : 1470;
  _FILLCOLSSUBDLG(P, 120, sub);
  _SUBDIALOG(words(sub), P);
}

// The components' list decides whether a function can be chosen.
void moveComponents(const OpWords& w) {
  const ImageWatch image(P);
  _MOVESELECTTOLIST(words(w.pp(5), w.pp(7)), P);
  if (!image.same()) return;
  const bool several = itemCount(575) > 1;
  for (int32_t id : {585, 580}) enable(P, id, several);
}

// ---- total columns --------------------------------------------------------------------------------------

constexpr int32_t kMaxColumns = 100, kMaxExtraColumns = 10;

// Removing the selected total columns: their numbers leave every
// composition and the removed columns' markers go.  A column list left
// empty holds OK and Paste back.
void removeTotalColumns() {
  const ImageWatch image(P);
  _REMOVETOTALCOLUMNS(P);
  _PRUNETOTALCOMPONENTS(P);
  _SETLISTSELMARKER(120, 0, 2, 5136, 0, P);
  if (!image.same()) return;
  for (int32_t id : {130, 140}) enable(P, id, false);
  if (itemCount(120) == 0)
    for (int32_t id : {1, 6}) enable(P, id, false);
}

void insertTotalColumn() {
  if (itemCount(120) >= kMaxColumns || _COUNTEXTRACOLUMNS() >= kMaxExtraColumns) {
    refusingNote(P, 5169);
    return;
  }
  const ImageWatch image(P);
  _INSERTTOTALCOLUMN(P);
  if (image.same()) _ASSIGNCOLUMNIDS(120, 69, P);
}

void columnsChanged(const OpWords& w) {
  const ImageWatch image(P);
  _SETLISTSELMARKER(w.pp(1), w.pp(3), w.pp(5), w.pp(7), w.pp(9), P);
  if (image.same()) _ASSIGNCOLUMNIDS(120, 69, P);
}

// The composition sub-dialog opens on the columns that can take part.
void fillCompositionLists() {
  const ImageWatch image(P);
  _CLEARLIST(words(565), P);
  if (image.same()) _CLEARLIST(words(575), P);
  if (image.same()) _MOVESELWITHSPECS(120, 565, 575, P);
}

void subDialog1485(int32_t code) {
  if (code == 0) subDialogTitle(P, 1485, 5040);
  if (followOffsetWording(P, {160, 380, 405, 406, 481}, code)) return;
  switch (code) {
    case 23: checkFormatOffset(P, 380, 390, 400, 5067); return;
    case 1485: _FILLCOLSSUBDLG(P, 160, 1485); return;
    default: return;
  }
}

}  // namespace

extern "C" {

void _CBREPORTCOLS(const OpWords& w, int32_t proc, int32_t dialog) {
  if (proc != P) return;
  const int32_t code = w.pp(3);
  switch (w.pp(1)) {
    case 21: _STORECOLSSPECS(P, 120, 1475); return;
    case 23: _STORECOLSSPECS(P, 160, 1485); return;
    case 100:
      if (_CHECKREPEATEDCOLUMNS() == 0) refusingNote(P, 5169);
      return;
    case 120:
      if (code == 3) removeTotalColumns();
      else if (code == 2) columnsChanged(w);
      return;
    case 125: insertTotalColumn(); return;
    case 140: openColumnSubDialog(); return;
    case 160: breakListSelection(w, P, {165, 170, 171}); return;
    case 279:
      if (code == 1 || code == 6) validateOk();
      return;
    case 500:
    case 505:
      for (int32_t id : {516, 518, 520}) _UNMARKEDITCURSOR(dialog, id, P);
      return;
    case 540:
    case 545:
      for (int32_t id : {556, 558, 560}) _UNMARKEDITCURSOR(dialog, id, P);
      return;
    case 516: case 518: case 520: case 556: case 558: case 560:
      _INSERTTITLEVARIABLE(w.pp(1), w.pp(3), w.pp(5), P);
      return;
    case 570:
      if (code == 2 || code == 3) moveComponents(w);
      return;
    case 1470:
      if (code == 0) subDialogTitle(P, 1470, 5037);
      else if (code == 20) _STORECOLSSPECS(P, 120, 1470);
      return;
    case 1475:
      if (code == 0) {
        subDialogTitle(P, 1475, 5038);
        offsetWording(P, 310, 5043);
      } else if (code == 21) {
        checkFormatOffset(P, 310, 320, 325, 5066);
      } else if (code == 1475) {
        _FILLCOLSSUBDLG(P, 120, 1475);
      }
      return;
    case 1480:
      if (code == 0) subDialogTitle(P, 1480, 5039);
      else if (code == 22) _STORECOLSSPECS(P, 160, 1480);
      else if (code == 1480) _FILLCOLSSUBDLG(P, 160, 1480);
      return;
    case 1485: subDialog1485(code); return;
    case 1495:
      if (code == 0) _SETPAGELENGTHDEFAULT(P, 451);
      else if (code == 25) checkPageMargins(P, 460, 461);
      return;
    case 1500:
      if (code == 505) nextLineRule(P, kTitle, 505);
      else if (code == 545) nextLineRule(P, kFootnote, 545);
      return;
    case 1510:
      if (code == 0) fillCompositionLists();
      else if (code == 27) continueComposition();
      return;
    default: return;
  }
}

}  // extern "C"
