// Command text of the REPORT procedure with summaries in rows: the FORMAT
// subcommand with the TITLE, FOOTNOTE and VARIABLES subcommands, one
// BREAK per break variable with its summaries, the grand-total break, and
// the title and footnote text both REPORT procedures share.  The three
// generators register with the command generator as special types 2 to 4.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "procdialogs/report_common.h"
#include "quordlg/engine.h"
#include "quordlg/layers.h"
#include "quordlg/report.h"
#include "quordlg/syntax.h"

namespace {

constexpr int32_t P = kReportRowsProc;  // the generators work on procedure 178 by its number

// ---- kept values of procedure 178 --------------------------------------------------------

bool keptChecked(int32_t id) { return report::keptChecked(P, id); }
bool keptEnabled(int32_t id) { return report::keptEnabled(P, id); }
std::string keptText(int32_t id) { return report::keptText(P, id); }
SLIST keptList(int32_t id) { return report::keptList(P, id); }

using report::plainNumber;

std::string_view view(const RecordText& t) { return report::textOf(t); }

// ---- statistics --------------------------------------------------------------------------------------

struct Statistic {
  int32_t box;        // report-wide check box
  int32_t keyword;    // resource of the keyword
  int32_t label;      // resource of the label
  bool numericOnly;
};

// The table is indexed from 0, so statistic n sits at n - 1. Entries 9 to 11 take typed arguments,
// and entry 4 is the one that also accepts string columns. The resource numbers of entries 6 and 7
// run out of sequence, so they have to be looked up here, not computed from the index.
constexpr Statistic kStats[12] = {
    {470, 5025, 5048, true}, {475, 5026, 5049, true}, {480, 5027, 5050, true}, {485, 5028, 5051, true},
    {490, 5029, 5052, false}, {495, 5030, 5053, true}, {500, 5032, 5055, true}, {505, 5031, 5054, true},
    {510, 5033, 5056, true}, {515, 5034, 5057, true}, {530, 5035, 5058, true}, {545, 5036, 5059, true},
};

struct Texts { std::string keyword, label; };

// Keyword and label of statistic i, formatted with its argument texts (9 to
// 11); nullopt when the host has no keyword for it.  The keyword takes the
// arguments with the decimal character made a point, the label as typed;
// both only as plain numbers.
std::optional<Texts> statisticTexts(int i, std::string_view a1, std::string_view a2) {
  // Without a keyword the statistic cannot be written, and both callers then skip it. A missing
  // label does not stop it, since resourceOr supplies a fallback.
  std::optional<std::string> keyword = report::resource(kStats[i].keyword);
  if (!keyword) return std::nullopt;
  std::string label = report::resourceOr(kStats[i].label);
  if (i >= 9) {
    const std::string n1 = plainNumber(a1), n2 = plainNumber(a2);
    const std::string p1 = _DECIMALTOPOINTCOPY(n1), p2 = _DECIMALTOPOINTCOPY(n2);
    if (i == 11) {
      keyword = report::format(*keyword, {std::string_view(p1), std::string_view(p2)});
      label = report::format(label, {std::string_view(n1), std::string_view(n2)});
    } else {
      // Statistics 9 and 10 have one argument and ignore a2, so the break generator can pass the
      // second argument of statistic 11 for whichever statistic it is on.
      keyword = report::format(*keyword, {std::string_view(p1)});
      label = report::format(label, {std::string_view(n1)});
    }
  }
  return Texts{*keyword, label};
}

// The data columns of list 130 named after a statistic's keyword; nullopt
// when no column qualifies.
std::optional<std::string> summaryFunctionList(const std::string& keyword, bool skipForm, int32_t skipCount,
                                               bool numericOnly) {
  const SLIST list = keptList(130);
  if (list == 0) return std::nullopt;
  std::string out;
  bool first = true;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(list, e, &data);
    const std::string_view name = text != nullptr ? text : "";
    // A passed-over column leaves first unchanged, so the opening form goes to the first column
    // that qualifies, not to the first in the list.
    if (numericOnly && !report::isNumeric(report::descriptorOf(reinterpret_cast<const VlElementHeader*>(data))))
      continue;
    // With keyword MEAN, a string column A and numeric columns B and C, the skip form with count 1
    // gives "MEAN( B) SKIP(1) MEAN( C ) ". The skip count is written once, after the first
    // function.
    if (first && skipForm) out += report::format("%s( %s) SKIP(%d) ", {std::string_view(keyword), name, skipCount});
    else if (first) out += " " + keyword + "( " + std::string(name) + ") ";
    else out += keyword + "( " + std::string(name) + " ) ";
    first = false;
  }
  // Covers an empty list as well as one where no column qualified. The callers then drop the whole
  // statistic, so no summary line is left without a function.
  if (first) return std::nullopt;
  return out;
}

