// Layer titles of layered controls.
#include "quordlg/layers.h"

#include <algorithm>

#include "quordlg/engine.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits from i on, read as a number; i moves past it.
int16_t digitsAt(std::string_view t, size_t& i) {
  const size_t start = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  if (i == start) return 0;
  // At most eleven digits reach the reader; longer runs read like a number
  // too large for 32 bits.
  const std::string digits(t.substr(start, std::min<size_t>(i - start, 11)));
  return int16_t(_SAFEATOL(digits.c_str()));
}

}  // namespace

void _PARSELAYERTITLE(std::string_view t, std::string* word, int16_t* n, int16_t* m) {
  size_t i = 0;
  const int16_t first = digitsAt(t, i);
  if (i < t.size() && t[i] == ' ') ++i;
  const size_t wordStart = i;
  while (i < t.size() && !isDigit(t[i])) ++i;
  std::string_view w = t.substr(wordStart, i - wordStart);
  if (!w.empty() && w.back() == ' ') w.remove_suffix(1);
  const int16_t second = digitsAt(t, i);
  if (word != nullptr) word->assign(w);
  if (n != nullptr) *n = first;
  if (m != nullptr) *m = second;
}
