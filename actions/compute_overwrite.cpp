// The question before a compute dialog's target overwrites an existing
// variable: a string variable cannot take a numeric result, and an existing
// variable keeps its type (and its label, when the label edit repeats it).
#include <string>

#include "action_support.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_state.h"

namespace {

constexpr int16_t kNameRoom = 50;  // the name read from the edit's window: 49 characters

void refuse(int32_t proc, int32_t nameEdit) {
  _SETFOCUSTOEDIT(act::idWords(nameEdit), proc);
  _PROCEDUREVECTOR[proc].stop = 1;
}

// Answers of the question that let the overwrite go ahead.
bool isYes(int16_t answer) { return answer == 1 || answer == 6; }

}  // namespace

extern "C" {

void _VERIFYCOMPUTEOVERWRITE(const OpWords& w, int32_t proc) {
  if (act::imageOf(proc) == nullptr) return;
  const int32_t nameEdit = w.pp(1);
  const WINDOW win = _GETCTLWINDOW(proc, nameEdit);
  char name[kNameRoom] = {};
  if (win == 0 || GET_TITLE(win, name, kNameRoom) == nullptr) {
    QUORMGR_42(3341, 0, 0);
    _PROCEDUREVECTOR[proc].stop = 1;
    return;
  }
  const int32_t index = name[0] != 0 ? QUORIPC_19(1, name) : 0;
  const VarDescriptor* d = index > 0 ? QUORIPC_53(1, index) : nullptr;
  if (d == nullptr) return;  // a new variable
  if (d->type != 1 && w.pp(5) != 0) {
    QUORMGR_34(3350, 0, 0);
    refuse(proc, nameEdit);
    return;
  }
  if (!isYes(QUORMGR_34(3342, 1, 1))) {
    refuse(proc, nameEdit);
    return;
  }
  if (const int32_t labelEdit = w.pp(7)) {
    act::Ctl label;
    if (act::lookUp(proc, labelEdit, label, true) && d->label != nullptr && label.cur()->text.s == d->label)
      _DISABLECTL(act::idWords(labelEdit), proc);
  }
  if (const int32_t firstType = w.pp(9)) {
    _DISABLECTL(act::idWords(firstType), proc);
    _DISABLECTL(act::idWords(firstType + 1), proc);
  }
}

}  // extern "C"
