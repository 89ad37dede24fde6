// Number texts: conversion of decimal texts to 32-bit values.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quordlg/engine.h"

extern "C" {

// Converts a decimal text to a 32-bit value. A text whose digits (the text
// without one leading '-') are longer than ten characters, or exactly ten
// characters that compare above "4294967295", is out of range and gives 1
// when it began with '-' and -1 otherwise. Anything else is converted like
// the C library's atol, which on the original 32-bit platform wrapped modulo
// 2^32: "4294967295" gives -1 and "3000000000" gives -1294967296. We convert
// with 64 bits and cast, so the wrap is the same on a platform whose long is
// 64 bits. The length test counts every character, leading zeros included;
// callers that must reject out-of-range numbers use _BPARSEINT32 instead.
int32_t _SAFEATOL(const char* text) {
    if (text == nullptr) return 0;
    const bool negative = text[0] == '-';
    const char* digits = negative ? text + 1 : text;
    const size_t len = std::strlen(digits);
    if (len > 10 || (len == 10 && std::strcmp(digits, "4294967295") > 0))
        return negative ? 1 : -1;
    // At most eleven characters here, so the 64-bit conversion cannot overflow.
    const long long wide = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(wide)));
}

// Strict companion of _SAFEATOL for range checks: leading blanks, one sign,
// then ASCII digits up to the end of the text or the first non-digit. Returns
// 1 and the value when the text holds at least one digit and the value fits
// in int32_t; 0 otherwise (no digit, or too large in either direction, with
// leading zeros not counted as significant).
int16_t _BPARSEINT32(const char* text, int32_t* value) {
    if (value != nullptr) *value = 0;
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    if (static_cast<unsigned char>(*p) < '0' || static_cast<unsigned char>(*p) > '9') return 0;
    int64_t acc = 0;
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; static_cast<unsigned char>(*p) >= '0' && static_cast<unsigned char>(*p) <= '9'; ++p) {
        acc = acc * 10 + (*p - '0');
        if (acc > limit) return 0;
    }
    if (value != nullptr) *value = static_cast<int32_t>(negative ? -acc : acc);
    return 1;
}

}  // extern "C"
