// The procedure items of the frame window's menu: enabling, graying and
// deleting them by command id, and tidying the menu after deletions.
#include "engine/library_state.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/engine.h"
#include "quordlg/modules.h"
#include "quordlg/procdialogs.h"

namespace {

constexpr int16_t kFirstProcCommand = 101;
constexpr int16_t kLastProcCommand = 350;
constexpr int16_t kVariablesWindowCommand = 10101;

// The frame window's menu: the menu of the MDI client's parent.
HMENU frameMenu() {
  const HWND client = GET_MDICLIENT_HWND();
  if (client == 0) return 0;
  const HWND frame = GetParent(client);
  return frame != 0 ? GetMenu(frame) : 0;
}

bool isSeparator(HMENU menu, int32_t pos) {
  return GetSubMenu(menu, pos) == 0 && GetMenuItemID(menu, pos) == 0;
}

// Walking from the last item to the first, a separator goes when it is the
// last item or the item below it is a separator.
void dropSeparators(HMENU menu) {
  for (int32_t pos = GetMenuItemCount(menu) - 1; pos >= 0; --pos) {
    if (!isSeparator(menu, pos)) continue;
    const int32_t count = GetMenuItemCount(menu);
    if (pos == count - 1 || isSeparator(menu, pos + 1)) DeleteMenu(menu, uint32_t(pos), MF_BYPOSITION);
  }
}

// Every pop-up item of the menu, from the last to the first: its own pop-ups
// are tidied first, then its separators; a pop-up left with no items goes.
void tidyPopups(HMENU menu) {
  for (int32_t pos = GetMenuItemCount(menu) - 1; pos >= 0; --pos) {
    const HMENU sub = GetSubMenu(menu, pos);
    if (sub == 0) continue;
    if (GetMenuItemCount(sub) > 0) {
      tidyPopups(sub);
      dropSeparators(sub);
    }
    if (GetMenuItemCount(sub) == 0) DeleteMenu(menu, uint32_t(pos), MF_BYPOSITION);
  }
}

bool keptByDataItem33(int16_t id) {
  return id == 188 || id == 191 || id == 269 || id == 275 || id == 283;
}

}  // namespace

extern "C" {

void _ENABLEPROCMENUITEM(int16_t commandId, int16_t enable) {
  const HMENU menu = frameMenu();
  if (menu == 0) return;
  EnableMenuItem(menu, uint32_t(uint16_t(commandId)), uint16_t(MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED)));
}

void _DELETEPROCMENUITEM(int16_t commandId) {
  const HMENU menu = frameMenu();
  if (menu == 0) return;
  DeleteMenu(menu, uint32_t(uint16_t(commandId)), MF_BYCOMMAND);
}

void _TIDYPROCMENUS() {
  const HMENU menu = frameMenu();
  if (menu == 0) return;
  tidyPopups(menu);
  DrawMenuBar(QUORMGR_DATA_70);
}

void _VDISABLEDLGMENUS(int16_t flag) {
  for (int16_t id = kFirstProcCommand; id <= kLastProcCommand; ++id) {
    if (flag == 0 && keptByDataItem33(id) && QUORMGR_DATA_33 == 0) continue;
    _ENABLEPROCMENUITEM(id, 0);
  }
  _ENABLEPROCMENUITEM(kVariablesWindowCommand, 0);

  for (int32_t p = 1; p < kProcCount; ++p) {
    ProcRecord& rec = _PROCEDUREVECTOR[p];
    if (!rec.loaded()) continue;
    if (flag == 0 && p != 174 && p != 30 && rec.state == -2) continue;
    // Each open dialog is closed and its values freed before the image goes,
    // so no window outlives its procedure.
    _CLOSEPROCDIALOGS(p);
    if (rec.state != 0) {
      _UNLOADPROCIMAGE(p);
      _CLEARPROCRECORD(p);
    }
  }

  _CLOSEVARSWIN();
  _ICALLADDCASESLIB(-1);
}

void _VENABLEDLGMENUS() {
  for (int16_t id = kFirstProcCommand; id <= kLastProcCommand; ++id) {
    if (id == 192 || id == 193 || id == 280 || id == 283) continue;
    _ENABLEPROCMENUITEM(id, 1);
  }
  _ENABLEPROCMENUITEM(kVariablesWindowCommand, 1);
}

}  // extern "C"
