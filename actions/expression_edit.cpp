// The expression edit control: the registry of edits that show an insertion
// mark while they do not have the focus.
#include "quordlg/events.h"

extern "C" {

// Not built yet: no edit is ever registered, so there is none to remove.
int16_t _CLOSEEXPRESSIONEDITS(int32_t proc, int32_t dialogId) {
  (void)proc;
  (void)dialogId;
  return 0;
}

}  // extern "C"
