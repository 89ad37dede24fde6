// REPORT layout rules: print widths of data, break and total columns, the
// lines a heading takes when word-wrapped, the printed length of a title
// line with its )PAGE, )DATE and )name tokens, title overlap, and the
// decimal character of typed numbers.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/quorde.h"
#include "platform/quoripc.h"
#include "procdialogs/report_common.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/layers.h"
#include "quordlg/report.h"
#include "quordlg/syntax.h"

namespace {

// Works out how wide REPORT columns print, how many lines their headings take, and whether the
// parts of a title line are empty or collide. A width typed by the user wins outright; otherwise
// the column functions take the largest of heading, value and statistic widths, and the heading
// counters then wrap their text at that result. List elements supply the format and summary
// records, and their descriptors supply print widths and labels. The title checks walk the layer
// copies of the left, centre and right controls line by line. Break statistics may come from
// g_breakStats, which a BreakStatsScope fills for the length of a run.
constexpr size_t kWordLineMax = 255;    // a title line is measured on this many characters
constexpr size_t kCountLineMax = 1023;  // a line is counted on this many characters
constexpr int16_t kMinColumnWidth = 8;
constexpr int16_t kMaxTitleLines = 10;

constexpr std::string_view kNameFirst = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@abcdefghijklmnopqrstuvwxyz";
// Characters allowed after the first one of a name: digits, '#', '$', '_' and '.' may continue a
// name but not start it.
constexpr std::string_view kNameRest = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@#$_.1234567890abcdefghijklmnopqrstuvwxyz";

// Saturates at 32767, so a very long text cannot turn into a negative width.
int16_t clamp16(size_t n) { return int16_t(std::min<size_t>(n, 0x7FFF)); }

std::string_view view(const char* s) { return s != nullptr ? std::string_view(s) : std::string_view(); }
std::string_view view(const RecordText& t) { return report::textOf(t); }

// Calls f on every line of a multi-line text; lines end at CR LF, CR or LF.
template <class F>
void forEachLine(std::string_view text, F f) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    f(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // The rest after the last break is passed on even when empty, so f runs at least once: "a\n"
  // gives "a" and then "".
  f(text.substr(start));
}

// Greedy word wrap, where s is the start of the current line. "AAA BBB CC" at width 5 starts lines
// at 0, 4 and 8 and gives 3; "ABCDEFG" at width 3 has no space, is cut every 3 characters and also
// gives 3. An empty text gives 0.
size_t wrappedLines(std::string_view t, int32_t width) {
  const size_t L = t.size();
  if (width <= 1 || L == 0) return L;  // a width below 1 counts like 1: never loops
  const size_t w = size_t(width);
  size_t count = 1, s = 0;
  while (s + w < L) {
    ++count;
    // Looks backwards for a space among the w characters of this line. One at s itself does not
    // count, so s moves forward on each pass and the loop ends.
    size_t p = s + w - 1;
    while (p > s && t[p] != ' ') --p;
    s = p > s ? p + 1 : s + w;
  }
  return count;
}

size_t longestWord(std::string_view t) {
  size_t best = 0, run = 0;
  // Just a space or a tab ends a word here; a line break counts as part of it, which is why
  // longestWordInText splits the lines first.
  for (char c : t) {
    if (c == ' ' || c == '\t') {
      run = 0;
    } else {
      best = std::max(best, ++run);
    }
  }
  return best;
}

size_t longestWordInText(std::string_view t) {
  size_t best = 0;
  forEachLine(t, [&](std::string_view line) { best = std::max(best, longestWord(line.substr(0, kWordLineMax))); });
  return best;
}

// A width the user typed: the number its text reads as, when it is above 0.
// Widths of 0 or below count as not given.
int16_t userWidth(const ColumnFormatRecord* r) {
  if (r == nullptr || !r->widthText) return 0;
  const int32_t w = _SAFEATOL(r->widthText->c_str());
  // 0 tells the callers that no width was typed. The cap comes before the narrowing: "40000" gives
  // 32767.
  return w > 0 ? int16_t(std::min<int32_t>(w, 0x7FFF)) : 0;
}

// Width of the name or label heading: the label's longest word, or the
// name's length when the variable has no label.
int16_t nameWidth(const VarDescriptor* d) {
  if (d == nullptr) return 0;
  if (d->label != nullptr) return clamp16(longestWord(d->label));
  // The name is a fixed array, so the length search stops at its size even when no terminator is
  // found.
  return clamp16(strnlen(d->name, sizeof d->name));
}

// Width the statistic i (0 to 11) needs for a column of print width pw.
int16_t statisticWidth(int i, int16_t pw) {
  // Statistic 0 needs two places more than the column, the second group fits the print width, and
  // the rest have fixed widths. With pw 8, statistic 0 takes 10, statistic 1 takes 8, statistic 4
  // takes 5 and statistic 9 takes 6.
  switch (i) {
    case 0: return int16_t(pw + 2);
    case 1: case 2: case 3: case 5: case 7: return pw;
    case 4: case 6: case 8: return 5;
    default: return 6;
  }
}

// Entry i is the check box of statistic i as statisticWidth numbers them, so the order must match
// that switch.
constexpr int32_t kStatBoxes178[12] = {470, 475, 480, 485, 490, 495, 500, 505, 510, 515, 530, 545};

bool boxChecked(int32_t proc, int32_t id) {
  const ValueRecord* v = report::currentOf(proc, id);
  return v != nullptr && v->value != 0;
}

SLIST listOf(int32_t proc, int32_t listId) {
  const ValueRecord* v = report::currentOf(proc, listId);
  return v != nullptr ? v->list.get() : 0;
}

// Value width of a column: its print width, raised to its widest value
// label unless only values are printed.
int16_t valueWidth(const VarDescriptor* d, bool valuesOnly) {
  // Without a descriptor both widths are 0, and the callers' own minimum decides.
  int16_t v = report::printWidth(d);
  if (!valuesOnly) v = std::max(v, _WIDESTVALUELABEL(d));
  return v;
}

// The caption of a summary function: resource base + code, formatted with
// the record's arguments.
std::string captionOf(int32_t base, const SummaryFunctionRecord* r, bool withThree) {
  // A missing record counts as code 0. With base 5048, code 9 reads resource 5057 and puts
  // firstArg into it; code 11 has its two arguments filled in when withThree is set, and otherwise
  // returns the resource as it stands.
  const int16_t code = r != nullptr ? r->code : 0;
  const std::string fmt = report::resourceOr(base + code);
  if (r != nullptr && (code == 9 || code == 10)) return report::format(fmt, {view(r->firstArg)});
  if (r != nullptr && code == 11 && withThree) return report::format(fmt, {view(r->secondArg), view(r->thirdArg)});
  return fmt;
}

bool isTotalColumn(const VlElementHeader* e) {
  if (e == nullptr || e->index < 0 || size_t(e->index) >= _DLGDICT.entries.size()) return false;
  return _DLGDICT.entries[size_t(e->index)].type == 1025;
}

// Text of the heading: the label, or the name when the label is empty.
std::string headingText(const VarDescriptor* d) {
  if (d->label != nullptr && d->label[0] != '\0') return d->label;
  return std::string(d->name, strnlen(d->name, sizeof d->name));
}

using report::LayerCopies;

const ValueRecord* layerValue(int32_t proc, const LayerCopies& c, int16_t line, bool kept) {
  if (c.first < 0 || line < 0 || line >= c.count) return nullptr;
  const int32_t vi = c.first + line;
  if (kept) return report::keptAt(proc, vi);
  ProcRecord& rec = _PROCEDUREVECTOR[proc];
  // The working records go first while the procedure has them; otherwise the kept record stands
  // in.
  if (rec.working && size_t(vi) < rec.working->rec.size()) return &rec.working->rec[size_t(vi)];
  return report::keptAt(proc, vi);
}

// The statistics set on any item of a break list whose variable the engine
// knows: statistics 0 to 9, 10 and 11 of the items' BreakSummaryRecords.
std::array<bool, 12> breakStats(int32_t proc, int32_t breakListId) {
  std::array<bool, 12> stats{};
  const SLIST list = listOf(proc, breakListId);
  if (list == 0) return stats;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    const VlElementHeader* h = report::headerOf(list, e);
    const BreakSummaryRecord* r = _BREAKSUMMARYOF(h);
    if (r == nullptr || report::descriptorOf(h) == nullptr) continue;
    for (size_t i = 0; i < 10; ++i) stats[i] = stats[i] || r->stat[i] != 0;
    stats[10] = stats[10] || r->stat10 != 0;
    stats[11] = stats[11] || r->stat11 != 0;
  }
  return stats;
}

