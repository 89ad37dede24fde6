// Submission of a fixed command text to the engine.
#include "platform/quoredit.h"
#include "platform/quoripc.h"
#include "quordlg/engine.h"

extern "C" {

void _SUBMITCOMMANDTEXT(const char* text) {
  int32_t request = 0;
  QUORIPC_6(0, 0, text, &request);
  QUOREDIT_28(1);
}

}  // extern "C"
