// Command text of the REPORT procedure with summaries in columns: the FORMAT
// subcommand with the TITLE, FOOTNOTE and VARIABLES subcommands, one
// BREAK per break variable with the SUMMARY line of the breaks that ask for
// one, and the grand-total break.  Columns that are not plain variables
// (total columns, a variable listed again, a variable the engine does not
// know) are numbered dummy columns; one numbering serves VARIABLES and
// every SUMMARY line.  The three generators register with the command
// generator as special types 5 to 7.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "procdialogs/report_common.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/report.h"
#include "quordlg/syntax.h"

namespace {

constexpr int32_t P = kReportColsProc;  // the generators work on procedure 179 by its number
constexpr int16_t kLastFormatCode = 39;  // print format names are resources 5178 to 5217
constexpr int16_t kPlainFormat = 5;

using report::plainNumber;
using report::resourceOr;

// ---- kept values of procedure 179 --------------------------------------------------------

bool keptChecked(int32_t id) { return report::keptChecked(P, id); }
std::string keptText(int32_t id) { return report::keptText(P, id); }
SLIST keptList(int32_t id) { return report::keptList(P, id); }

std::string_view view(const RecordText& t) { return report::textOf(t); }

bool isTotal(const VlElementHeader* h) {
  return h != nullptr && h->index >= 0 && size_t(h->index) < _DLGDICT.entries.size() &&
         _DLGDICT.entries[size_t(h->index)].type == kReportTotalType;
}
// A total column has no variable, so no descriptor, whatever its pseudo name.
const VarDescriptor* descriptorOf(const VlElementHeader* h) { return isTotal(h) ? nullptr : report::descriptorOf(h); }

// ---- summary functions ---------------------------------------------------------------------

int16_t codeOf(const SummaryFunctionRecord* r) { return r != nullptr ? r->code : 0; }

// A summary function's keyword for the command: K(5025 + code), codes 9 to
// 11 formatted with their arguments as plain numbers with a point.
std::optional<std::string> functionKeyword(const SummaryFunctionRecord* r, int16_t code) {
  if (code < 0 || code > 11) return std::nullopt;
  std::string keyword = resourceOr(5025 + code);
  if (code == 9 || code == 10) {
    const std::string a = _DECIMALTOPOINTCOPY(plainNumber(r != nullptr ? view(r->firstArg) : ""));
    keyword = report::format(keyword, {std::string_view(a)});
  } else if (code == 11) {
    const std::string a = _DECIMALTOPOINTCOPY(plainNumber(r != nullptr ? view(r->secondArg) : ""));
    const std::string b = _DECIMALTOPOINTCOPY(plainNumber(r != nullptr ? view(r->thirdArg) : ""));
    keyword = report::format(keyword, {std::string_view(a), std::string_view(b)});
  }
  return keyword;
}

// keyword "(" name ") "; nullopt for a code without a function.
std::optional<std::string> summaryFunctionItem(const SummaryFunctionRecord* r, const std::string& name, int16_t code) {
  const std::optional<std::string> keyword = functionKeyword(r, code);
  if (!keyword) return std::nullopt;
  return *keyword + "(" + name + ") ";
}

// Print format code and decimals of a column's summary result.
struct Result {
  int16_t format = kPlainFormat;
  int16_t decimals = 0;
};
Result summaryResult(const VarDescriptor* d, int16_t code) {
  const int32_t keyword = 5025 + code;
  if (keyword >= 5025 && keyword <= 5028) return {d ? int16_t(d->fmtType) : kPlainFormat, d ? int16_t(d->fmtDecimals) : int16_t(0)};
  if (keyword == 5029) return {kPlainFormat, 0};
  if (keyword == 5030 || keyword == 5031)
    return {d ? int16_t(d->fmtType) : kPlainFormat, d ? int16_t(d->fmtDecimals) : int16_t(2)};
  if (keyword == 5032 || keyword == 5033) return {kPlainFormat, 2};
  if (keyword >= 5034 && keyword <= 5036) return {31, 1};
  return {kPlainFormat, 0};
}
// The print format name; a code without a name counts as the plain format.
std::string formatName(int16_t code) {
  if (code < 0 || code > kLastFormatCode) code = kPlainFormat;
  return resourceOr(5178 + code);
}

std::string dummyName(int32_t n) { return resourceOr(n < 10 ? 5016 : 5017) + std::to_string(n); }
std::string dummyPrefix(int32_t n) { return resourceOr(n < 10 ? 5016 : 5017); }

std::string composite(const std::string& text, int32_t n, int16_t format, int16_t decimals) {
  const std::string prefix = dummyPrefix(n), name = formatName(format);
  return report::format("%s (%s%d(%s)(%d))", {std::string_view(text), std::string_view(prefix), n,
                                               std::string_view(name), int32_t(decimals)});
}

// ---- the columns of list 120 ----------------------------------------------------------------

enum class Role { Plain, Total, Repeat, Unknown };

struct Column {
  const VlElementHeader* element = nullptr;
  const VarDescriptor* descriptor = nullptr;
  std::string name;   // the dictionary name
  Role role = Role::Plain;
  int32_t dummy = 0;  // dummy number, 0 for a plain column
};

// The columns in list order with their dummy numbers: a column is a dummy
// when it has no descriptor (total columns among them) or repeats the name
// of an earlier variable column; dummies are numbered 1, 2, ... in order.
class Columns {
 public:
  Columns() {
    const SLIST list = keptList(120);
    if (list == 0) return;
    std::unordered_set<std::string> seen;
    int32_t dummies = 0;
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
      Column c;
      c.element = report::headerOf(list, e);
      if (isTotal(c.element)) {
        c.role = Role::Total;
      } else {
        c.name = report::variableName(c.element);
        c.descriptor = report::descriptorOf(c.element);
        if (!seen.insert(c.name).second) c.role = Role::Repeat;
        else if (c.descriptor == nullptr) c.role = Role::Unknown;
      }
      if (c.role != Role::Plain) c.dummy = ++dummies;
      if (const ColumnIdRecord* id = _COLUMNIDOF(c.element)) byNumber_.emplace(id->number, columns_.size());
      columns_.push_back(std::move(c));
    }
  }
  const std::vector<Column>& all() const { return columns_; }
  // The first column whose number is this; null when none is.
  const Column* numbered(int32_t number) const {
    const auto it = byNumber_.find(number);
    return it != byNumber_.end() ? &columns_[it->second] : nullptr;
  }

