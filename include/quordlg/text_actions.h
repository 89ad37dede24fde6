// Text actions: texts moved between edits, statics and string lists.  Every
// text written into an edit or a static is cut to the control's capacity.
#pragma once
#include <cstdint>
#include <string>

#include "quordlg/records.h"

void _APPENDEDITTOLIST(const OpWords& w, int32_t proc);      // 10
void _APPENDSTRINGTOLIST(const OpWords& w, int32_t proc);    // 11
void _CLEARTEXT(const OpWords& w, int32_t proc);             // 46
void _COPYEDITTEXT(const OpWords& w, int32_t proc);          // 47
void _MOVEEDITTEXT(const OpWords& w, int32_t proc);          // 48
void _EDITTOSELECTION(const OpWords& w, int32_t proc);       // 49
void _SETVALUEFOREDIT(const OpWords& w, int32_t proc);       // 51
void _SETTEXT(const OpWords& w, int32_t proc);               // 66
void _CATEDIT(const OpWords& w, int32_t proc);               // 105
void _SETCONDITIONTEXT(const OpWords& w, int32_t proc);      // 106
void _TOKENEDIT(const OpWords& w, int32_t proc);             // 109
void _VARVALIDATION(const OpWords& w, int32_t proc);         // 110
void _SETVALIDATION(const OpWords& w, int32_t proc);         // 111
void _SETGLOBALTEXT(const OpWords& w, int32_t proc);         // 141
void _COMPOSELIMITEDTEXT(const OpWords& w, int32_t proc);    // 161

// A format text applied to up to two texts: each "%s" takes the next text
// (none left: empty), "%%" is one "%", and any other conversion is copied as
// it stands, so that a resource cannot make the formatting read what it was
// not given.
std::string _CHECKEDFORMAT(const std::string& format, const std::string& first, const std::string& second);
