// The dictionary's rules step by step, as plain loops over a vector: the
// reference the library's faster build, deletion and filter are held to.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actions/dictionary_internal.h"

namespace model {

struct Entry {
  std::string name;
  int32_t position = 0, index = 0;
  int16_t type = 0, visible = 0;
};

struct Var {
  std::string name;
  int16_t type = 1;
};

// Alphabetical build: each variable in file order goes to the place the
// first/last checks and the binary search give; every entry from there up
// moves one slot higher.
inline std::vector<Entry> buildAlphabetical(const std::vector<Var>& vars) {
  std::vector<Entry> e;
  for (size_t i = 0; i < vars.size(); ++i) {
    const std::string& name = vars[i].name;
    int32_t p;
    const int32_t n = int32_t(e.size());
    if (n == 0 || dict::compareNames(e.front().name, name) > 0) {
      p = 1;
    } else if (dict::compareNames(e.back().name, name) < 0) {
      p = n + 1;
    } else {
      uint32_t low = 0, high = uint32_t(n - 1);
      while (high - low > 1) {
        const uint32_t mid = (low + high) / 2;
        if (dict::compareNames(e[mid].name, name) > 0) high = mid;
        else low = mid;
      }
      p = int32_t(high) + 1;
    }
    e.emplace_back();
    for (int32_t k = n; k > p - 1; --k) {
      e[size_t(k)] = e[size_t(k - 1)];
      ++e[size_t(k)].position;
    }
    e[size_t(p - 1)] = Entry{name, p, int32_t(i) + 1, vars[i].type, 1};
  }
  return e;
}

// Deletion: entries in entry order; each deleted entry first closes the gap
// it leaves, then becomes a tombstone.
inline void deleteRange(std::vector<Entry>& e, int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  for (Entry& x : e) {
    if (x.index > last) {
      x.index -= count;
    } else if (x.index >= first) {
      const int32_t pos = x.position;
      for (Entry& y : e)
        if (y.position >= 0 && y.position > pos) --y.position;
      x.position = -x.position;
      x.index = -x.index;
      x.type = 0;
      x.visible = 0;
    }
  }
}

// Filter: build-time entries in entry order, then each added entry inserted
// before the first element whose position is not smaller, replacing an equal
// one.  The entry numbers of the resulting list.
inline std::vector<int32_t> filter(const std::vector<Entry>& e, int32_t built, int16_t mask, bool all) {
  auto taken = [&](const Entry& x) {
    return x.position >= 0 && x.type != 0 && (all || x.visible > 0) && dict::typeInMask(x.type, mask);
  };
  std::vector<int32_t> out;
  for (int32_t k = 0; k < built; ++k)
    if (taken(e[size_t(k)])) out.push_back(k);
  for (int32_t k = built; k < int32_t(e.size()); ++k) {
    if (!taken(e[size_t(k)])) continue;
    const int32_t p = e[size_t(k)].position;
    size_t i = 0;
    while (i < out.size() && e[size_t(out[i])].position < p) ++i;
    if (i < out.size() && e[size_t(out[i])].position == p) out[i] = k;
    else out.insert(out.begin() + int64_t(i), k);
  }
  return out;
}

}  // namespace model
