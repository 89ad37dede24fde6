// Quoted strings of the command text.  A quote character (' or ") opens a
// string when none is open and the same character closes it; a doubled
// quote inside a string closes and reopens it, so the rule holds for it too.
#pragma once
#include <string_view>

inline bool isQuoteChar(char c) { return c == '\'' || c == '"'; }

// The quote left open after `text`, when `open` was open before it (0: none).
inline char quoteOpenAfter(char open, std::string_view text) {
  for (char c : text) {
    if (open == 0) {
      if (isQuoteChar(c)) open = c;
    } else if (c == open) {
      open = 0;
    }
  }
  return open;
}

// The quote that the command text built so far leaves open; 0 outside a
// generation.
char openQuoteOfCommandText();
