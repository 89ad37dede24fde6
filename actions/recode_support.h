// What the recode actions share: the separator and keyword texts read from
// the host's resources, a separator found character by character, a
// variable's name taken from an item, texts read from and written to edits,
// and the procedures and controls the recode actions treat specially.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host_texts.h"
#include "list_support.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/recode_actions.h"

namespace recode {

// Procedures with rules of their own.
constexpr int32_t kProcRecodeSame = 11;     // recode into the same variables
constexpr int32_t kProcAutomaticRecode = 14;
constexpr int32_t kProcRecodeNew = 103;     // recode into new variables
// Controls of procedure 103 that a type change of the value list touches.
constexpr int32_t kCopyButton = 208, kSysmisButton = 209, kConvertCheck = 258, kWidthCheck = 259;

// String resources of the item texts.
constexpr int32_t kSeparatorRes = 3324;
constexpr int32_t kSysmisRes = 3325, kMissingRes = 3326, kThruRes = 3327, kLowestRes = 3328, kHighestRes = 3329,
                  kElseRes = 3330, kCopyRes = 3332;
constexpr int32_t kPlaceholderRes = 3001;

// The recode value item routine of the control support reads the
// separator with the same capacity.
constexpr int32_t kSeparatorCapacity = kRecodeSeparatorCapacity;

// A resource text read into a buffer of that capacity (cut to capacity - 1
// characters); nullopt when the resource is missing.
inline std::optional<std::string> resourceText(int32_t number, int32_t capacity) {
  return hostTextIfAny(number, capacity);
}

// The same, with alert 1078 for a missing resource.
inline std::optional<std::string> needResource(int32_t number, int32_t capacity = 256) {
  return hostText(number, capacity);
}

// The separator resource (0 names the default 3324), alert 1078 with the
// number actually read when it is missing.
inline std::optional<std::string> loadSeparator(int32_t res) {
  return needResource(res != 0 ? res : kSeparatorRes, kSeparatorCapacity);
}

// Offset of the first occurrence of sep in text, stepping character by
// character (a double-byte character is never split); npos for none or an
// empty separator.
inline size_t findSeparator(std::string_view text, std::string_view sep) {
  if (sep.empty()) return std::string_view::npos;
  const std::string t(text);
  const char* base = t.c_str();
  for (const char* p = base; *p != 0;) {
    const size_t at = size_t(p - base);
    if (text.substr(at, sep.size()) == sep) return at;
    const char* next = QUORMGR_126(p);
    p = next > p ? next : p + 1;
  }
  return std::string_view::npos;
}

inline bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A variable's name at the start of an item: its text up to the first
// white-space character.
inline std::string leadingName(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && !isWhite(text[n])) ++n;
  return std::string(text.substr(0, n));
}

// Upper case of the ANSI letters (Latin-1 included), for names compared
// without regard to case.
inline std::string ansiUpper(std::string s) {
  for (char& ch : s) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) ch = char(u - 32);
  }
  return s;
}

using act::itemText;

// An edit's text: its window's while it has one, else its current value's.
inline std::string editText(const act::Ctl& c) {
  if (const WINDOW win = c.window()) {
    char buf[260] = {};
    if (GET_TITLE(win, buf, int32_t(sizeof buf)) != nullptr) return buf;
  }
  return act::textOf(c);
}

// The first decimal character turned into '.', or back.
inline void decimalToPoint(std::string& t) {
  const size_t i = t.find(_CDECIMAL);
  if (i != std::string::npos) t[i] = '.';
}
inline void pointToDecimal(std::string& t) {
  const size_t i = t.find('.');
  if (i != std::string::npos) t[i] = _CDECIMAL;
}

inline void stop(int32_t proc) {
  if (act::imageOf(proc) != nullptr) _PROCEDUREVECTOR[proc].stop = 1;
}

// A list's count word set to a number of items.
inline void setCount(const act::Ctl& c, int32_t n) {
  if (ValueRecord* r = c.cur()) r->value = int16_t(std::min<int32_t>(n, INT16_MAX));
}

// Items of a list: its window's lines while it has a window, else its
// string list's elements.
inline int32_t itemCount(const act::Ctl& c) {
  if (const WINDOW win = c.window()) return WIN_LIST_COUNT_ALL(win);
  const SLIST l = c.list();
  return l != 0 ? SLIST_COUNT(l) : 0;
}

// Replaces the text of an element, keeping its place and its data: the new
// element goes in after the old one, which is then unlinked without its
// data being freed.  The new element, or 0 when the list refused it (the
// old one then stays).
inline SLIST_ELT replaceText(SLIST list, SLIST_ELT e, const std::string& text) {
  if (list == 0 || e == 0) return 0;
  SLIST_DATA data = 0;
  SLIST_GET(list, e, &data);
  const SLIST_ELT added = SLIST_ADD(list, e, text.c_str(), data);
  if (added == 0) return 0;
  SLIST_REM(list, e);
  return added;
}

}  // namespace recode
