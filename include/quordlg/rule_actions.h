// Actions that connect controls and procedures: a control's rules run from
// another op list or a dialog button pressed, conditional notes and
// questions, dialog resizing, a list summed into a text, count and product
// limits, text replacement across layers, the data-editor request and a
// value checked against a variable's type.  Each takes the op's ten words
// and the procedure; a refusal sets the procedure's stop flag.
#pragma once
#include <cstdint>
#include <vector>

#include "quordlg/records.h"

extern "C" {

void _RESIZEDLG(const OpWords& w, int32_t proc);                  // 72
void _INFOALERT(const OpWords& w, int32_t proc);                  // 95
// _EXECBEHRULES (96) is declared in quordlg/events.h.
void _SUMLISTBOXINTOTEXT(const OpWords& w, int32_t proc);         // 97
void _REPLACESTRING(const OpWords& w, int32_t proc);              // 98
void _VALIDATEEDITFROMLISTCOUNT(const OpWords& w, int32_t proc);  // 100
void _SENDDEFILEINFO(const OpWords& w, int32_t proc);             // 148
void _CHECKNUMTABLESREQ(const OpWords& w, int32_t proc);          // 152
void _CHECKVALUEFORSELVARTYPE(const OpWords& w, int32_t proc);    // 159

}  // extern "C"

// The data-editor request block for a text: int16 length n, int16 0, byte 3,
// the text (at most 255 characters) and its NUL.
std::vector<uint8_t> dataEditorInfoBlock(const char* text);
