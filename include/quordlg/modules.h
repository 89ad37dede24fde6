// Bridges to the procedure modules the library loads at run time: add cases
// and variables, advanced statistics, two further statistics families, and
// tables.  Each bridge loads its module at its first use and keeps it until
// _VCLEANUPDLGSUB; results: 0 called; 1 module file missing or not loadable;
// 2 procedure or request without an entry, or the entry missing.  The
// entry's own result is not passed on.
#pragma once
#include <cstdint>

extern "C" {

// The add-cases module: request 3 (add cases), 177 (add variables) or -1
// (close its dialogs; does nothing while the module is not loaded).
int16_t _ICALLADDCASESLIB(int32_t request);

// The advanced-statistics module: procedures 28, 29, 30, 38 and 181 in the
// dialog form (a1 the control id, a2 the event), 22, 35, 36, 43, 44, 75, 76,
// 100 and 104 in the callback form (a1 to a5 the callback op's parameters).
// Procedure -1 is a probe: 0, and no module is loaded.
int16_t _ICALLADVSTATSLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
// Procedures 40 and 41, callback form.
int16_t _ICALLPROFSTATSLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
// Procedures 68, 69, 71, 72, 73 and 102, callback form.
int16_t _ICALLTRENDSSTATSLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
// Procedures 4, 23 and 172.  Selector 1: the callback form.  Selector 2: the
// custom syntax of special generator a1; the module stores the address of
// its text in *result (a pointer does not fit the 32-bit words, so it has a
// slot of its own; null for the callback form).  The text stays the
// module's: a caller copies it before the next call.
int16_t _ICALLTABLESLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int16_t selector,
                        const char** result);

// Frees every module that was loaded and forgets failed loads.
void _VCLEANUPDLGSUB();

}  // extern "C"
