// Lists of structured items: pairs of variables, variables each with a range
// of values, and fixed-column data fields (name, record, first and last
// column, format).  The actions build such items, take them apart again for
// editing and derive a number from them.  Each takes the op's ten words and
// the procedure.
#pragma once
#include <cstdint>
#include <string>

#include "quordlg/records.h"

extern "C" {

void _COPYSELTOPAIREDSTATIC(const OpWords& w, int32_t proc);   // 15
void _PAIREDSTATICTOLIST(const OpWords& w, int32_t proc);      // 16
void _MOVESELTORANGELIST(const OpWords& w, int32_t proc);      // 17
void _COPYSELTORANGELIST(const OpWords& w, int32_t proc);      // 18
void _REPLACESELFROMRANGE(const OpWords& w, int32_t proc);     // 19
void _SETRANGEFROMSEL(const OpWords& w, int32_t proc);         // 20
void _SWAPPAIRINLIST(const OpWords& w, int32_t proc);          // 70
void _COMBINEFIELDS(const OpWords& w, int32_t proc);           // 121
void _SPLITFIELD(const OpWords& w, int32_t proc);              // 122
void _MAXREC_DLFX(const OpWords& w, int32_t proc);             // 123
void _RANGEDLGGOTORBEDIT(const OpWords& w, int32_t proc);      // 158

}  // extern "C"

// The text as exactly width characters: right-aligned, blanks in front.  A
// text longer than the width is kept whole.
std::string _RIGHTALIGNFIELD(const std::string& text, int32_t width);
