// The callback of the REPORT dialog with summaries in rows (procedure 178):
// sub-dialog titles, the per-item settings stored and filled, the offset
// wording, the Continue checks of the column formats and the page layout,
// title browsing, and the OK check that the report fits its page.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "procdialogs/report_callbacks.h"
#include "procdialogs/report_checks.h"
#include "quordlg/callbacks.h"
#include "quordlg/control_queries.h"
#include "quordlg/control_state.h"
#include "quordlg/report.h"

namespace {

using namespace report::cb;

constexpr int32_t P = kReportRowsProc;

// The twelve report-wide statistic boxes, statistic 1 first.
constexpr std::array<int32_t, 12> kStatBoxes = {470, 475, 480, 485, 490, 495, 500, 505, 510, 515, 530, 545};
constexpr int32_t kOneBreakButtons[] = {165, 170, 171};
constexpr TitleControls kTitle{770, 774, 776, 778}, kFootnote{780, 784, 786, 788};

bool checked(int32_t id) { return boxChecked(P, id); }
bool statistic(int n) { return checked(kStatBoxes[size_t(n - 1)]); }
bool anyStatistic() {
  for (int n = 1; n <= 12; ++n)
    if (statistic(n)) return true;
  return false;
}
int32_t number(int32_t id) { return numberIn(P, id); }

// Shows values: no column format, or one that prints values only.
bool showsValues(const VlElementHeader* h) {
  const ColumnFormatRecord* r = _COLUMNFORMATOF(h);
  return r == nullptr || r->valuesOnly != 0;
}

// ---- Continue checks ------------------------------------------------------------------------

void checkBreakFormat() {
  if (const char* title = _GETCTLTEXTPTR(P, 430); title != nullptr && title[0] != '\0') {
    const int32_t lines = int32_t(_COUNTWRAPPEDLINES(title, 8)) + 1;
    if (lines > 10) {
      refusingNote(P, 5046, lines, int32_t(10));
      return;
    }
  }
  checkFormatOffset(P, 440, 455, 460, 5067);
}

// ---- OK -----------------------------------------------------------------------------------------

// A column wide enough for its values and the summaries asked for.
bool summaryRule() {
  if (checked(110)) return true;
  bool known = false, numeric = false;
  forEachItem(P, 130, [&](const Item& it, int32_t) {
    if (numeric || it.descriptor == nullptr) return;
    known = true;
    numeric = it.numeric();
  });
  if (!known) return true;
  bool breakHas = false;
  forEachItem(P, 160, [&](const Item& it, int32_t) {
    const BreakSummaryRecord* r = _BREAKSUMMARYOF(it.element);
    if (r == nullptr || breakHas) return;
    if (!numeric) {
      breakHas = r->stat[4] != 0;
      return;
    }
    breakHas = r->stat11 != 0 || std::any_of(r->stat.begin(), r->stat.end(), [](int16_t s) { return s != 0; });
  });
  if (!numeric) {
    if (statistic(5) || breakHas) return true;
    refusingNote(P, 5077);
    return false;
  }
  if (anyStatistic() || breakHas) return true;
  refusingNote(P, 5045);
  return false;
}

// Only the columns the engine knows count; with a report-wide statistic
// the report is at least as wide as label 5080 less two.
bool pageWidth(Page& page) {
  page = pageOf(P, 610, 611);
  int32_t t = -1;
  forEachItem(P, 130, [&](const Item& it, int32_t) {
    if (it.descriptor != nullptr) t += _REPORTCOLUMNWIDTH(P, it.element, it.descriptor) + 1;
  });
  t += breakColumnsWidth(P, checked(640));
  const int32_t label = int32_t(report::resourceOr(5080, 40).size()) - 2;
  if (label > t && anyStatistic()) t = label;
  return fitsPageWidth(P, page, t);
}

// Lines the heading of a column takes.
int32_t headingLines(const Item& it, bool breakColumn) {
  const ColumnFormatRecord* r = _COLUMNFORMATOF(it.element);
  if (r != nullptr && r->title && !r->title->empty()) {
    const int16_t width = breakColumn ? _BREAKVARWIDTH(P, it.element, it.descriptor)
                                      : _REPORTCOLUMNWIDTH(P, it.element, it.descriptor);
    return int32_t(_COUNTWRAPPEDLINES(r->title->c_str(), width)) + 1;
  }
  return _COLTITLELINES(P, it.element);
}

constexpr PageLengthControls kPageLength{600, 601, kTitle, kFootnote, 655, 660, 635, 630};

bool pageLength() {
  return fitsPageLength(P, kPageLength, [] {
    int32_t h = 0;
    forEachItem(P, 130, [&](const Item& it, int32_t) { h = std::max(h, headingLines(it, false)); });
    const bool shared = checked(640);
    forEachItem(P, 160, [&](const Item& it, int32_t k) {
      if (!shared || k == 0) h = std::max(h, headingLines(it, true));
    });
    return h;
  });
}

// Data columns: an offset outside its column stops the OK but lets the
// walk go on; a column too narrow for its summaries is a question.
bool dataColumns() {
  bool answered = false;
  forEachItem(P, 130, [&](const Item& it, int32_t) {
    if (answered || it.descriptor == nullptr) return;
    const int32_t cw = _REPORTCOLUMNWIDTH(P, it.element, it.descriptor);
    const int32_t off = offsetOf(it.element);
    if (cw <= off) {
      showNote(5065, cw, it.name(), off);
      refuse(P);
    }
    if (stopped(P) || !it.numeric() || !showsValues(it.element)) return;
    int32_t need = 0;
    if (checked(110) || statistic(1) || statistic(2) || statistic(3) || statistic(4) || statistic(8) || statistic(6)) {
      need = report::printWidth(it.descriptor);
      if (statistic(1)) need += 2;
    }
    if (need < 5 && (statistic(9) || statistic(7) || statistic(5))) need = 5;
    if (need < 6 && (statistic(11) || statistic(12) || statistic(10))) need = 6;
    if (need <= 7) need = std::max<int32_t>(need, _BREAKSUMMARYWIDTH(P, it.descriptor, 160));
    const int32_t d = cw - off;
    if (d < 7 && d < need) answered = askRefuses(P, 5064, it.name());
  });
  return !answered;
}

// The shared break column's width counts one more here than in the
// columns dialog; a narrow column is asked about for a numeric variable
// that shows values.
bool breakColumns() {
  const bool shared = checked(640);
  const int32_t sharedWidth = shared ? _BREAKCOLUMNWIDTH(P, 160) + 1 : 0;
  const int32_t step = shared ? number(650) : 0;
  return breakColumnsFit(P, shared, sharedWidth, step, [](const Item& it, int32_t room) {
    if (stopped(P) || !it.numeric() || !showsValues(it.element)) return false;
    return room < 7 && room < report::printWidth(it.descriptor) && askRefuses(P, 5064, it.name());
  });
}

void validateOk() {
  if (!summaryRule()) return;
  Page page;
  if (!pageWidth(page) || !pageLength()) return;
  if (!dataColumns() || !breakColumns()) return;
  if (splitFileRefuses(P, 175)) return;
  // the footnote is looked at first here
  if (titlesOverlapRefuses(P, page, kFootnote, kTitle)) return;
  if (checked(640) && laterBreaksCarryFormats(P)) askRefuses(P, 5111);
}

// ---- sub-dialogs ------------------------------------------------------------------------------

void subDialog1430(int32_t code) {
  if (code == 0) subDialogTitle(P, 1430, 5038);
  if (followOffsetWording(P, {130, 270, 310, 311, 0}, code)) return;
  switch (code) {
    case 20: checkFormatOffset(P, 270, 290, 300, 5066); return;
    case 1430: _FILLROWSSUBDLG(P, 130, 1430); return;
    default: return;
  }
}

void subDialog1445(int32_t code) {
  if (code == 0) subDialogTitle(P, 1445, 5040);
  if (followOffsetWording(P, {160, 440, 465, 466, 640}, code)) return;
  switch (code) {
    case 23: checkBreakFormat(); return;
    case 1445: _FILLROWSSUBDLG(P, 160, 1445); return;
    default: return;
  }
}

}  // namespace

