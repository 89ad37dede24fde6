// The input layout the file-reading targets share: a writer-made file
// changed by the input's bytes from i on.  With `cut`, two bytes first give
// the length it is cut to (scaled over the file); then patches of three
// bytes, a 16-bit position (scaled over the file) and the value put there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline void patchFile(std::vector<uint8_t>& file, const uint8_t* data, size_t n, size_t i, bool cut) {
  if (cut && i + 2 <= n) {
    const size_t keep = (size_t(data[i]) | size_t(data[i + 1]) << 8) % (file.size() + 1);
    file.resize(keep);
    i += 2;
  }
  for (; i + 3 <= n && !file.empty(); i += 3) {
    const size_t at = (size_t(data[i]) | size_t(data[i + 1]) << 8) % file.size();
    file[at] = data[i + 2];
  }
}