struct BreakStatsCache {
  bool active = false;
  int32_t proc = 0, list = 0;
  std::array<bool, 12> stats{};
  // The scope's Saved type is private and cannot be named here, so the assignment accepts whatever
  // type has these four members. The destructor relies on it to restore the saved state.
  BreakStatsCache& operator=(const auto& o) {
    active = o.active;
    proc = o.proc;
    list = o.list;
    stats = o.stats;
    return *this;
  }
};
// One cache serves the whole program, so it holds the statistics of the innermost live scope; proc
// and list say whose they are.
BreakStatsCache g_breakStats;

}  // namespace

namespace report {

// Scopes nest: each puts back the one it found.
BreakStatsScope::BreakStatsScope(int32_t proc, int32_t breakListId) {
  // The old state must be saved before the next lines overwrite it. When an inner scope ends, the
  // outer one's statistics are back in force, and the end of the outermost makes the cache
  // inactive again.
  saved_ = {g_breakStats.active, g_breakStats.proc, g_breakStats.list, g_breakStats.stats};
  g_breakStats.stats = breakStats(proc, breakListId);
  g_breakStats.proc = proc;
  g_breakStats.list = breakListId;
  g_breakStats.active = true;
}

BreakStatsScope::~BreakStatsScope() { g_breakStats = saved_; }

}  // namespace report

