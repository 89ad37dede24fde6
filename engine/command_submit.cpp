// Submission of a fixed command text to the engine.
#include "platform/quoredit.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "quordlg/engine.h"

extern "C" {

// A text the engine link did not take shows the engine-busy note, and the
// output window is not brought forward for a command that never ran.
void _SUBMITCOMMANDTEXT(const char* text) {
  int32_t request = 0;
  if (QUORIPC_6(0, 0, text, &request) != 0) {
    QUORMGR_38(3381, 0, 0);
    return;
  }
  QUOREDIT_28(1);
}

}  // extern "C"
