// What the REPORT routines share: host texts by number, one safe formatter
// for the host's format strings, the variable behind a list element and its
// engine descriptor, and the controls of a procedure by id.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/quoripc.h"
#include "quordlg/control_support.h"
#include "quordlg/records.h"

namespace report {

// A string resource read with room for `room` characters (NUL included);
// nullopt when the host has none.
std::optional<std::string> resource(int32_t number, int32_t room = 256);
// The same, empty when missing.
std::string resourceOr(int32_t number, int32_t room = 256);

// One argument of a host format: a text or a number.
using FormatArg = std::variant<std::string_view, int32_t>;
// Fills a host format string: "%s" takes the next text argument, "%d" the
// next number, "%%" is one "%"; every other "%" sequence, and a directive
// whose argument is missing or of the other sort, is copied literally.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args);

// The dictionary name of a list element's variable; empty when the element
// names no entry of the dialog dictionary.
std::string variableName(const VlElementHeader* element);
// The engine's descriptor of the element's variable (index by name, then
// descriptor by index); null when the engine does not know it.
const VarDescriptor* descriptorOf(const VlElementHeader* element);
const VarDescriptor* descriptorByName(std::string_view name);
// Print width of a descriptor (the width of its print format).
inline int16_t printWidth(const VarDescriptor* d) { return d ? int16_t(d->fmtWidth) : 0; }
inline bool isNumeric(const VarDescriptor* d) { return d != nullptr && d->type == 1; }

// A typed number as it may stand in the command: the text itself when it
// is a plain number (one optional sign, digits, at most one decimal
// character, at least one digit), else the number _SAFEATOL reads from it.
std::string plainNumber(std::string_view text);
// The lines of a multi-line text: at CR LF, and at a lone CR or LF, which
// would break the command line inside a quoted text.
std::vector<std::string_view> textLines(std::string_view text);

// Vector index of a control of the procedure; -1 when unknown (no alert).
int32_t vectorOf(int32_t proc, int32_t controlId);
// The current value of a control; null when unknown (no alert).
ValueRecord* currentOf(int32_t proc, int32_t controlId);
// The kept value of the vector; null when out of range.
ValueRecord* keptAt(int32_t proc, int32_t vectorIndex);
// Kind of the vector (Kind::Push when out of range).
Kind kindAt(int32_t proc, int32_t vectorIndex);
// Number of consecutive vectors from vectorIndex with its control id.
int32_t layerCopies(int32_t proc, int32_t vectorIndex);
// The first vector of a layered control (-1 when the image has none with
// that id) and the number of its layer copies.
struct LayerCopies {
  int32_t first = -1, count = 0;
};
LayerCopies layerCopiesOf(int32_t proc, int32_t controlId);

// The kept value of a control by id (null when unknown), and its check,
// enabled state, text and list (false, empty or 0 without a kept value).
const ValueRecord* keptOf(int32_t proc, int32_t controlId);
bool keptChecked(int32_t proc, int32_t controlId);
bool keptEnabled(int32_t proc, int32_t controlId);
std::string keptText(int32_t proc, int32_t controlId);
SLIST keptList(int32_t proc, int32_t controlId);
// A record's text; empty when it has none.
inline std::string_view textOf(const std::optional<std::string>& t) {
  return t ? std::string_view(*t) : std::string_view();
}
// The element data of a string-list element.
VlElementHeader* headerOf(SLIST list, SLIST_ELT element);
// True for an id that fits the 16-bit words the ids travel in.
inline bool shortId(int32_t id) { return (id >> 16) == 0; }

// While one lives, _BREAKSUMMARYWIDTH of that procedure's break list reads
// the statistics set on the list's items from one walk made here, instead
// of walking the list for every data column.  Only for a stretch of code
// that changes no list or record (a generator's run).
class BreakStatsScope {
 public:
  BreakStatsScope(int32_t proc, int32_t breakListId);
  ~BreakStatsScope();
  BreakStatsScope(const BreakStatsScope&) = delete;
  BreakStatsScope& operator=(const BreakStatsScope&) = delete;

 private:
  struct Saved {
    bool active = false;
    int32_t proc = 0, list = 0;
    std::array<bool, 12> stats{};
  } saved_;
};

}  // namespace report
