// The variable sets' table and rules shared by the sets file, the two set
// dialogs and the multiple-response dialogs.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace varsets {

constexpr int kMaxSets = 200;           // places in use at most
constexpr size_t kNameMax = 12;         // bytes of a set name
constexpr size_t kBuiltInMax = 13;      // bytes of a built-in set name
constexpr int32_t kDefineProc = 173, kUseProc = 174;
constexpr int32_t kSetListId = 110;     // the define dialog's set list
constexpr int32_t kInUseListId = 120;   // the use dialog's list of sets in use
// The alert of a sets file that could not be written (its path the argument).
constexpr int16_t kSetsFileWriteAlert = 3410;
// The alert of a set name the file cannot store (its name the argument).
constexpr int16_t kSetNameAlert = 3411;

// One place of the table: a name and its members; no members list (null)
// for an empty place.
struct SetEntry {
  std::string name;
  std::optional<std::vector<std::string>> members;
};

// The 200 places and the one that always stays empty.
using SetTable = std::array<SetEntry, kMaxSets + 1>;

struct SetsState {
  SetTable table;
  int16_t count = 0;
  int16_t loaded = 0;
  int16_t allVisible = 1;
  int32_t stamp = 0;
  std::string allName, newName;               // the built-in names
  std::vector<std::string> newVariables;      // in order of arrival, each once
  // The last read stopped short (a read error, more sets than the table
  // holds, no buffer): the file holds sets the table lacks, so the next
  // write keeps a copy of it first.
  bool readIncomplete = false;
};

SetsState& state();

// The name as the table keeps it: cut to 12 bytes at a character boundary.
std::string cutName(std::string_view name);
// A name the sets file can store: no "=" and no line break.
bool storableName(std::string_view name);
// Two set names alike but for the case of ASCII letters: the comparison
// must not change with the locale.
inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Parses the bytes of a sets file into the table (places from 0): the sets
// read; *cut is set when lines with "=" remained past the table's end.
int16_t parseSetsFile(std::string_view bytes, SetTable& table, bool* cut);
// The bytes the writer produces for places 0 to count - 1.
std::string formatSetsFile(const SetTable& table, int16_t count);

// The texts of control 120 of procedure 174: its current value when
// current, else its kept value; empty when the procedure is not loaded.
std::vector<std::string> inUseNames(bool current);

// Selects, in the list control's window, the line of each name among the
// list's items (every line is tried).
void selectNamedItems(int16_t listId, SLIST items, const std::vector<std::string>& names, int32_t proc);

}  // namespace varsets
