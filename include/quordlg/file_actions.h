// File and directory actions, and the two listing flags the toolkit's file
// lister reads.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

// 1: directory listings come in brackets, headed by the parent item; 1: the
// drives follow them.  _LOADDIR sets both, _LOADFILES clears both.
extern int16_t _NPD_LIST_FILES_BRACKETS;
extern int16_t _NPD_LIST_FILES_DRIVES;

void _FILLDIR(const OpWords& w, int32_t proc);                   // 21
void _LOADDIR(const OpWords& w, int32_t proc);                   // 22
void _LOADFILES(const OpWords& w, int32_t proc);                 // 23
void _BROWSEFILETOTEXT(const OpWords& w, int32_t proc);          // 75
void _CHNGDIR(const OpWords& w, int32_t proc);                   // 118
void _QUERYSAVEACTIVEFILE(const OpWords& w, int32_t proc);       // 146
void _CHANGEEDITFILENAMEIFWILD(const OpWords& w, int32_t proc);  // 151
void _TEMPDIRECTORYTOEDIT(const OpWords& w, int32_t proc);       // 157
void _FITPATHTOCONTROL(const OpWords& w, int32_t proc);          // 160
void _CONFIRMOUTPUTFILE(const OpWords& w, int32_t proc);         // 162

}  // extern "C"
