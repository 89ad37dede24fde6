// A host string resource as the engine and the actions read it, written
// once: into a buffer of a given capacity (the text cut to capacity - 1),
// alert 1078 with its number when the host lacks it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"

// The text; nullopt after alert 1078 when the host lacks it.
inline std::optional<std::string> hostText(int32_t number, int32_t capacity) {
  std::vector<char> buffer(size_t(capacity) + 1, '\0');
  if (GET_RES_STR(number, buffer.data(), capacity) == nullptr) {
    QUORMGR_36(1078, 0, 0, number);
    return std::nullopt;
  }
  return std::string(buffer.data());
}