 private:
  std::vector<Column> columns_;
  std::unordered_map<int32_t, size_t> byNumber_;  // emplace keeps the first
};

std::optional<std::string> plainColumnSummary(const Column& c) {
  const SummaryFunctionRecord* r = _SUMMARYFUNCTIONOF(c.element);
  const std::optional<std::string> item = summaryFunctionItem(r, c.name, codeOf(r));
  if (!item) return std::nullopt;
  return " " + *item;
}

// A total: its function over the components' summaries, as a dummy
// column.  A component whose column has gone is left out; the first one
// found gives the print format.
std::string totalColumnSummary(const Columns& cols, const Column& c) {
  const TotalColumnRecord* r = _TOTALCOLUMNOF(c.element);
  // Functions beyond the last keyword (5154) would reach the captions.
  const int16_t function = r != nullptr && r->function >= 0 && r->function <= 7 ? r->function : int16_t(0);
  std::string text = resourceOr(5147 + function) + "(";
  std::optional<int16_t> format;
  int16_t decimals = 0;
  const int16_t n = r != nullptr && r->arrays != nullptr && r->arrays->columnIds != nullptr
                        ? std::min(r->count, r->capacity)
                        : int16_t(0);
  for (int16_t i = 0; i < n; ++i) {
    const Column* part = cols.numbered(r->arrays->columnIds[i]);
    if (part == nullptr || part->role == Role::Total) continue;
    const SummaryFunctionRecord* s = _SUMMARYFUNCTIONOF(part->element);
    const int16_t code = codeOf(s);
    const Result result = summaryResult(part->descriptor, code);
    if (!format) {
      const int32_t functionResource = 5147 + function;
      format = functionResource == 5152 ? int16_t(5) : functionResource == 5153 ? int16_t(31) : result.format;
    }
    if (const std::optional<std::string> item = summaryFunctionItem(s, part->name, code)) text += " " + *item;
    decimals = std::max(decimals, result.decimals);
  }
  text += ") ";
  return composite(text, c.dummy, format.value_or(kPlainFormat), decimals);
}

