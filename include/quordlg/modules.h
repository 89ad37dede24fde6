// Bridges to the procedure modules the library loads at run time.
#pragma once
#include <cstdint>

extern "C" {

// The add-cases module: request 3 (add cases), 177 (add variables) or -1
// (close its dialogs).  0 called; 1 module file missing or not loadable;
// 2 request without an entry, or the entry missing.
int16_t _ICALLADDCASESLIB(int32_t request);

}  // extern "C"
