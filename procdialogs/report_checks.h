// The Continue and OK checks both REPORT dialogs make, each on the controls
// of its own dialog: a column format's offset inside its width, the page's
// margins, the report's width and length on the page, the break columns'
// offsets, the split-file question, the titles' overlap and the formats of
// later break variables in a shared break column.  What the two dialogs do
// differently stays in each callback, which hands it in: the width its
// columns need, the lines of its headings, its narrow-column question.
#pragma once
#include <cstdint>
#include <functional>

#include "procdialogs/report_callbacks.h"
#include "quordlg/report.h"

namespace report::cb {

// Continue of a column format: with the offset radio button checked, an
// offset above 0 and a width above 0 that is not above it give the note
// (offset, width) and refuse.
void checkFormatOffset(int32_t proc, int32_t offsetRadio, int32_t offsetEdit, int32_t widthEdit, int16_t note);
// Continue of the page layout: a last print column given (above 0) and not
// beyond the first gives note 5047, refuses and puts the focus on the first.
void checkPageMargins(int32_t proc, int32_t firstColumnEdit, int32_t lastColumnEdit);

// The page's print columns: the first (left), the last (right; not above 0
// when not given) and the columns the report needs.
struct Page {
  int32_t left = 0, right = 0, needed = 0;
  // From the first to the last column, or to column 256 without a last.
  int32_t available() const { return right > 0 ? right - left + 1 : 256 - left; }
  int32_t rightMargin() const { return right > 0 ? right : left + needed; }
};
Page pageOf(int32_t proc, int32_t firstColumnEdit, int32_t lastColumnEdit);
// The columns the break variables of list 160 take, each with the blank
// after it: the one shared column when `shared`, else the column of every
// break variable the engine knows.
int32_t breakColumnsWidth(int32_t proc, bool shared);
// The report needs `needed` columns; more than the page has gives note
// 5041 (needed, available) and refuses.
bool fitsPageWidth(int32_t proc, Page& page, int32_t needed);

// The controls of the page-length rule.  Lines needed = (1 when `lineBox`
// is checked) + the number in `firstCount` + footnote lines f + (1 when f
// is 0, else the number in `footnoteCount`) + heading lines + the number in
// `secondCount` + title lines t + 1; the page has last - first + 1 lines.
struct PageLengthControls {
  int32_t firstLine, lastLine;  // edits: the page's first and last print line
  TitleControls title, footnote;
  int32_t lineBox;  // check box
  int32_t firstCount, footnoteCount, secondCount;  // edits: line counts
};
// More lines than the page has give note 5044 (lines, page lines) and
// refuse.  `headingLines` gives the most lines a column's heading takes.
bool fitsPageLength(int32_t proc, const PageLengthControls& c, const std::function<int32_t()>& headingLines);

// Walks the break variables of list 160 that the engine knows, with their
// break column's width (`sharedWidth` when `shared`, else the variable's
// own) and indentation (its place times `step`).  An offset that leaves no
// room in the column gives note 5170 (name) in a shared column, else 5065
// (width, name, offset), refuses and ends the walk; otherwise
// `narrow(item, room)` is asked, room being what the indentation and offset
// leave, and ends the walk when it returns true.  True when the walk ran to
// its end.
bool breakColumnsFit(int32_t proc, bool shared, int32_t sharedWidth, int32_t step,
                     const std::function<bool(const Item&, int32_t)>& narrow);

// With a split file (`_PSZSPLITVARS`), `skipBox` not checked and a break
// variable, question 5219; true when its answer refuses.
bool splitFileRefuses(int32_t proc, int32_t skipBox);
// Question 5075 when the first or the second of the texts (in that order)
// overlaps between the page's margins; true when its answer refuses.
bool titlesOverlapRefuses(int32_t proc, const Page& page, const TitleControls& first, const TitleControls& second);
// A break variable after the first, known to the engine, whose column
// format has a title, an alignment, or no offset given.
bool laterBreaksCarryFormats(int32_t proc);

}  // namespace report::cb
