// The user's acts on a dialog, built from the single toolkit events of the
// testing side: each act sends what a real user's act sends, in order.
#include "platform/testing/user.h"

#include <algorithm>

#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "platform/world_state.h"

namespace plat::user {

namespace {

namespace t = plat::testing;
using plat::detail::Window;
using plat::detail::w;

Window* live(WINDOW win) { return win != 0 ? w().win(win) : nullptr; }

// A control the user can reach: it exists, is enabled and shown, and so is
// its dialog (a disabled dialog takes no input).
Window* usable(WINDOW dialog, int32_t controlId) {
  if (live(dialog) == nullptr || IsWindowEnabled(dialog) == 0) return nullptr;
  const WINDOW c = GET_CTL_WINDOW(dialog, controlId);
  Window* x = live(c);
  if (x == nullptr || IsWindowEnabled(c) == 0 || IsWindowVisible(c) == 0) return nullptr;
  return x;
}

bool isEdit(const Window* x) { return x != nullptr && x->ctlClass == CtlClass::Edit; }

// Moves the keyboard focus to the control: an edit that had it reports the
// loss, an edit that gets it reports the gain.  Other controls report no
// focus change to the toolkit.
long moveFocus(WINDOW dialog, int32_t controlId) {
  const WINDOW target = GET_CTL_WINDOW(dialog, controlId);
  const HWND had = t::focus();
  if (had == target) return 1;
  long result = 1;
  if (Window* old = live(had); isEdit(old) && live(old->parent) != nullptr)
    result = t::focusControl(old->parent, old->ctlId, false);
  Window* x = live(target);
  if (x == nullptr || live(dialog) == nullptr) return result;
  if (isEdit(x)) return t::focusControl(dialog, controlId, true);
  SetFocus(target);
  return result;
}

// One keystroke into an edit: the selection is replaced by the text.
long keystroke(WINDOW dialog, int32_t controlId, const std::string& keys) {
  Window* x = live(GET_CTL_WINDOW(dialog, controlId));
  if (x == nullptr) return 0;
  const int32_t len = int32_t(x->text.size());
  const int32_t s = std::clamp(std::min(x->selStart, x->selEnd), 0, len);
  const int32_t e = std::clamp(std::max(x->selStart, x->selEnd), 0, len);
  std::string next = x->text;
  next.replace(size_t(s), size_t(e - s), keys);
  if (x->limit > 0 && int32_t(next.size()) > x->limit) {
    MessageBeep(0);  // the edit itself refuses a text past its limit
    return 1;
  }
  x->text = next;
  x->selStart = x->selEnd = s + int32_t(keys.size());
  EVENT ev;
  ev.type = E_CONTROL;
  ev.ctl.id = int16_t(controlId);
  ev.ctl.cls = CtlClass::Edit;
  return t::dispatch(dialog, ev);
}

}  // namespace

long focus(WINDOW dialog, int32_t controlId) {
  const Window* x = usable(dialog, controlId);
  if (x == nullptr) return 0;
  if (x->ctlClass == CtlClass::Static) return 1;  // a static text never has the focus
  return moveFocus(dialog, controlId);
}

long click(WINDOW dialog, int32_t controlId) {
  const Window* x = usable(dialog, controlId);
  if (x == nullptr) return 0;
  const CtlClass cls = x->ctlClass;
  // a static text takes neither the focus nor the click
  if (cls == CtlClass::Static) return 1;
  const long result = moveFocus(dialog, controlId);
  // a click into an edit, a list or a drop-down only moves the focus there:
  // their changes come from typing, clicking lines and choosing items
  if (cls == CtlClass::Edit || cls == CtlClass::ListBox || cls == CtlClass::ComboBox) return result;
  // the focus loss of an edit may have changed the dialog
  if (usable(dialog, controlId) == nullptr) return result;
  return t::click(dialog, controlId);
}

long type(WINDOW dialog, int32_t controlId, const std::string& text) {
  if (!isEdit(usable(dialog, controlId))) return 0;
  long result = moveFocus(dialog, controlId);
  Window* x = live(GET_CTL_WINDOW(dialog, controlId));
  if (x == nullptr) return result;
  // the whole text selected, so that typing replaces it
  x->selStart = 0;
  x->selEnd = int32_t(x->text.size());
  if (text.empty()) return x->text.empty() ? result : keystroke(dialog, controlId, "");
  for (char c : text) {
    if (live(GET_CTL_WINDOW(dialog, controlId)) == nullptr) break;
    result = keystroke(dialog, controlId, std::string(1, c));
  }
  return result;
}

long select(WINDOW dialog, int32_t controlId, const std::vector<int32_t>& lines) {
  if (usable(dialog, controlId) == nullptr) return 0;
  long result = moveFocus(dialog, controlId);
  if (usable(dialog, controlId) == nullptr) return result;
  if (lines.empty()) return t::selectLines(dialog, controlId, {});
  // the first click selects its line alone; each further click adds one line
  for (size_t i = 0; i < lines.size(); ++i) {
    if (usable(dialog, controlId) == nullptr) break;
    result = i == 0 ? t::selectLines(dialog, controlId, {lines[0]})
                    : t::addSelectedLine(dialog, controlId, lines[i]);
  }
  return result;
}

long dblclick(WINDOW dialog, int32_t controlId, int32_t line) {
  if (usable(dialog, controlId) == nullptr) return 0;
  long result = moveFocus(dialog, controlId);
  if (usable(dialog, controlId) == nullptr) return result;
  // the first click of the two selects the line
  if (t::listSelection(GET_CTL_WINDOW(dialog, controlId)) != std::vector<int32_t>{line}) {
    result = t::selectLines(dialog, controlId, {line});
    if (usable(dialog, controlId) == nullptr) return result;
  }
  return t::doubleClick(dialog, controlId, line);
}

long choose(WINDOW dialog, int32_t controlId, int32_t item) {
  if (usable(dialog, controlId) == nullptr) return 0;
  const long result = moveFocus(dialog, controlId);
  if (usable(dialog, controlId) == nullptr) return result;
  return t::chooseItem(dialog, controlId, item);
}

long closebox(WINDOW dialog) {
  if (live(dialog) == nullptr) return 0;
  return t::closeBox(dialog);
}

long activate(WINDOW dialog) {
  if (live(dialog) == nullptr) return 0;
  for (WINDOW front : t::zOrder()) {
    Window* x = live(front);
    if (x == nullptr || !x->isDialog) continue;
    if (front != dialog) {
      EVENT lost;
      lost.type = E_FOCUS;
      lost.focus.gained = false;
      t::dispatch(front, lost);
    }
    break;
  }
  if (live(dialog) == nullptr) return 0;
  return t::activate(dialog);
}

}  // namespace plat::user