// A variable listed again (or one the engine does not know): the first
// total function over its own summary, as a dummy column.
std::string repeatedColumnSummary(const Column& c) {
  const SummaryFunctionRecord* s = _SUMMARYFUNCTIONOF(c.element);
  const int16_t code = codeOf(s);
  std::string text = resourceOr(5147) + "(";
  if (const std::optional<std::string> keyword = functionKeyword(s, code)) {
    if (code >= 9) text += " ";
    text += *keyword + "(" + c.name + ")) ";
  }
  const Result result = summaryResult(c.descriptor, code);
  return composite(text, c.dummy, result.format, result.decimals);
}

std::optional<std::string> columnSummary(const Columns& cols, const Column& c) {
  switch (c.role) {
    case Role::Total: return totalColumnSummary(cols, c);
    case Role::Repeat:
    case Role::Unknown: return repeatedColumnSummary(c);
    case Role::Plain: break;
  }
  return plainColumnSummary(c);
}

std::optional<std::string> firstColumnSummary(const Columns& cols) {
  if (cols.all().empty()) return std::nullopt;  // no columns: no summary
  return columnSummary(cols, cols.all().front());
}

std::optional<std::string> otherColumnsSummary(const Columns& cols) {
  if (cols.all().size() < 2) return std::nullopt;
  std::string out;
  bool any = false;
  for (size_t i = 1; i < cols.all().size(); ++i) {
    const std::optional<std::string> piece = columnSummary(cols, cols.all()[i]);
    if (!piece) continue;
    if (any) out += " ";
    out += *piece;
    any = true;
  }
  if (!any) return std::nullopt;
  return out;
}

// ---- column options ---------------------------------------------------------------------------

std::string quotedTitleLines(std::string_view text) {
  std::string out;
  for (std::string_view line : report::textLines(text)) out += " " + _SMARTQUOTE(line) + " ";
  return out;
}

// The heading of a column without a title of its own: the label (or name)
// over the summary function's caption; a total column's caption.
std::string defaultColumnCaption(const Column& c) {
  if (c.descriptor == nullptr) return resourceOr(5138);
  std::string out = c.descriptor->label != nullptr && c.descriptor->label[0] != '\0' ? c.descriptor->label : c.name;
  out += "\r\n";
  const SummaryFunctionRecord* r = _SUMMARYFUNCTIONOF(c.element);
  // Code 12 (no function chosen) is captioned like a column without a record.
  if (r == nullptr || r->code < 0 || r->code >= 12) return out + resourceOr(5155);
  const std::string caption = resourceOr(5155 + r->code);
  if (r->code == 9 || r->code == 10) return out + report::format(caption, {view(r->firstArg)});
  if (r->code == 11) return out + report::format(caption, {view(r->secondArg), view(r->thirdArg)});
  return out + caption;
}

std::string alignment(int16_t a) { return a >= 0 && a <= 2 ? " " + resourceOr(5010 + a) + " " : std::string(); }
std::string offsetOption(const ColumnFormatRecord& r) {
  const std::string offset = plainNumber(view(r.offsetText));
  return report::format(resourceOr(5013), {std::string_view(offset)});
}

int16_t columnWidth(const Column& c) {
  return c.descriptor != nullptr ? _REPORTCOLUMNWIDTH(P, c.element, c.descriptor) : _TOTALCOLWIDTH(c.element);
}

