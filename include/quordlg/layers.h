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

#include "quordlg/records.h"

// The layer actions: stepping the live copy of a layered control, counting
// the title static up and down, qualifying the Next and Previous buttons and
// collapsing the layers in which every named control is empty.
void _NEXTLAYER(const OpWords& words, int32_t proc);
void _PREVIOUSLAYER(const OpWords& words, int32_t proc);
void _INCREMENTLAYERTITLE(const OpWords& words, int32_t proc);
void _DECREMENTLAYERTITLE(const OpWords& words, int32_t proc);
void _QUALIFYNEXT(const OpWords& words, int32_t proc);
void _QUALIFYPREVIOUS(const OpWords& words, int32_t proc);
void _COLLAPSELAYERS(const OpWords& words, int32_t proc);
void _INITLAYERTITLE(const OpWords& words, int32_t proc);

// Redisplays a layered control (p1p2) from its live copy.
void _SHOWLAYERCONTENTS(const OpWords& words, int32_t proc);
// Takes layer `index` out of the first `count` copies of a control: the
// current records of copies index..count-1 move one copy down and the removed
// one goes last.  The layer states stay, so the live copy shows the record
// that moved into it.  The count is held to the copies the control has.
void _REMOVELAYERVALUE(int16_t index, int16_t count, int32_t controlId, int32_t proc);
