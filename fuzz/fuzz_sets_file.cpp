// Fuzz target of the variable-sets file reader: the input is the whole file.
// It is read into the table through the library's own path, every set must
// respect the table's bounds, and writing the sets and reading them again
// must give the same sets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/quormgr.h"
#include "platform/testing/world.h"
#include "procdialogs/variable_sets.h"
#include "quordlg/procdialogs.h"

namespace {
const char* const kPath = "C:\\FUZZ.SET";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::reset();
  QUORMGR_DATA_65 = kPath;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  plat::testing::writeFile(kPath, std::vector<uint8_t>(data, data + n));
  _CLEARSETSINFO();
  const int16_t count = _READSETSFILE();
  const varsets::SetsState& s = varsets::state();
  if (count != s.count || count < 0 || count > varsets::kMaxSets || s.loaded != 1) __builtin_trap();
  for (int16_t i = 0; i < count; ++i) {
    const varsets::SetEntry& e = s.table[size_t(i)];
    if (e.name.size() > varsets::kNameMax || !e.members) __builtin_trap();
    if (e.name.find('=') != std::string::npos || e.name.find('\n') != std::string::npos) __builtin_trap();
    for (const std::string& m : *e.members)
      if (m.empty() || m.find(' ') != std::string::npos || m.find('\n') != std::string::npos) __builtin_trap();
  }
  if (s.table[size_t(varsets::kMaxSets)].members) __builtin_trap();
  // the written form reads back as the same sets
  const std::string written = varsets::formatSetsFile(s.table, count);
  static varsets::SetTable again;
  for (varsets::SetEntry& e : again) e = varsets::SetEntry();
  bool cut = false;
  if (varsets::parseSetsFile(written, again, &cut) != count || cut) __builtin_trap();
  for (int16_t i = 0; i < count; ++i)
    if (again[size_t(i)].name != s.table[size_t(i)].name || again[size_t(i)].members != s.table[size_t(i)].members)
      __builtin_trap();
  return 0;
}
