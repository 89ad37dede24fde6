// Common file dialogs and the procedures whose dialog is one of them.
#include "quordlg/file_dialogs.h"

extern "C" {

// Not built yet: no file dialog runs, so no file is ever chosen.
int16_t _RUNFILEDIALOGPROC(int32_t proc) {
  (void)proc;
  return 0;
}

}  // extern "C"
