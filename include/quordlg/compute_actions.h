// Actions of the dialogs that compute or name a target variable: the
// function list, the type buttons of a target already listed, and the
// question before an existing variable is overwritten.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

void _FILLFUNCTIONLISTBOX(const OpWords& w, int32_t proc);        // 25
void _SETVARTYPERB(const OpWords& w, int32_t proc);               // 43
void _VERIFYCOMPUTEOVERWRITE(const OpWords& w, int32_t proc);     // 125

}  // extern "C"