extern "C" {

void _CBREPORTROWS(const OpWords& w, int32_t proc, int32_t dialog) {
  if (proc != P) return;
  const int32_t code = w.pp(3);
  switch (w.pp(1)) {
    case 20: _STOREROWSSPECS(P, 130, 1430); return;
    case 21: _STOREROWSSPECS(P, 160, 1435); return;
    case 22: _STOREROWSSPECS(P, 160, 1440); return;
    case 23: _STOREROWSSPECS(P, 160, 1445); return;
    case 160: breakListSelection(w, P, {kOneBreakButtons[0], kOneBreakButtons[1], kOneBreakButtons[2]}); return;
    case 278:
      if (code == 1 || code == 6) validateOk();
      return;
    case 745:
    case 750: _SETEDITFROMLISTSEL(w.pp(1), w.pp(5), w.pp(7), w.pp(9), P); return;
    case 771:
    case 772:
      for (int32_t id : {774, 776, 778}) _UNMARKEDITCURSOR(dialog, id, P);
      return;
    case 781:
    case 782:
      for (int32_t id : {784, 786, 788}) _UNMARKEDITCURSOR(dialog, id, P);
      return;
    case 774: case 776: case 778: case 784: case 786: case 788:
      _INSERTTITLEVARIABLE(w.pp(1), w.pp(3), w.pp(5), P);
      return;
    case 1430: subDialog1430(code); return;
    case 1435:
      if (code == 0) subDialogTitle(P, 1435, 5037);
      else if (code == 1435) _FILLROWSSUBDLG(P, 160, 1435);
      return;
    case 1440:
      if (code == 0) subDialogTitle(P, 1440, 5039);
      else if (code == 1440) _FILLROWSSUBDLG(P, 160, 1440);
      return;
    case 1445: subDialog1445(code); return;
    case 1460:
      if (code == 0) _SETPAGELENGTHDEFAULT(P, 601);
      else if (code == 26) checkPageMargins(P, 610, 611);
      return;
    case 1465:
      if (code == 772) nextLineRule(P, kTitle, 772);
      else if (code == 782) nextLineRule(P, kFootnote, 782);
      return;
    default: return;
  }
}

}  // extern "C"
