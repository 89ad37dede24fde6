// The variables window (dialog 13006): every variable of the active file and
// the details of the one selected.
#include "quordlg/procdialogs.h"

#include "engine/library_state.h"
#include "platform/quormgr.h"

namespace {
WINDOW g_varsWindow = 0;
void resetVarsWindow() { g_varsWindow = 0; }
const bool kResetRegistered = (registerLibraryReset(&resetVarsWindow), true);
}  // namespace

extern "C" {

// Only the window's life is handled so far: it is remembered at creation,
// forgotten at destruction and closed by its close box or button 2.  Filling
// the lists and the other buttons do nothing yet.
long _CBVARSWIN(WINDOW win, EVENT* ev) {
  if (ev == nullptr) return 1;
  switch (ev->type) {
    case E_CREATE: g_varsWindow = win; return 1;
    case E_DESTROY: g_varsWindow = 0; return 0;
    case E_CLOSE: CLOSE_WINDOW(win); return 1;
    case E_CONTROL:
      if (ev->ctl.id == 2) CLOSE_WINDOW(win);
      return 1;
    default: return 1;
  }
}

void _CLOSEVARSWIN() {
  if (g_varsWindow == 0) return;
  QUORMGR_43(g_varsWindow, 2);
  QUORMGR_72(g_varsWindow);
}

WINDOW _GETVARSWINDOW() { return g_varsWindow; }

}  // extern "C"
