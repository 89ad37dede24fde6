// Actions of the dialogs that compute or name a target variable: the
// function list and the templates and parentheses put into the expression,
// the target's type buttons, type field and automatic label, the check of a
// new name, the expression checked by the statistical engine, and the
// question before an existing variable is overwritten.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

void _FILLFUNCTIONLISTBOX(const OpWords& w, int32_t proc);        // 25
void _SETVARTYPERB(const OpWords& w, int32_t proc);               // 43
void _INSERTPARENSINEDIT(const OpWords& w, int32_t proc);         // 112
void _INSERTFUNCTIONINEDIT(const OpWords& w, int32_t proc);       // 113
void _SETVARTYPEFIELD(const OpWords& w, int32_t proc);            // 114
void _VALIDATECOMPUTEEXPRESSION(const OpWords& w, int32_t proc);  // 124
void _VERIFYCOMPUTEOVERWRITE(const OpWords& w, int32_t proc);     // 125
void _BUILDCOMPUTEAUTOLABEL(const OpWords& w, int32_t proc);      // 134
void _VALIDATEEDITVARNAME(const OpWords& w, int32_t proc);        // 139
void _ENABLEXFORMTYPERADIOBUTTONS(const OpWords& w, int32_t proc);  // 145

}  // extern "C"
