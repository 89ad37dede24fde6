// Fuzz target of the data-file variable reader: the input is the whole file.
// It is opened, every variable is taken until the reader stops, and the
// handle is closed; the reader must stay inside its buffers whatever the
// file's counts, lengths and offsets say, and end on a bad file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/testing/world.h"
#include "quordlg/datafile.h"

namespace {
const char* const kPath = "C:\\DATA\\FUZZ.SAV";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::reset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  plat::testing::writeFile(kPath, std::vector<uint8_t>(data, data + n));
  int16_t status = -1;
  SysInfoHandle* h = _SYSINFOPEN(kPath, &status);
  if ((h == nullptr) != (status != 0)) __builtin_trap();
  if (h == nullptr) return 0;
  SysVarInfo info;
  // Each call consumes at least one 32-byte record, so the file's length
  // bounds the listing; a reader that kept answering would trip this.
  const size_t bound = n / 32 + 2;
  size_t calls = 0;
  int16_t r;
  while ((r = _SYSINFGETVAR(h, &info)) == 0) {
    if (std::memchr(info.name, 0, sizeof info.name) == nullptr) __builtin_trap();
    if (std::memchr(info.label, 0, sizeof info.label) == nullptr) __builtin_trap();
    if (++calls > bound) __builtin_trap();
  }
  if (r != -1 && r != 3) __builtin_trap();
  if (_SYSINFCLOSE(&h) != 0 || h != nullptr) __builtin_trap();
  return 0;
}
