// The action table: number -> routine, and what each op word means.
#include "quordlg/actions.h"

namespace {
// Filled row by row as the action routines are built.
const ActionSlot kTable[kActionSlots] = {};
}  // namespace

ActionFn _ACTIONROUTINE(int32_t n) {
  if (n < 0 || n >= kActionSlots) return nullptr;
  return kTable[n].fn;
}

const ActionSlot* _ACTIONSLOT(int32_t n) {
  if (n < 0 || n >= kActionSlots) return nullptr;
  return &kTable[n];
}