std::string columnOptions(const Column& c, bool first) {
  std::string out;
  if (const ColumnFormatRecord* r = _COLUMNFORMATOF(c.element)) {
    out += quotedTitleLines(r->title && !r->title->empty() ? std::string_view(*r->title)
                                                            : std::string_view(defaultColumnCaption(c)));
    out += alignment(r->alignment);
    if (r->offsetGiven != 0) out += offsetOption(*r);
    else out += resourceOr(5014) + (first ? " " : "");
  } else {
    out += quotedTitleLines(defaultColumnCaption(c)) + " " + resourceOr(5012) + "  " + resourceOr(5173) + " ";
  }
  return out + "(" + std::to_string(columnWidth(c)) + ")";
}

// ---- breaks -------------------------------------------------------------------------------------

std::string colsBreakOptions(const VlElementHeader* h, const VarDescriptor* d, bool first) {
  std::string out;
  if (const ColumnFormatRecord* r = _COLUMNFORMATOF(h)) {
    out += " " + resourceOr(r->valuesOnly != 0 ? 5008 : 5009) + " ";
    if (r->title && !r->title->empty()) out += quotedTitleLines(*r->title);
    out += alignment(r->alignment);
    if (r->offsetGiven != 0) out += offsetOption(*r);
    else out += resourceOr(5014) + " ";
  } else {
    out += " " + resourceOr(5009) + "  " + resourceOr(5010) + " " + resourceOr(5173) + " ";
  }
  if (const ColsBreakOptionsRecord* o = _COLSBREAKOPTIONSOF(h)) {
    if (o->choice == 1) {
      out += " " + resourceOr(5022) + " ";
    } else if (o->choice == 2) {
      out += " " + resourceOr(5023) + " ";
    } else if (o->choice == 0 && o->firstNumberText) {
      const std::string number = plainNumber(*o->firstNumberText);
      out += report::format(resourceOr(5020), {std::string_view(number)});
    }
  } else {
    out += resourceOr(5082);
  }
  if (keptChecked(481)) {
    if (first) out += "(" + std::to_string(_BREAKCOLUMNWIDTH(P, 160)) + ")";
  } else {
    out += "(" + std::to_string(_BREAKVARWIDTH(P, h, d)) + ")";
  }
  return out;
}

std::string breakSkipText(const VlElementHeader* h) {
  const ColsBreakOptionsRecord* o = _COLSBREAKOPTIONSOF(h);
  const int32_t skip = o != nullptr && o->secondNumberText ? _SAFEATOL(o->secondNumberText->c_str()) : 0;
  return report::format(resourceOr(5021), {skip});
}

std::optional<std::string> breakTitleText(const VlElementHeader* h) {
  const ColsBreakOptionsRecord* o = _COLSBREAKOPTIONSOF(h);
  if (o == nullptr || o->totalFlag == 0) return std::nullopt;
  return _SMARTQUOTE(view(o->breakTitleText)) + " " + resourceOr(5176) + " ";
}

void appendPieces(std::string& out, std::initializer_list<const std::optional<std::string>*> pieces) {
  for (const std::optional<std::string>* p : pieces)
    if (*p) out += " " + **p;
}

char* piece(const std::string& text) { return _SYNTAXPIECE(text, "REPORT"); }

}  // namespace