// ---- column options -------------------------------------------------------------------------------

// The format options of a column with its ColumnFormatRecord; `first` is the
// first column (data) or break; `breakColumn` picks the break's centred
// offset form.
std::string formatOptions(const ColumnFormatRecord& r, bool first, bool breakColumn) {
  std::string out = " " + report::resourceOr(r.valuesOnly != 0 ? 5008 : 5009) + " ";
  if (r.title && !r.title->empty()) {
    // Every line of the title becomes a quoted string of its own, which keeps the line breaks the
    // user typed.
    for (std::string_view line : report::textLines(*r.title)) {
      out += " " + _SMARTQUOTE(line);
      if (first) out += " ";
    }
  }
  // The range test keeps the sum within resources 5010 to 5012. An alignment of 3 would otherwise
  // pick 5013, the offset template, so any other value writes no alignment at all.
  if (r.alignment >= 0 && r.alignment <= 2) out += " " + report::resourceOr(5010 + r.alignment) + " ";
  if (r.offsetGiven != 0) {
    const std::string offset = plainNumber(view(r.offsetText));
    out += report::format(report::resourceOr(5013), {std::string_view(offset)});
  } else {
    out += report::resourceOr(5014);
    if (!(breakColumn && first)) out += " ";
  }
  return out;
}

std::string width(int16_t w) { return "(" + std::to_string(w) + ")"; }

// ---- titles --------------------------------------------------------------------------------------------

std::string quotedTitleItem(const std::string* text) { return (text != nullptr ? _SMARTQUOTE(*text) : "''") + " "; }

// Cuts trailing empty items ('') off a part; a part left with no item
// beyond its header becomes empty.
void trimEmptyTitleItems(std::string& part, size_t headerLength) {
  // pos walks back over blanks and '' pairs, while cut moves only when a pair is passed. For "'A'
  // ''  ''  " the walk stops at 'A' and cut stands at the first of the two empty items, leaving
  // "'A'  ". Empty items before a filled one stay, because they hold its line position.
  size_t cut = part.size(), pos = part.size();
  for (;;) {
    while (pos > 0 && part[pos - 1] == ' ') --pos;
    if (pos >= 2 && part[pos - 1] == '\'' && part[pos - 2] == '\'') {
      pos -= 2;
      cut = pos;
      continue;
    }
    break;
  }
  part.resize(cut);
  // If every item was empty, the cut has come back to the header. Clearing the part keeps a
  // position keyword from being written with no text after it.
  if (part.size() <= headerLength) part.clear();
}

// The returned text belongs to the caller. The FORMAT generator releases the title pieces it gets
// from here with QUORHEAP_8.
char* piece(const std::string& text) { return _SYNTAXPIECE(text, "REPORT"); }

}  // namespace

