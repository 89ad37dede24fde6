// The expression of a compute dialog checked by the statistical engine
// before the dialog goes on: the dialog is locked while the check is
// pending, and the engine's answer, handed back by the host, presses the
// dialog's button or shows what is wrong with the expression.
#include <string>

#include "action_support.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_queries.h"

namespace {

void stop(int32_t proc) { _PROCEDUREVECTOR[proc].stop = 1; }

// The engine cannot take a request now: notice, and the dialog stays open.
bool engineReady(int32_t proc) {
  if (QUORIPC_25() != 0) return true;
  QUORMGR_38(3405, 0, 0);
  stop(proc);
  return false;
}

// A check request is one command: line ends of a multi-line expression
// become blanks, so that nothing after one can run as a command of its own.
void oneLine(char* text) {
  for (char* c = text; *c != 0; ++c)
    if (*c == '\r' || *c == '\n') *c = ' ';
}

}  // namespace

extern "C" {

void _VALIDATECOMPUTEEXPRESSION(const OpWords& w, int32_t proc) {
  const int32_t exprId = w.pp(1), radioBefore = w.pp(3), button = w.pp(5), targetId = w.pp(7);
  if (act::imageOf(proc) == nullptr) return;
  act::Ctl expr;
  char* block = nullptr;
  int32_t signedButton = button;
  if (radioBefore == 0) {
    if (!act::lookUp(proc, exprId, expr, true)) return;
    if (!expr.active()) {
      // nothing to check: the dialog goes on at once
      _POSTDLGCOMMAND(button, proc);
      return;
    }
    if (!engineReady(proc)) return;
    _BUILDCOMPUTECHECKTEXT(proc, expr.vi, -1, &block, 1);
  } else {
    if (!engineReady(proc)) return;
    act::Ctl checkOnly, target;
    if (!act::lookUp(proc, radioBefore + 1, checkOnly, true) || !act::lookUp(proc, exprId, expr, true) ||
        !act::lookUp(proc, targetId, target, true))
      return;
    const ValueRecord* r = checkOnly.cur();
    if (r->enabled != 0 && r->value != 0) signedButton = -button;
    _BUILDCOMPUTECHECKTEXT(proc, expr.vi, target.vi, &block, 0);
  }
  if (block == nullptr) {
    QUORMGR_31();
    stop(proc);
    return;
  }
  oneLine(block);
  if (_BLOCKPROCEDURE(proc, signedButton, exprId) == 0) {
    stop(proc);
    _DLGFREE(block);
    return;
  }
  const int16_t refused = QUORIPC_6(0, 0, block, &_LVALIDATEREQNUM);
  _DLGFREE(block);
  if (refused != 0) {
    // Nothing was sent: the lock goes without pressing the button, and the
    // dialog stays open.
    QUORMGR_36(3387, 0, 0);
    _RELEASEEXPRESSIONLOCK();
    return;
  }
  // The dialog waits, open, for the engine's answer.
  stop(proc);
}

}  // extern "C"
