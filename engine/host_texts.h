// A host string resource as the engine, the actions and the dialogs read it,
// written once: into a buffer of a given capacity (the text cut to
// capacity - 1), with alert 1078 and its number when the host lacks it, or
// quietly.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"

// The text; nullopt when the host lacks it, without an alert.
inline std::optional<std::string> hostTextIfAny(int32_t number, int32_t capacity) {
  std::vector<char> buffer(size_t(capacity) + 1, '\0');
  if (GET_RES_STR(number, buffer.data(), capacity) == nullptr) return std::nullopt;
  return std::string(buffer.data());
}

// The text; nullopt after alert 1078 when the host lacks it.
inline std::optional<std::string> hostText(int32_t number, int32_t capacity) {
  std::optional<std::string> text = hostTextIfAny(number, capacity);
  if (!text) QUORMGR_36(1078, 0, 0, number);
  return text;
}
