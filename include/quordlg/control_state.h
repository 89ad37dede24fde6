// Control-state actions: checks, radio groups, enabling with brackets, arrow
// direction, edit focus, drop-down selection, copying one control's data to
// another, dialog titles; and the enable-rule evaluator they lean on.
//
// Every action takes the op's ten words and the procedure.  Callers in the
// library pass zeros in the words an action does not read, e.g.
//   _ENABLECTL(OpWords::of({int16_t(id)}), proc);
// OpWords::of sets single words, so its high words are 0: a negative id (a
// bracket call) or an id above 32767 needs the whole int32, built with
// OpWords::fromParams({-id, 0, 0, 0, 0}).
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

void _SETBUTTONDIRECTION(const OpWords& w, int32_t proc);  // 28: p1p2 arrow button, p3p4 0 right / else left
void _CHECKCHECKBOX(const OpWords& w, int32_t proc);       // 36: p1p2 check box
void _CLEARCHECKBOX(const OpWords& w, int32_t proc);       // 37: p1p2 check box
void _CHECKRADIO(const OpWords& w, int32_t proc);          // 41: p1p2 radio button
void _SETFOCUSTOEDIT(const OpWords& w, int32_t proc);      // 50: p1p2 edit
void _ENABLECTL(const OpWords& w, int32_t proc);           // 67: p1p2 id (<0 closes a bracket), p3p4..p9p10 guards
void _DISABLECTL(const OpWords& w, int32_t proc);          // 68: p1p2 id (<0 opens a bracket), p3p4 all layers
void _SETDLGTITLE(const OpWords& w, int32_t proc);         // 115: p1p2 dialog, p3 string resource
void _COPYCTLDATA(const OpWords& w, int32_t proc);         // 119: p1p2/p3p4 source proc/id, p5p6/p7p8 target
void _SELECTDROPDOWNITEM(const OpWords& w, int32_t proc);  // 120: p1p2 drop-down, p3p4 index, p5p6 dialog
void _TRIGGERCTLBRACKET(const OpWords& w, int32_t proc);   // 154: nothing
void _DISABLEINSHUTDOWN(const OpWords& w, int32_t proc);   // 156: p1p2 control

// 1 when the control passes its own enable rule, 0 when it does not.  A
// control id the procedure lacks passes (nothing to hold the guard back).
int16_t _EVALENABLERULE(int32_t controlId, int32_t proc);

}  // extern "C"
