// Compute dialogs' helpers: the function list filled from the host's texts,
// and the type buttons held back for a target the list already names.
#include <algorithm>
#include <string>
#include <vector>

#include "action_support.h"
#include "list_support.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_state.h"

namespace {

constexpr int32_t kFunctionRoom = 256;  // a function name: 255 characters

}  // namespace

extern "C" {

void _FILLFUNCTIONLISTBOX(const OpWords& w, int32_t proc) {
  act::Ctl list;
  if (!act::lookUp(proc, w.pp(1), list, true) || !list.isList()) return;
  const int32_t first = w.pp(3);
  const int32_t count = std::max<int32_t>(0, w.p(7));
  ValueRecord* r = list.cur();
  const SLIST fresh = SLIST_NEW();
  if (fresh == 0) {
    QUORMGR_31();
    return;
  }
  r->list.reset(fresh);
  const WINDOW win = list.inUse() ? list.window() : 0;
  if (win != 0) WIN_LIST_CLEAR(win);
  std::vector<char> buffer(kFunctionRoom, '\0');
  for (int32_t i = 0; i < count; ++i) {
    buffer[0] = '\0';
    if (GET_RES_STR(first + i, buffer.data(), kFunctionRoom) == nullptr) {
      QUORMGR_36(1078, 0, 0, first + i);
      buffer[0] = '\0';
    }
    if (SLIST_ADD(fresh, 0, buffer.data(), 0) == 0) {
      QUORMGR_31();
      break;
    }
    if (win != 0 && WIN_LIST_ADD(win, -1, buffer.data()) == 0) QUORMGR_38(5078, 0, 0);
  }
  r->value = int16_t(SLIST_COUNT(fresh));
}

void _SETVARTYPERB(const OpWords& w, int32_t proc) {
  act::Ctl name, list;
  if (!act::lookUp(proc, w.pp(1), name, true) || !act::lookUp(proc, w.pp(3), list, true)) return;
  const std::string text = name.cur()->text.s;
  if (text.empty() || list.list() == 0 || _SLISTELTFROMSTRING(list.list(), text.c_str()) == 0) return;
  _DISABLECTL(act::idWords(w.pp(5)), proc);
  _DISABLECTL(act::idWords(w.pp(7)), proc);
}

}  // extern "C"
