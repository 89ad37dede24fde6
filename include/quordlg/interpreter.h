// The op interpreter: runs the op list of one event of a control (or the
// procedure's default ops) through the bound action routines, after offering
// the event to the add-on statistics module and to the hook module.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

// Raises an event on a control: runs that control's op list for the event.
// The form actions and other modules use (control first).
void _EXECUTEOPCODES(int32_t controlId, int32_t proc, int32_t event);
// The same with the procedure first; event -1 runs the default ops.
void _RUNCTLEVENTOPS(int32_t proc, int32_t controlId, int32_t event);

// Procedures whose dialogs live in the add-on statistics module: 28, 29, 30,
// 38 and 181.  Every op event of theirs is handed to that module and 1 is
// answered, whatever the module does; 0 for every other procedure.
int16_t _ADVOPHOOK(int32_t proc, int32_t controlId, int32_t event);
// Move-up/move-down of a list of procedure 181 handed to the same module
// (direction 1 down, 0 up): 1 when handed on, 0 for any other procedure.
int16_t _ADVREORDERHOOK(int32_t proc, int32_t listId, int32_t direction);

// Bridge to the add-on statistics module (quordlg/modules.h): 0 called; 1
// module missing or not loadable; 2 no entry.
int16_t _ICALLADVSTATSLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);

}  // extern "C"

// Nested runs deeper than this are refused (a definition whose events raise
// each other in a cycle): the run sets the stop flag and runs nothing.
constexpr int kMaxOpRunDepth = 64;
