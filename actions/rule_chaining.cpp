// Rule chaining, alerts and the per-procedure custom callbacks.
#include "quordlg/events.h"

extern "C" {

// Action 96.  Not built yet: no rule runs and no button is pressed.
void _EXECBEHRULES(const OpWords& w, int32_t proc) {
  (void)w;
  (void)proc;
}

}  // extern "C"