int16_t _TITLENAMETOKEN(std::string_view line, size_t position, std::string& name) {
  // An empty name tells the caller that no token starts here, so leftovers from an earlier call
  // must go first.
  name.clear();
  if (position >= line.size() || kNameFirst.find(line[position]) == std::string_view::npos) return 6;
  // At most 8 characters are taken: from "SALES95X1" the name is "SALES95X", and the "1" stays in
  // the line as ordinary text.
  size_t i = position;
  while (i < line.size() && name.size() < 8 && (i == position || kNameRest.find(line[i]) != std::string_view::npos))
    name += line[i++];
  return _DIVART(name, nullptr);
}

std::string _DECIMALTOPOINTCOPY(std::string_view text) {
  std::string out(text);
  // Just the first decimal character is replaced: with ',' as _CDECIMAL, "12,5" becomes "12.5".
  const size_t at = out.find(_CDECIMAL);
  if (at != std::string::npos) out[at] = '.';
  return out;
}

extern "C" {

// Takes the text as a single line; breaks inside it are not split, unlike in _COUNTWRAPPEDLINES.
int16_t _WRAPPEDLINECOUNT(const char* text, int16_t width) { return clamp16(wrappedLines(view(text), width)); }

int16_t _COUNTWRAPPEDLINES(const char* text, int16_t width) {
  if (width <= 0) return 0;
  size_t lines = 0;
  // Each line wraps on its own and the counts are added. An empty line adds 0: "AAA BBB CC", an
  // empty line and "DD" at width 5 give 3 + 0 + 1 = 4.
  forEachLine(view(text), [&](std::string_view line) { lines += wrappedLines(line.substr(0, kCountLineMax), width); });
  return clamp16(lines);
}

int16_t _LONGESTWORDLEN(const char* text) { return clamp16(longestWord(view(text))); }
int16_t _LONGESTWORDINTEXT(const char* text) { return clamp16(longestWordInText(view(text))); }

// Measures what a title line prints rather than what was typed: "Page )PAGE" counts 5 characters
// and then 5 for the token, 10 in all.
int16_t _TITLEPRINTLENGTH(const char* text) {
  const std::string_view line = view(text);
  size_t length = 0;
  std::string token;
  for (size_t i = 0; i < line.size();) {
    if (line[i] != ')') {
      ++length;
      ++i;
      continue;
    }
    const int16_t code = _TITLENAMETOKEN(line, i + 1, token);
    if (token.empty()) {  // no name follows: the ")" prints as it stands
      ++length;
      ++i;
      continue;
    }
    i += 1 + token.size();
    // The upper-case copy serves the comparison with PAGE and DATE alone; the engine is asked for
    // the name as typed. Since those two are tested first, a variable of either name is not looked
    // up.
    std::string upper = token;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (upper == "PAGE") {
      length += 5;
    } else if (upper == "DATE") {
      length += 9;
    } else if (const VarDescriptor* d = report::descriptorByName(token); d != nullptr && d->valueLabelCount > 0) {
      // A variable with value labels is given room for its widest label. The floor of 0 keeps a
      // negative width from becoming a huge size_t.
      length += size_t(std::max<int16_t>(_WIDESTVALUELABEL(d), 0));
    } else if (code != 5) {
      // Other names count as typed, with their ")": ")REGION" adds 7. When _DIVART answered 5, the
      // token adds nothing.
      length += token.size() + 1;
    }
  }
  return clamp16(length);
}

int16_t _WIDESTVALUELABEL(const VarDescriptor* d) {
  if (d == nullptr || d->valueLabelCount <= 0) return 0;
  int32_t handle = QUORDE_19();
  if (handle == 0) return 0;
  int16_t width = 0;
  const int16_t result = QUORDE_21(&handle, d->valueLabelCount, d->valueLabelRef - 1, &width);
  // The handle is released before the result is looked at, so the failure path gives it back too.
  QUORDE_20(handle);
  return result == 0 ? width : 0;
}

int16_t _SUMFNRESULTWIDTH(int32_t, const VlElementHeader* e, const VarDescriptor* d) {
  const SummaryFunctionRecord* r = _SUMMARYFUNCTIONOF(e);
  const int16_t code = r != nullptr ? r->code : 0;
  const int16_t pw = report::printWidth(d);
  // No record counts as code 0. With print width 3, code 0 gives 5, code 1 gives 3 and code 4 is
  // raised to 5; codes 7 to 11 ignore the print width. Where a print width is needed but there is
  // no descriptor, the answer is 8.
  switch (code) {
    case 0: return d != nullptr ? int16_t(pw + 2) : 8;
    case 4: return d != nullptr ? (pw > 4 ? pw : int16_t(5)) : 8;
    case 7: case 8: return 5;
    case 9: case 10: case 11: return 6;
    case 1: case 2: case 3: case 5: case 6: return d != nullptr ? pw : 8;
    default: return 8;
  }
}

int16_t _BREAKSUMMARYWIDTH(int32_t proc, const VarDescriptor* d, int32_t breakListId) {
  const int16_t pw = report::printWidth(d);
  // The cached statistics count just for the same procedure and list; another pair walks its own
  // list, so a live scope does not affect it.
  const std::array<bool, 12> stats = (g_breakStats.active && g_breakStats.proc == proc && g_breakStats.list == breakListId)
                                         ? g_breakStats.stats
                                         : breakStats(proc, breakListId);
  // Stays 0 when no statistic is set. With statistics 0 and 9 set and print width 3, the answer is
  // the larger of 5 and 6.
  int16_t w = 0;
  for (int i = 0; i < 12; ++i)
    if (stats[size_t(i)]) w = std::max(w, statisticWidth(i, pw));
  return w;
}

int16_t _REPORTCOLUMNWIDTH(int32_t proc, const VlElementHeader* e, const VarDescriptor* d) {
  const ColumnFormatRecord* r = _COLUMNFORMATOF(e);
  // A typed width is returned at once, even below the minimum of 8.
  if (const int16_t u = userWidth(r)) return u;
  const int16_t t = r != nullptr ? clamp16(longestWordInText(view(r->title))) : 0;
  int16_t n = 0;
  // The name or label counts just when the title yields no word; a title given by the user
  // replaces it even if shorter.
  if (t == 0) {
    n = nameWidth(d);
    if (proc == kReportColsProc) {
      const SummaryFunctionRecord* f = _SUMMARYFUNCTIONOF(e);
      const int16_t code = f != nullptr ? f->code : 0;
      // Code 12 stands for no chosen function and has a fixed 8 here instead of a caption
      // resource.
      const int16_t caption = code == 12 ? int16_t(8) : clamp16(longestWord(captionOf(5048, f, false)));
      n = std::max(n, caption);
    }
  }
  int16_t v = 0;
  if (proc == kReportColsProc) {
    v = _SUMFNRESULTWIDTH(proc, e, d);
  } else if (d == nullptr) {
    v = kMinColumnWidth;
  } else {
    v = report::printWidth(d);
    // Without a format record, value labels widen numeric variables alone; with one, its
    // valuesOnly setting decides.
    const bool labels = r != nullptr ? r->valuesOnly == 0 : report::isNumeric(d);
    if (labels) v = std::max(v, _WIDESTVALUELABEL(d));
    v = std::max(v, _BREAKSUMMARYWIDTH(proc, d, 160));
    // The statistic boxes are read from kReportRowsProc whatever proc was passed, and add to the
    // break summaries of list 160.
    for (int i = 0; i < 12; ++i)
      if (boxChecked(kReportRowsProc, kStatBoxes178[i])) v = std::max(v, statisticWidth(i, report::printWidth(d)));
    v = std::max(v, kMinColumnWidth);
  }
  return std::max({t, n, v, kMinColumnWidth});
}

int16_t _BREAKVARWIDTH(int32_t, const VlElementHeader* e, const VarDescriptor* d) {
  const ColumnFormatRecord* r = _COLUMNFORMATOF(e);
  if (const int16_t u = userWidth(r)) return u;
  const int16_t t = r != nullptr ? clamp16(longestWordInText(view(r->title))) : 0;
  const int16_t n = t == 0 ? nameWidth(d) : int16_t(0);
  // Unlike in _REPORTCOLUMNWIDTH, a missing format record lets value labels count for every type
  // of variable.
  const int16_t v = valueWidth(d, r != nullptr && r->valuesOnly != 0);
  return std::max({t, n, v, kMinColumnWidth});
}

int16_t _BREAKCOLUMNWIDTH(int32_t proc, int32_t breakListId) {
  const SLIST list = listOf(proc, breakListId);
  const SLIST_ELT first = list != 0 ? SLIST_FIRST(list) : 0;
  if (first == 0) return 0;  // no break variable: no shared column
  const int32_t k = _GETCTLNUMBER(proc, proc == kReportColsProc ? 483 : 650);
  int32_t w = 0, i = 0;
  // All break variables share one column, with item i indented by i * k. For k = 2 and value
  // widths 10, 12 and 9 the needs are 10, 2 + 12 = 14 and 4 + 9 = 13, so the column takes 14 if
  // the first heading is no wider.
  for (SLIST_ELT e = first; e != 0; e = SLIST_NEXT(list, e), ++i) {
    const VlElementHeader* h = report::headerOf(list, e);
    const VarDescriptor* d = report::descriptorOf(h);
    const ColumnFormatRecord* r = _COLUMNFORMATOF(h);
    const int16_t value = valueWidth(d, r != nullptr && r->valuesOnly != 0);
    if (i == 0) {
      // The first item speaks for the whole column: its typed width ends the search, and its
      // heading is the one measured.
      if (const int16_t u = userWidth(r)) return u;
      const int16_t heading = (r != nullptr && r->title && !r->title->empty())
                                  ? clamp16(longestWordInText(*r->title))
                                  : nameWidth(d);
      w = std::max<int32_t>(heading, value);
    } else {
      w = std::max<int32_t>(w, int32_t(int64_t(i) * k + value));
    }
  }
  return int16_t(w);
}

int16_t _TOTALCOMPONENTSWIDTH(const VlElementHeader* e) {
  const TotalColumnRecord* r = _TOTALCOLUMNOF(e);
  if (r != nullptr && r->function == 6) return 6;
  if (r == nullptr || r->arrays == nullptr || r->arrays->columnIds == nullptr || r->count <= 0) return 0;
  // The columns of list 120 by their column number, looked up once.
  std::unordered_map<int32_t, const VlElementHeader*> byNumber;
  if (const SLIST list = listOf(kReportColsProc, 120)) {
    for (SLIST_ELT it = SLIST_FIRST(list); it != 0; it = SLIST_NEXT(list, it)) {
      const VlElementHeader* h = report::headerOf(list, it);
      // emplace keeps the first column when a number occurs twice.
      if (const ColumnIdRecord* id = _COLUMNIDOF(h)) byNumber.emplace(id->number, h);
    }
  }
  int16_t w = 0;
  // Both limits apply, so a count above the capacity does not read past it. Numbers that no column
  // of list 120 carries are skipped.
  for (int16_t i = 0; i < r->count && i < r->capacity; ++i) {
    const auto found = byNumber.find(r->arrays->columnIds[i]);
    if (found == byNumber.end()) continue;
    w = std::max(w, _SUMFNRESULTWIDTH(kReportColsProc, found->second, report::descriptorOf(found->second)));
  }
  return w;
}

int16_t _TOTALCOLWIDTH(const VlElementHeader* e) {
  const ColumnFormatRecord* r = _COLUMNFORMATOF(e);
  if (const int16_t u = userWidth(r)) return u;
  const int16_t t = (r != nullptr && r->title && !r->title->empty()) ? clamp16(longestWordInText(*r->title))
                                                                     : clamp16(longestWordInText(report::resourceOr(5138)));
  const TotalColumnRecord* total = _TOTALCOLUMNOF(e);
  // Function 6 has a fixed width and skips the minimum of 8, so with a heading of 4 the total
  // column is 6 wide.
  const int16_t v = (total != nullptr && total->function == 6)
                        ? int16_t(6)
                        : std::max(_TOTALCOMPONENTSWIDTH(e), kMinColumnWidth);
  return std::max(t, v);
}

int16_t _COLTITLELINES(int32_t proc, const VlElementHeader* e) {
  const VarDescriptor* d = report::descriptorOf(e);
  // A variable the engine does not know is measured by its dictionary name.
  const std::string text = d != nullptr ? headingText(d) : report::variableName(e);
  // The heading wraps at the column's own width: "Average monthly sales" in a column 8 wide takes
  // 3 lines.
  return _COUNTWRAPPEDLINES(text.c_str(), _REPORTCOLUMNWIDTH(proc, e, d));
}

int16_t _COLSTITLELINES(int32_t proc, const VlElementHeader* e) {
  if (isTotalColumn(e)) return _COUNTWRAPPEDLINES(report::resourceOr(5138).c_str(), _TOTALCOLWIDTH(e));
  const VarDescriptor* d = report::descriptorOf(e);
  const int16_t width = _REPORTCOLUMNWIDTH(proc, e, d);
  if (d == nullptr) return _COUNTWRAPPEDLINES(report::resourceOr(5138).c_str(), width);
  // The variable's heading and the summary caption stand one below the other, each wrapped at the
  // same width, so their lines add up.
  const int32_t lines = _COUNTWRAPPEDLINES(headingText(d).c_str(), width) + _SUMFNTITLELINES(d, e, width);
  return clamp16(size_t(lines));
}

int16_t _SUMFNTITLELINES(const VarDescriptor* d, const VlElementHeader* e, int16_t width) {
  if (d == nullptr) return 0;
  const SummaryFunctionRecord* r = _SUMMARYFUNCTIONOF(e);
  // Code 12 (no function chosen) is captioned like a column without a record.
  const std::string caption = (r == nullptr || r->code == 12) ? report::resourceOr(5155) : captionOf(5155, r, true);
  return _WRAPPEDLINECOUNT(caption.c_str(), width);
}

int16_t _LAYERCOUNTFROMTITLE(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  const int32_t at = _FINDFIRSTDIGIT(text);
  // Gives 0 when the first digit is missing or opens the text, since the parser is meant to start
  // at a number after some wording.
  if (at <= 0 || size_t(at) >= std::strlen(text)) return 0;
  int16_t n = 0, m = 0;
  _PARSELAYERTITLE(std::string_view(text + at), nullptr, &n, &m);
  return m > 0 ? m : int16_t(0);
}

int16_t _ISTITLELINEEMPTY(int32_t proc, int32_t leftId, int32_t centerId, int32_t rightId, int16_t line,
                          int16_t kept) {
  for (int32_t id : {leftId, centerId, rightId}) {
    // A control without a copy for this line yields null and counts as empty, so the answer is 1
    // unless one of the three holds text.
    const ValueRecord* v = layerValue(proc, report::layerCopiesOf(proc, id), line, kept != 0);
    if (v != nullptr && !v->text.s.empty()) return 0;
  }
  return 1;
}

// The centre part is placed from the page's middle as (R - L + 2) / 2 while
// the left and right parts are placed at absolute columns; with a left
// margin above 1 the test can report an overlap that does not print.  The
// answer only leads to a question, so the rule is kept as it is.
int16_t _TITLESOVERLAP(int32_t proc, int16_t R, int16_t L, int32_t titleId, int32_t leftId, int32_t centerId,
                       int32_t rightId) {
  int32_t m = _LAYERCOUNTFROMTITLE(_GETCTLTEXTPTR(proc, titleId));
  const LayerCopies parts[3] = {report::layerCopiesOf(proc, leftId), report::layerCopiesOf(proc, centerId),
                               report::layerCopiesOf(proc, rightId)};
  // The shortest of the three parts limits the lines tested. A control the image lacks has count
  // 0, which leaves no lines, so its first of -1 is not used below.
  for (const LayerCopies& c : parts) m = std::min(m, c.count);
  m = std::min<int32_t>(m, kMaxTitleLines);
  for (int32_t i = 0; i < m; ++i) {
    int32_t len[3] = {0, 0, 0};
    bool empty = true;
    for (int k = 0; k < 3; ++k)
      if (const ValueRecord* v = _CURRENTVALUERECORD(proc, parts[k].first + i)) {
        len[k] = _TITLEPRINTLENGTH(v->text.s.c_str());
        empty = empty && v->text.s.empty();
      }
    const int32_t left = len[0], center = len[1], right = len[2];
    // A last line with all three parts empty is left out of the test.
    if (i == m - 1 && empty) break;
    // Each part's end is compared with the next part's start, and sharing a column counts as
    // overlap. With R = 80, L = 1 and a centre of 24, the centre starts at 40 - 12 = 28: a left
    // part of 30 ends at 30 and collides, one of 20 does not. The last test compares left and
    // right directly, for lines without a centre.
    const bool overlap = (center > 0 && L + left - 1 >= (R - L + 2) / 2 - center / 2) ||
                         (center > 0 && (center - L + R + 2) / 2 >= R - right + 1) ||
                         (L + left - 1 >= R - right + 1);
    if (overlap) return 1;
  }
  return 0;
}

void _DECIMALTOPOINT(char* text) {
  if (text == nullptr) return;
  // strchr finds the terminator when asked for '\0', so without the second condition an unset
  // _CDECIMAL would overwrite the end of the string.
  if (char* at = std::strchr(text, _CDECIMAL); at != nullptr && _CDECIMAL != '\0') *at = '.';
}

}  // extern "C"