extern "C" {

char* _GENREPORTCOLSFORMAT() {
  const report::BreakStatsScope breakStats(P, 160);
  const Columns cols;
  std::string out = " ";
  // FORMAT
  const std::string first = plainNumber(keptText(460));
  int32_t n = _SAFEATOL(keptText(461).c_str());
  if (n < 1) {
    int32_t w = -2;
    for (const Column& c : cols.all()) w += columnWidth(c) + 2;
    if (keptChecked(481)) {
      w += _BREAKCOLUMNWIDTH(P, 160) + 2;
    } else if (const SLIST breaks = keptList(160)) {
      for (SLIST_ELT e = SLIST_FIRST(breaks); e != 0; e = SLIST_NEXT(breaks, e)) {
        const VlElementHeader* h = report::headerOf(breaks, e);
        if (const VarDescriptor* d = descriptorOf(h)) w += _BREAKVARWIDTH(P, h, d) + 2;
      }
    }
    n = std::min<int32_t>(_SAFEATOL(first.c_str()) + w - 1, 255);
  }
  out += " \n " + resourceOr(5177) + "(" + first + "," + std::to_string(n) + ")";
  // TITLE and FOOTNOTE
  for (char* t : {_PSZGENERATETITLESORFOOTNOTES(P, 510, 516, 518, 520, 5069),
                  _PSZGENERATETITLESORFOOTNOTES(P, 550, 556, 558, 560, 5172)}) {
    if (t == nullptr) continue;
    out += t;
    QUORHEAP_8(t);
  }
  // VARIABLES
  if (!cols.all().empty()) {
    out += " \n " + resourceOr(5007);
    bool firstColumn = true;
    for (const Column& c : cols.all()) {
      const std::string head = c.dummy != 0 ? dummyName(c.dummy) : c.name;
      out += " \n " + head;
      if (firstColumn) {
        if (c.dummy != 0) out += " " + resourceOr(5015);
        out += " " + columnOptions(c, true);
      } else {
        out += " ";
        if (c.dummy != 0) out += resourceOr(5015) + " ";
        out += columnOptions(c, false) + " ";
      }
      firstColumn = false;
    }
  }
  return piece(out);
}

char* _GENREPORTCOLSBREAKS() {
  const report::BreakStatsScope breakStats(P, 160);
  const SLIST breaks = keptList(160);
  if (breaks == 0 || SLIST_COUNT(breaks) == 0) return nullptr;
  const Columns cols;
  // The column summaries are the same for every break.
  const std::optional<std::string> firstSummary = firstColumnSummary(cols);
  const std::optional<std::string> otherSummary = otherColumnsSummary(cols);
  const int32_t count = SLIST_COUNT(breaks);
  std::string out;
  int32_t k = 0;
  for (SLIST_ELT e = SLIST_FIRST(breaks); e != 0; e = SLIST_NEXT(breaks, e)) {
    ++k;
    const VlElementHeader* h = report::headerOf(breaks, e);
    const bool last = k == count;
    std::string text = " \n " + resourceOr(5018) + " " + report::variableName(h) +
                       colsBreakOptions(h, descriptorOf(h), k == 1);
    const ColsBreakOptionsRecord* o = _COLSBREAKOPTIONSOF(h);
    // Without columns there is nothing to summarise: no SUMMARY line.
    if ((last || (o != nullptr && o->totalFlag != 0)) && !cols.all().empty()) {
      text += " \n " + resourceOr(5019) + " ";
      out += text;
      const std::optional<std::string> skip = last ? " " + resourceOr(5174) + " " : breakSkipText(h);
      const std::optional<std::string> title = last ? std::nullopt : breakTitleText(h);
      appendPieces(out, {&firstSummary, &skip, &otherSummary, &title});
    } else {
      out += text;
    }
  }
  return piece(out);
}

char* _GENREPORTCOLSSUMMARY() {
  const SLIST breaks = keptList(160);
  if (!keptChecked(410) && breaks != 0 && SLIST_COUNT(breaks) > 0) return nullptr;
  const Columns cols;
  if (cols.all().empty()) return nullptr;  // no columns: nothing to summarise
  const report::BreakStatsScope breakStats(P, 160);
  std::string out = " \n " + resourceOr(5018) + " " + resourceOr(5081) + "  \n " + resourceOr(5019) + " ";
  const std::optional<std::string> firstSummary = firstColumnSummary(cols);
  const std::optional<std::string> otherSummary = otherColumnsSummary(cols);
  const ValueRecord* title = report::keptOf(P, 420);
  const std::string grand = (title != nullptr && title->enabled != 0 ? _SMARTQUOTE(title->text.s) : resourceOr(5080)) +
                            " " + resourceOr(5176) + " ";
  const std::optional<std::string> grandTitle = grand;
  appendPieces(out, {&firstSummary, &otherSummary, &grandTitle});
  return piece(out);
}

}  // extern "C"

namespace {
const bool kRegistered = (_REGISTERSPECIALSYNTAX(5, _GENREPORTCOLSFORMAT),
                          _REGISTERSPECIALSYNTAX(6, _GENREPORTCOLSBREAKS),
                          _REGISTERSPECIALSYNTAX(7, _GENREPORTCOLSSUMMARY), true);
}  // namespace
