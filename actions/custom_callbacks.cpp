// Custom callbacks: action 13 hands an op to the procedure's own code.  The
// hook module is offered every op first; then the procedure number chooses
// a procedure module, the callback of procedure 55, or the callback that a
// dialog with logic of its own registered for its procedure.
#include <array>

#include "action_support.h"
#include "engine/library_state.h"
#include "platform/quortrnb.h"
#include "platform/quorxvtw.h"
#include "quordlg/callbacks.h"
#include "quordlg/control_state.h"
#include "quordlg/interpreter.h"
#include "quordlg/modules.h"

using act::Ctl;
using act::lookUp;

namespace {

bool tablesProc(int32_t p) { return p == 4 || p == 23 || p == 172; }

// Procedures of the two further statistics modules (callback form).
bool profProc(int32_t p) { return p == 40 || p == 41; }
bool trendsProc(int32_t p) {
  switch (p) {
    case 68: case 69: case 71: case 72: case 73: case 102: return true;
    default: return false;
  }
}

bool advancedProc(int32_t p) {
  switch (p) {
    case 22: case 35: case 36: case 43: case 44: case 75: case 76: case 100: case 104: return true;
    default: return false;
  }
}

// Filled by the dialogs' own code, from their static initialisers; not part
// of the library state that a reset puts back.
std::array<CustomCallbackFn, kProcCount>& registry() {
  static std::array<CustomCallbackFn, kProcCount> callbacks{};
  return callbacks;
}

void refuse(int32_t p) { _PROCEDUREVECTOR[p].stop = 1; }

// The value of a check box or other control of procedure 55; false after
// alert 1068 when the procedure lacks it.
bool valueOf(int32_t p, int32_t id, int16_t& value) {
  Ctl c;
  if (!lookUp(p, id, c, true)) return false;
  value = c.cur()->value;
  return true;
}

void enableAll(int32_t p, std::initializer_list<int32_t> ids, bool on) {
  for (int32_t id : ids) {
    if (act::imageOf(p) == nullptr) return;
    if (on) _ENABLECTL(act::idWords(id), p);
    else _DISABLECTL(act::idWords(id), p);
  }
}

}  // namespace

extern "C" {

const char* _PSZSPLITVARS = nullptr;

int16_t _REGISTERCUSTOMCALLBACK(int32_t proc, CustomCallbackFn fn) {
  if (!procInTable(proc)) return 0;
  registry()[size_t(proc)] = fn;
  return 1;
}

CustomCallbackFn _CUSTOMCALLBACKOF(int32_t proc) {
  if (!procInTable(proc)) return nullptr;
  return registry()[size_t(proc)];
}

void _CUSTOMCALLBACK(const OpWords& w, int32_t proc) {
  if (QUORTRNB_2(w.w, proc, _GETCURRENTDIALOG(proc)) != 0) return;
  if (tablesProc(proc)) {
    _ICALLTABLESLIB(proc, w.pp(1), w.pp(3), w.pp(5), w.pp(7), w.pp(9), 1, nullptr);
    return;
  }
  if (profProc(proc)) {
    _ICALLPROFSTATSLIB(proc, w.pp(1), w.pp(3), w.pp(5), w.pp(7), w.pp(9));
    return;
  }
  if (trendsProc(proc)) {
    _ICALLTRENDSSTATSLIB(proc, w.pp(1), w.pp(3), w.pp(5), w.pp(7), w.pp(9));
    return;
  }
  if (advancedProc(proc)) {
    _ICALLADVSTATSLIB(proc, w.pp(1), w.pp(3), w.pp(5), w.pp(7), w.pp(9));
    return;
  }
  if (proc == 55) {
    _CBPROC55(w, proc, _GETCURRENTDIALOG(proc));
    return;
  }
  // a procedure number whose high word is set has no record, and no row
  if (const CustomCallbackFn fn = _CUSTOMCALLBACKOF(proc)) {
    fn(w, proc, _GETCURRENTDIALOG(proc));
    return;
  }
  XVT_BEEP();
}

void _CBPROC55(const OpWords& w, int32_t proc, int32_t) {
  int16_t value = 0;
  switch (w.pp(1)) {
    case 20:
      if (!valueOf(proc, 200, value)) return;
      enableAll(proc, {381}, value == 0);
      return;
    case 22:
      if (!valueOf(proc, 381, value)) return;
      enableAll(proc, {200, 151, 420}, value == 0);
      return;
    case 180: {
      Ctl c;
      if (!lookUp(proc, 151, c, true) || !c.active()) return;
      if (const WINDOW win = c.window()) ENABLE_WINDOW(win, 1);
      return;
    }
    default: {
      if (_PSZSPLITVARS == nullptr) return;
      Ctl list;
      if (!lookUp(proc, 140, list, true)) return;
      const SLIST l = list.list();
      if (l == 0 || SLIST_COUNT(l) != 1) return;
      if (QUORMGR_38(1099, 1, 0) == 1) refuse(proc);
      return;
    }
  }
}

}  // extern "C"
