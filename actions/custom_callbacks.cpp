// Action 13: the custom callback, which hands an op to code written for one
// procedure.  The procedure dialogs register their callbacks here by
// procedure number, so this side never names them.
#include "platform/quortrnb.h"
#include "platform/quorxvtw.h"
#include "quordlg/actions.h"
#include "quordlg/engine.h"

namespace {

// Filled by static initialisers of the registering files; never reset.
// Zero-initialised, so its use from another file's initialiser is safe.
CustomCallbackFn g_callbacks[kProcCount];

}  // namespace

extern "C" {

int16_t _REGISTERCUSTOMCALLBACK(int32_t proc, CustomCallbackFn callback) {
  if (proc < 0 || proc >= kProcCount) return 0;
  g_callbacks[proc] = callback;
  return 1;
}

// The hook module sees the op first; a nonzero answer ends the action.  The
// procedures served by the run-time loaded modules are not dispatched here
// yet; they and every procedure without a callback get a beep.
void _CUSTOMCALLBACK(const OpWords& w, int32_t proc) {
  const int32_t dialog = (proc >= 0 && proc < kProcCount) ? _GETCURRENTDIALOG(proc) : 0;
  if (QUORTRNB_2(w.w, proc, dialog) != 0) return;
  if (proc < 0 || proc >= kProcCount || g_callbacks[proc] == nullptr) {
    XVT_BEEP();
    return;
  }
  g_callbacks[proc](w, proc, dialog);
}

}  // extern "C"