extern "C" {

// Builds one TITLE or FOOTNOTE subcommand. The text of the title control supplies the number of
// lines, and the kept copies of the left, center and right edits supply their text. Null means
// there is nothing to write, otherwise the caller must free the result.
char* _PSZGENERATETITLESORFOOTNOTES(int32_t proc, int32_t titleId, int32_t leftId, int32_t centerId,
                                    int32_t rightId, int16_t keywordResource) {
  const char* title = _GETCTLTEXTPTR(proc, titleId);
  if (title == nullptr || title[0] == '\0') return nullptr;
  const std::string_view t(title);
  const int32_t at = _FINDFIRSTDIGIT(title);
  // The count is parsed from the first digit on, so a title with no digit, or with one as its very
  // first character, yields no subcommand.
  if (at <= 0 || size_t(at) >= t.size()) return nullptr;
  int16_t n = 0, m16 = 0;
  // Of the two numbers read, the second is the line count that bounds the loop below.
  _PARSELAYERTITLE(t.substr(size_t(at)), nullptr, &n, &m16);
  const report::LayerCopies parts[3] = {report::layerCopiesOf(proc, leftId), report::layerCopiesOf(proc, centerId),
                                        report::layerCopiesOf(proc, rightId)};
  // Never more lines than every one of the three edits has copies.
  int32_t m = m16;
  for (const report::LayerCopies& c : parts) m = std::min(m, c.count);
  const std::string head = " \n " + report::resourceOr(keywordResource);
  std::string part[3] = {" \n  " + report::resourceOr(5070) + " ", " \n  " + report::resourceOr(5071) + " ",
                         " \n  " + report::resourceOr(5072) + " "};
  // The lengths are taken before any item is appended, since trimming later needs them to tell a
  // bare header from a part with items.
  const size_t header[3] = {part[0].size(), part[1].size(), part[2].size()};
  bool any = false;
  for (int32_t i = 0; i < m; ++i) {
    const std::string* texts[3] = {};
    bool nonEmpty = false;
    for (int k = 0; k < 3; ++k) {
      const ValueRecord* v = report::keptAt(proc, parts[k].first + i);
      // A line with no kept record counts as empty and is written as '', the same as a record with
      // empty text.
      texts[k] = v != nullptr ? &v->text.s : nullptr;
      if (texts[k] != nullptr && !texts[k]->empty()) nonEmpty = true;
    }
    if (!nonEmpty && i == m - 1) continue;
    for (int k = 0; k < 3; ++k) part[k] += quotedTitleItem(texts[k]) + " ";
    any = true;
  }
  if (!any) return nullptr;
  for (int k = 0; k < 3; ++k) trimEmptyTitleItems(part[k], header[k]);
  return piece(head + part[0] + part[1] + part[2]);
}

// Writes the margins, the titles and the column list as one piece, in that order. The scope object
// below has to live to the end of the function, because widths are asked for twice: for the right
// margin and again under VARIABLES.
char* _GENREPORTROWSFORMAT() {
  // Every data column's width looks at the break summaries: one walk of the
  // break list serves them all.
  const report::BreakStatsScope breakStats(P, 160);
  std::string out = " ";
  // FORMAT
  const std::string first = plainNumber(keptText(610));
  int32_t n = _SAFEATOL(keptText(611).c_str());
  // A right margin below 1 counts as not given and is worked out from the widths of the columns.
  if (n < 1) {
    // Each column adds its width plus a gap of 2, and starting at -2 takes back the one gap too
    // many. Widths 8 and 10 give -2 + 10 + 12 = 18, which is 8 + 2 + 10.
    int32_t w = -2;
    if (const SLIST cols = keptList(130)) {
      for (SLIST_ELT e = SLIST_FIRST(cols); e != 0; e = SLIST_NEXT(cols, e)) {
        const VlElementHeader* h = report::headerOf(cols, e);
        if (const VarDescriptor* d = report::descriptorOf(h)) w += _REPORTCOLUMNWIDTH(P, h, d) + 2;
      }
    }
    // When the breaks share a column it is counted once, however many breaks there are. Otherwise
    // each break adds its own width and gap.
    if (keptChecked(640)) {
      w += _BREAKCOLUMNWIDTH(P, 160) + 2;
    } else if (const SLIST breaks = keptList(160)) {
      for (SLIST_ELT e = SLIST_FIRST(breaks); e != 0; e = SLIST_NEXT(breaks, e)) {
        const VlElementHeader* h = report::headerOf(breaks, e);
        if (const VarDescriptor* d = report::descriptorOf(h)) w += _BREAKVARWIDTH(P, h, d) + 2;
      }
    }
    bool anyStat = false;
    for (const Statistic& s : kStats) anyStat = anyStat || keptChecked(s.box);
    // Report-wide statistics need room of their own, so a narrow report is widened to the largest
    // minimum that applies. A width of 10 with box 545 marked ends at 27 or more. A report already
    // 27 wide skips this step.
    if (w < 27 && anyStat) {
      w = std::max<int32_t>(w, int32_t(report::resourceOr(5080).size()) - 2);
      if (keptChecked(515) || keptChecked(530)) w = std::max(w, 12);
      if (keptChecked(545)) w = std::max(w, 27);
    }
    // Both margins are inclusive, hence the -1: a left margin of 1 and a width of 18 end at 18.
    // The result is capped at 255.
    n = std::min<int32_t>(_SAFEATOL(first.c_str()) + w - 1, 255);
  }
  out += " \n " + report::resourceOr(5177) + "(" + first + "," + std::to_string(n) + ")";
  // TITLE and FOOTNOTE
  for (char* t : {_PSZGENERATETITLESORFOOTNOTES(P, 770, 774, 776, 778, 5069),
                  _PSZGENERATETITLESORFOOTNOTES(P, 780, 784, 786, 788, 5172)}) {
    if (t == nullptr) continue;
    out += t;
    // The text has been copied into out, so the piece is released here.
    QUORHEAP_8(t);
  }
  // VARIABLES
  const SLIST cols = keptList(130);
  if (cols != 0 && SLIST_COUNT(cols) > 0) {
    out += " \n   /VARIABLES ";
    bool firstColumn = true;
    for (SLIST_ELT e = SLIST_FIRST(cols); e != 0; e = SLIST_NEXT(cols, e)) {
      SLIST_DATA data = 0;
      const char* text = SLIST_GET(cols, e, &data);
      const auto* h = reinterpret_cast<const VlElementHeader*>(data);
      const VarDescriptor* d = report::descriptorOf(h);
      out += " \n ";
      out += text != nullptr ? text : "";
      out += " ";
      if (const ColumnFormatRecord* r = _COLUMNFORMATOF(h)) {
        out += formatOptions(*r, firstColumn, false);
      } else {
        // A column without a format record gets the values-only form and offset 0. Its alignment
        // is 5012 if numeric and 5010 otherwise, the same resources that alignments 2 and 0 select
        // in formatOptions.
        out += " " + report::resourceOr(5008) + "  " + report::resourceOr(report::isNumeric(d) ? 5012 : 5010) +
               "  (OFFSET(0)) ";
      }
      out += width(_REPORTCOLUMNWIDTH(P, h, d)) + " ";
      firstColumn = false;
    }
  }
  return piece(out);
}

// Writes the grand-total break from the report-wide check boxes. Its header goes out together with
// the first statistic that yields text, so a report where none does gets no such break.
char* _GENREPORTROWSSUMMARY() {
  const std::string header = " \n " + report::resourceOr(5018) + " " + report::resourceOr(5081) + " " +
                             report::resourceOr(5080) + " " + report::resourceOr(5082) + " " +
                             report::resourceOr(5019) + " ";
  const std::string args[12][2] = {{}, {}, {}, {}, {}, {}, {}, {}, {},
                                   {keptText(525), ""}, {keptText(540), ""}, {keptText(560), keptText(561)}};
  std::string out;
  bool first = true;
  for (int i = 0; i < 12; ++i) {
    if (!keptChecked(kStats[i].box)) continue;
    // A box can still be marked while its argument edits are disabled. Statistics 9 to 11 count
    // only if their edits were enabled too, and statistic 11 needs both of its edits.
    if ((i == 9 && !keptEnabled(525)) || (i == 10 && !keptEnabled(540)) ||
        (i == 11 && (!keptEnabled(560) || !keptEnabled(561))))
      continue;
    const std::optional<Texts> texts = statisticTexts(i, args[i][0], args[i][1]);
    if (!texts) continue;
    // first is cleared only once a statistic has been written. If the first marked one drops out,
    // the next takes over the header and the SKIP(1).
    const std::optional<std::string> list =
        summaryFunctionList(texts->keyword, first, first ? 1 : 0, kStats[i].numericOnly);
    if (!list) continue;
    out += first ? header + " \n " : " \n " + report::resourceOr(5019) + " ";
    out += *list + " " + " " + texts->label + " ";
    first = false;
  }
  if (first) return nullptr;
  return piece(out);
}

// Writes a BREAK for each item of list 160 in list order, with its options ahead of its summaries.
// The first break is special: it alone can carry the width of a shared column.
char* _GENREPORTROWSBREAKS() {
  const report::BreakStatsScope breakStats(P, 160);
  const SLIST breaks = keptList(160);
  if (breaks == 0 || SLIST_COUNT(breaks) == 0) return nullptr;
  std::string sep = report::resourceOr(1602);
  if (!sep.empty() && sep.back() == ' ') sep.pop_back();
  const SLIST names = _NTHFIELDOFSLIST(breaks, 1, sep.c_str());
  // From here on names is owned by this function, so any new exit below has to dispose of it
  // first.
  if (names == 0) return nullptr;
  const bool shared = keptChecked(640);
  const std::string H = " \n " + report::resourceOr(5018) + "  ";
  std::string out;
  bool firstBreak = true;
  for (SLIST_ELT e = SLIST_FIRST(names); e != 0; e = SLIST_NEXT(names, e)) {
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(names, e, &data);
    const auto* h = reinterpret_cast<const VlElementHeader*>(data);
    const VarDescriptor* d = report::descriptorOf(h);
    std::string options, summaries;
    // An element without its record chain still gets a BREAK line, with the name and nothing else.
    if (h != nullptr && h->head != nullptr) {
      if (const ColumnFormatRecord* r = _COLUMNFORMATOF(h)) options += formatOptions(*r, firstBreak, true);
      else options += " " + report::resourceOr(5009) + "  " + report::resourceOr(5010) + "  (OFFSET(0)) ";
      // In a shared column the width belongs to the column, so the first break states it and the
      // later ones give none.
      if (firstBreak) options += width(shared ? _BREAKCOLUMNWIDTH(P, 160) : _REPORTCOLUMNWIDTH(P, h, d));
      else if (!shared) options += width(_BREAKVARWIDTH(P, h, d));
      const BreakOptionsRecord* o = _BREAKOPTIONSOF(h);
      if (o != nullptr) {
        // Choice 0 puts the first number into its template, while 1 and 2 are plain keywords. Any
        // other value adds nothing.
        if (o->choice == 0) {
          const std::string number = plainNumber(view(o->firstNumberText));
          options += report::format(report::resourceOr(5020), {std::string_view(number)});
        } else if (o->choice == 1) {
          options += " " + report::resourceOr(5022) + " ";
        } else if (o->choice == 2) {
          options += " " + report::resourceOr(5023) + " ";
        }
      }
      if (const BreakSummaryRecord* s = _BREAKSUMMARYOF(h)) {
        // This count goes into the SKIP of the first summary written for the break. With no
        // options record or no second number it is 0, and SKIP(0) is still written.
        const int32_t skip = o != nullptr && o->secondNumberText ? _SAFEATOL(o->secondNumberText->c_str()) : 0;
        bool firstSummary = true;
        for (int i = 0; i < 12; ++i) {
          // Statistics 0 to 9 are flags in one array, while 10 and 11 have fields of their own.
          const bool on = i < 10 ? s->stat[size_t(i)] != 0 : (i == 10 ? s->stat10 != 0 : s->stat11 != 0);
          if (!on) continue;
          // For statistics below 9 this picks the first argument of statistic 11, which has no
          // effect because statisticTexts reads arguments only from 9 on.
          const std::string_view a1 = i == 9 ? view(s->stat9Arg) : i == 10 ? view(s->stat10Arg) : view(s->stat11Arg1);
          const std::optional<Texts> texts = statisticTexts(i, a1, view(s->stat11Arg2));
          if (!texts) continue;
          const std::optional<std::string> list =
              summaryFunctionList(texts->keyword, firstSummary, firstSummary ? skip : 0, kStats[i].numericOnly);
          if (!list) continue;
          const char* lead = (firstSummary || !firstBreak) ? " \n " : " \n  ";
          summaries += lead + report::resourceOr(5019) + " " + *list + " " + " " + texts->label + " ";
          firstSummary = false;
        }
      }
    }
    const std::string name = text != nullptr ? text : "";
    if (firstBreak) out += H + " " + name + " " + options + " " + summaries;
    else out += " " + H + " " + name + " " + options + summaries;
    firstBreak = false;
  }
  SLIST_DISPOSE(names);  // the items share the break list's element data
  return piece(out);
}

}  // extern "C"

namespace {
// The comma expression makes the three calls run while static objects are being initialised, and
// the constant exists only to hold its result. The numbers do not follow the order of the
// functions above: breaks are type 3 and the grand total is type 4.
const bool kRegistered = (_REGISTERSPECIALSYNTAX(2, _GENREPORTROWSFORMAT),
                          _REGISTERSPECIALSYNTAX(3, _GENREPORTROWSBREAKS),
                          _REGISTERSPECIALSYNTAX(4, _GENREPORTROWSSUMMARY), true);
}  // namespace
