// Custom callbacks: the procedure's own code that action 13 hands an op to.
// The dialogs with logic of their own register their callbacks here, by
// procedure, so that neither the dialog engine nor the actions depend on
// them.  Before any registered callback, the hook module is offered the op.
#pragma once
#include <cstdint>

#include "quordlg/actions.h"
#include "quordlg/records.h"

extern "C" {

// CustomCallbackFn, _REGISTERCUSTOMCALLBACK and _CUSTOMCALLBACK (action 13)
// are declared in quordlg/actions.h.  The procedures served by the modules
// and procedure 55 are dispatched before any registered callback.

// The callback registered for the procedure; null when none.
CustomCallbackFn _CUSTOMCALLBACKOF(int32_t proc);

// The callback of procedure 55.
void _CBPROC55(const OpWords& w, int32_t proc, int32_t currentDialog);

// The split-file variables (names separated by blanks), set by the package;
// null when there are none.
extern const char* _PSZSPLITVARS;

}  // extern "C"
