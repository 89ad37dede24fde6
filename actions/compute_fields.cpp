// Compute dialogs' helpers: the function list filled from the host's texts,
// the type buttons held back for a target the list already names, and the
// target's type shown and its type controls set from an existing variable.
#include <algorithm>
#include <string>
#include <vector>

#include "action_support.h"
#include "list_support.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_state.h"
#include "quordlg/text_actions.h"

namespace {

constexpr int32_t kFunctionRoom = 256;  // a function name: 255 characters

// The variable of the active file with that name; null when there is none.
const VarDescriptor* variableNamed(const std::string& name) {
  const int32_t index = name.empty() ? 0 : QUORIPC_19(1, name.c_str());
  return index > 0 ? QUORIPC_53(1, index) : nullptr;
}

void showResource(int32_t proc, int32_t id, int32_t resource) {
  _SETTEXT(OpWords::fromParams({id, resource, 0, 0, 0}), proc);
}

// The text of an edit as the user sees it: its window's while it has one,
// else its current value's.
std::string shownText(const act::Ctl& c) {
  const ValueRecord* r = c.cur();
  if (r == nullptr) return {};
  if (const WINDOW win = c.inUse() ? c.window() : 0) {
    std::vector<char> buffer(size_t(std::max<int16_t>(r->text.capacity, 1)), '\0');
    if (GET_TITLE(win, buffer.data(), int32_t(buffer.size())) != nullptr) return buffer.data();
  }
  return r->text.s;
}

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

void _SETVARTYPEFIELD(const OpWords& w, int32_t proc) {
  act::Ctl name, field, numeric;
  if (!act::lookUp(proc, w.pp(1), name, true) || !act::lookUp(proc, w.pp(3), field, true) ||
      !act::lookUp(proc, w.pp(5), numeric, true))
    return;
  // the window's text becomes the name edit's current value
  ValueRecord* r = name.cur();
  r->text.assign(shownText(name));
  const std::string text = r->text.s;
  if (text.empty()) return;
  bool isNumeric = false;
  if (const VarDescriptor* d = variableNamed(text)) isNumeric = d->type == 1;
  else isNumeric = numeric.cur()->value != 0;
  showResource(proc, field.id, isNumeric ? 3321 : 3322);
}

void _ENABLEXFORMTYPERADIOBUTTONS(const OpWords& w, int32_t proc) {
  act::Ctl name, numeric, string, width;
  const int32_t widthId = w.pp(7);
  if (!act::lookUp(proc, w.pp(1), name, true) || !act::lookUp(proc, w.pp(3), numeric, true) ||
      !act::lookUp(proc, w.pp(5), string, true))
    return;
  const bool hasWidth = widthId != 0 && act::lookUp(proc, widthId, width, true);
  if (widthId != 0 && !hasWidth) return;
  const std::string text = name.cur()->text.s;
  _ENABLECTL(act::idWords(numeric.id), proc);
  _ENABLECTL(act::idWords(string.id), proc);
  const VarDescriptor* d = variableNamed(text);
  if (d == nullptr) {
    // a new variable: its type is the user's choice, and a string takes a width
    if (hasWidth && string.alive() && string.cur()->value != 0) _ENABLECTL(act::idWords(widthId), proc);
    return;
  }
  const int32_t varWidth = d->width;
  if (d->type == 1) {
    _CHECKRADIO(act::idWords(numeric.id), proc);
    if (hasWidth) {
      _ENABLECTL(act::idWords(widthId), proc);
      showResource(proc, widthId, 3347);
      _DISABLECTL(act::idWords(widthId), proc);
      if (ValueRecord* r = width.cur()) r->text.assign(std::string());
    }
  } else {
    _CHECKRADIO(act::idWords(string.id), proc);
    if (hasWidth) {
      const std::string digits = std::to_string(varWidth);
      if (ValueRecord* r = width.cur()) {
        r->text.assign(digits);
        if (const WINDOW win = width.inUse() ? width.window() : 0) SET_TITLE(win, r->text.s.c_str());
      }
      _ENABLECTL(act::idWords(widthId), proc);
    }
  }
  // an existing variable keeps its type and width
  _DISABLECTL(act::idWords(numeric.id), proc);
  _DISABLECTL(act::idWords(string.id), proc);
  if (hasWidth) _DISABLECTL(act::idWords(widthId), proc);
}

}  // extern "C"
