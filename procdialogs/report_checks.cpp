// The Continue and OK checks both REPORT dialogs make (see the header).
#include "procdialogs/report_checks.h"

#include <algorithm>

#include "quordlg/callbacks.h"
#include "quordlg/control_queries.h"
#include "quordlg/control_state.h"
#include "quordlg/engine.h"

namespace report::cb {

// An offset equal to the width is refused too: offset 8 with width 8 gives the note, while width 9
// passes. Zero or negative numbers end the check quietly.
void checkFormatOffset(int32_t proc, int32_t offsetRadio, int32_t offsetEdit, int32_t widthEdit, int16_t note) {
  if (!radioChecked(proc, offsetRadio)) return;
  const int32_t off = numberIn(proc, offsetEdit);
  if (off <= 0) return;
  const int32_t w = numberIn(proc, widthEdit);
  if (w <= 0) return;
  if (w <= off) refusingNote(proc, note, off, w);
}

void checkPageMargins(int32_t proc, int32_t firstColumnEdit, int32_t lastColumnEdit) {
  const char* last = _GETCTLTEXTPTR(proc, lastColumnEdit);
  if (last == nullptr || last[0] == '\0') return;
  const int32_t right = _SAFEATOL(last);
  // Equal columns are refused as well: first 10 with last 10 gives the note, last 11 passes.
  if (right <= 0 || right > numberIn(proc, firstColumnEdit)) return;
  refusingNote(proc, 5047);
  _SETFOCUSTOEDIT(words(firstColumnEdit), proc);
}

Page pageOf(int32_t proc, int32_t firstColumnEdit, int32_t lastColumnEdit) {
  Page page;
  page.left = numberIn(proc, firstColumnEdit);
  page.right = numberIn(proc, lastColumnEdit);
  return page;
}

int32_t breakColumnsWidth(int32_t proc, bool shared) {
  // The shared column is counted once without walking the list, so its width does not depend on
  // how many break variables there are.
  if (shared) return _BREAKCOLUMNWIDTH(proc, 160) + 1;
  int32_t t = 0;
  forEachItem(proc, 160, [&](const Item& it, int32_t) {
    if (it.descriptor != nullptr) t += _BREAKVARWIDTH(proc, it.element, it.descriptor) + 1;
  });
  return t;
}

bool fitsPageWidth(int32_t proc, Page& page, int32_t needed) {
  // Stored before the test because Page::rightMargin() falls back on left + needed when no last
  // column is given. titlesOverlapRefuses therefore needs this call first, on the same Page: left
  // 1 and needed 80 give margin 81.
  page.needed = needed;
  const int32_t available = page.available();
  if (needed <= available) return true;
  refusingNote(proc, 5041, needed, available);
  return false;
}

bool fitsPageLength(int32_t proc, const PageLengthControls& c, const std::function<int32_t()>& headingLines) {
  const int32_t page = numberIn(proc, c.lastLine) - numberIn(proc, c.firstLine) + 1;
  const int32_t t = titleLines(proc, c.title);
  const int32_t f = titleLines(proc, c.footnote);
  const int32_t h = headingLines();
  const int32_t lines = (boxChecked(proc, c.lineBox) ? 1 : 0) + numberIn(proc, c.firstCount) + f +
                        (f == 0 ? 1 : numberIn(proc, c.footnoteCount)) + h + numberIn(proc, c.secondCount) + t + 1;
  if (lines <= page) return true;
  refusingNote(proc, 5044, lines, page);
  return false;
}

bool breakColumnsFit(int32_t proc, bool shared, int32_t sharedWidth, int32_t step,
                     const std::function<bool(const Item&, int32_t)>& narrow) {
  bool ended = false;
  forEachItem(proc, 160, [&](const Item& it, int32_t k) {
    // forEachItem cannot stop early, so the flag turns the remaining calls into no-ops. Items
    // unknown to the engine are skipped but still advance k, and with it the indentation.
    if (ended || it.descriptor == nullptr) return;
    const int32_t bw = shared ? sharedWidth : _BREAKVARWIDTH(proc, it.element, it.descriptor);
    const int32_t off = offsetOf(it.element);
    const int32_t indent = k * step;
    // With step 2, the third item (k 2) is indented 4; in a column 8 wide, offset 3 leaves room 1
    // and offset 4 refuses.
    if (indent + off >= bw) {
      if (shared) refusingNote(proc, 5170, it.name());
      else refusingNote(proc, 5065, bw, it.name(), off);
      ended = true;
      return;
    }
    ended = narrow(it, bw - indent - off);
  });
  return !ended;
}

bool splitFileRefuses(int32_t proc, int32_t skipBox) {
  if (_PSZSPLITVARS == nullptr || boxChecked(proc, skipBox)) return false;
  const SLIST breaks = listOf(proc, 160);
  return breaks != 0 && SLIST_COUNT(breaks) > 0 && askRefuses(proc, 5219);
}

bool titlesOverlapRefuses(int32_t proc, const Page& page, const TitleControls& first, const TitleControls& second) {
  // The margins are passed as 16-bit values; clamping turns 40000 into 32767, where a bare cast
  // would wrap it to a negative margin.
  const int16_t rm = int16_t(std::clamp<int32_t>(page.rightMargin(), INT16_MIN, INT16_MAX));
  const int16_t lm = int16_t(std::clamp<int32_t>(page.left, INT16_MIN, INT16_MAX));
  const auto overlaps = [&](const TitleControls& t) {
    return _TITLESOVERLAP(proc, rm, lm, t.counter, t.left, t.centre, t.right) != 0;
  };
  // Short-circuiting asks at most one question, even when both texts overlap.
  return (overlaps(first) || overlaps(second)) && askRefuses(proc, 5075);
}

bool laterBreaksCarryFormats(int32_t proc) {
  bool found = false;
  forEachItem(proc, 160, [&](const Item& it, int32_t k) {
    if (found || k == 0 || it.descriptor == nullptr) return;
    const ColumnFormatRecord* r = _COLUMNFORMATOF(it.element);
    if (r == nullptr) return;
    found = (r->title && !r->title->empty()) || r->alignment != 0 || r->offsetGiven == 0;
  });
  return found;
}

}  // namespace report::cb
