// Recode actions: the list of old-to-new value items built from radio
// buttons and edits and parsed back into them, and the pairs of input and
// output variables with the outputs' names and labels and the warnings
// about widths and types.  Each action takes the op's ten words and the
// procedure.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "quordlg/records.h"

// Every recode separator (string resource 3324 or the one an op names) is
// read with this capacity, so the separator written into an item is the one
// found there again.
constexpr int32_t kRecodeSeparatorCapacity = 21;

extern "C" {

void _MOVESELTORECODELIST(const OpWords& w, int32_t proc);              // 126
void _DELETERECODELABEL(const OpWords& w, int32_t proc);                // 127
void _ADDRECODEVALUETOLIST(const OpWords& w, int32_t proc);             // 128
void _KILLRECODEVALLISTSEL(const OpWords& w, int32_t proc);             // 129
void _SETRECODEVALUEFROMLIST(const OpWords& w, int32_t proc);           // 130
void _REPLACESELFROMRECODENAMELABEL(const OpWords& w, int32_t proc);    // 131
void _SETRECODENEWNAMELABEL(const OpWords& w, int32_t proc);            // 132
void _SETUPRECODEVALDLG(const OpWords& w, int32_t proc);                // 133
void _SETRECODELABEL(const OpWords& w, int32_t proc);                   // 135
void _CLEARRECODEVALUELIST(const OpWords& w, int32_t proc);             // 136
void _PRUNERECODEVALLIST(const OpWords& w, int32_t proc);               // 137
void _RECODESETEDITTYPE(const OpWords& w, int32_t proc);                // 142
void _SETLBOXTYPELABEL(const OpWords& w, int32_t proc);                 // 149
void _RECODELENGTHWARNING(const OpWords& w, int32_t proc);              // 150
void _RECODETYPEMISMATCHWARNING(const OpWords& w, int32_t proc);        // 155

}  // extern "C"

// The variable named by one part of a pair item: the text before the first
// separator (part 1, the input) or after it (part 2, the output), the whole
// text when it holds no separator.  Nothing when the active file has no such
// variable; else its name with its type (1 numeric, 2 short string, 3 long
// string) and width.
struct RecodePairVar {
  std::string name;
  int16_t type = 0;
  int16_t width = 0;
};
std::optional<RecodePairVar> _RECODEPAIRVARINFO(const std::string& item, int32_t separatorRes, int16_t part);
