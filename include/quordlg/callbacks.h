// Custom callbacks: the procedure's own code that action 13 hands an op to.
// The dialogs with logic of their own register their callbacks here, by
// procedure, so that neither the dialog engine nor the actions depend on
// them.  Before any registered callback, the hook module is offered the op.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

// A callback gets the op's ten words, the procedure number and the id of the
// procedure's current dialog.  It answers only through the stop flag.
using CustomCallbackFn = void (*)(const OpWords& words, int32_t proc, int32_t currentDialog);

// Registers the callback of a procedure whose dispatch row names a dialog of
// its own (92, 93, 98 multiple-response sets; 169 preferences; 173, 174
// variable sets; 178, 179 REPORT); the previous one is replaced.  Null
// removes it.  1 registered; 0 for a procedure without such a row.
int16_t _REGISTERCUSTOMCALLBACK(int32_t proc, CustomCallbackFn fn);
// The callback registered for the procedure; null when none.
CustomCallbackFn _CUSTOMCALLBACKOF(int32_t proc);

// Action 13: the hook module first (a nonzero answer ends the action), then
// the procedure's own callback: the tables module for 4, 23 and 172, the
// add-on statistics module for 22, 35, 36, 43, 44, 75, 76, 100 and 104,
// _CBPROC55 for 55, the registered callback for the rows above; a beep for
// every other procedure.
void _CUSTOMCALLBACK(const OpWords& w, int32_t proc);
// The callback of procedure 55.
void _CBPROC55(const OpWords& w, int32_t proc, int32_t currentDialog);

// The split-file variables (names separated by blanks), set by the package;
// null when there are none.
extern const char* _PSZSPLITVARS;

}  // extern "C"
