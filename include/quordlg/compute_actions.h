// Actions of the dialogs that compute or name a target variable: the
// expression checked by the statistical engine before OK goes on, and the
// question before an existing variable is overwritten.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {


void _VERIFYCOMPUTEOVERWRITE(const OpWords& w, int32_t proc);     // 125

}  // extern "C"
