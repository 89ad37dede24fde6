// Bridges to the procedure modules loaded at run time.
#include "quordlg/modules.h"

extern "C" {

// Not built yet: no module is loaded, so the call fails as for a module that
// cannot be loaded.
int16_t _ICALLADDCASESLIB(int32_t request) {
  (void)request;
  return 1;
}

// Not built yet: the tables module is never loaded, so the call fails as for
// a module that cannot be loaded.  Weak, so that the module bridges proper
// replace it.
__attribute__((weak)) int16_t _ICALLTABLESLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                                              int32_t a5, int16_t selector) {
  (void)proc, (void)a1, (void)a2, (void)a3, (void)a4, (void)a5, (void)selector;
  return 1;
}

}  // extern "C"
