// Bridges to the procedure modules loaded at run time.
#include "quordlg/modules.h"

extern "C" {

// Not built yet: no module is loaded, so the call fails as for a module that
// cannot be loaded.
int16_t _ICALLADDCASESLIB(int32_t request) {
  (void)request;
  return 1;
}

}  // extern "C"
