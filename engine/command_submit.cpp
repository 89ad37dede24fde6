// Submission of a fixed command text to the engine.
#include "platform/quoredit.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "engine/library_state.h"
#include "quordlg/engine.h"

// A text the engine link did not take shows the engine-busy note, and the
// output window is not brought forward for a command that never ran.
bool submitFixedCommand(const char* text) {
  int32_t request = 0;
  if (QUORIPC_6(0, 0, text, &request) != 0) {
    QUORMGR_38(3381, 0, 0);
    return false;
  }
  QUOREDIT_28(1);
  return true;
}

extern "C" {

void _SUBMITCOMMANDTEXT(const char* text) { submitFixedCommand(text); }

}  // extern "C"
