// The native window of a dialog item, as the edit routines find it.
#pragma once
#include "platform/quorxvtw.h"
#include "platform/win16.h"

namespace act {

// The item's native window in the dialog's native window; 0 when either is
// missing.
inline HWND dialogItemWindow(WINDOW dialog, int32_t id) {
  if (dialog == 0) return 0;
  const HWND native = HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW));
  if (native == 0) return 0;
  return GetDlgItem(native, id);
}

}  // namespace act
