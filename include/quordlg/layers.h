// Layered controls: the title static of a layered control reads "n word m",
// its live layer n of m layers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Splits a layer title from its first digit on: the digits as n, the text up
// to the next digit as the word (one blank around it dropped), the digits
// after it as m.  A missing number reads 0.  Numbers beyond int16 wrap as
// the 16-bit words they are kept in.
void _PARSELAYERTITLE(std::string_view fromFirstDigit, std::string* word, int16_t* n, int16_t* m);
