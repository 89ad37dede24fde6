// Bridges to the procedure modules the library loads at run time.
#pragma once
#include <cstdint>

extern "C" {

// The add-cases module: request 3 (add cases), 177 (add variables) or -1
// (close its dialogs).  0 called; 1 module file missing or not loadable;
// 2 request without an entry, or the entry missing.
int16_t _ICALLADDCASESLIB(int32_t request);
// The tables module: its callback (selector 1) or custom syntax (selector 2)
// for procedure proc, with the five parameters of the op.  0 called; 1 module
// file missing or not loadable; 2 no entry for that procedure and selector.
int16_t _ICALLTABLESLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int16_t selector);

}  // extern "C"
