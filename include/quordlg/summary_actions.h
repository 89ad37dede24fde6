// Summary-function items of the aggregate and chart dialogs: the function,
// or the target name and label, written into the selected items of a list,
// an item read back into a sub-dialog's controls, and a marker text kept on
// an item with the radio button that chose it.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

void _SUMMARYFNTOSEL(const OpWords& w, int32_t proc);         // 24
void _FORMATLISTSELWITHRES(const OpWords& w, int32_t proc);   // 71
void _AGGREGATEFNTOSEL(const OpWords& w, int32_t proc);       // 138
void _AGGRPARSESELTOEDIT(const OpWords& w, int32_t proc);     // 140
void _GRAPHPARSESELINLIST(const OpWords& w, int32_t proc);    // 143

}  // extern "C"
