// The small list actions and the buttons that follow a selection: clear a
// list, delete, select or clear its selection, append one list to another,
// take the selected item into an edit, disable controls by the selection's
// size or by what the lines hold; the arrow and push buttons enabled only
// while a transfer would succeed.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "list_support.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_state.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"

using act::Ctl;
using act::lookUp;
using namespace act;

extern "C" {

// Returns 0 at the first open dialog that has the control. A process without an image counts as
// absent too.
int16_t _ISCTLABSENTFROMDIALOGS(int32_t proc, int16_t id) {
  const ProcImage* img = act::imageOf(proc);
  if (img == nullptr) return 1;
  for (const DialogRecord& d : img->dialogs)
    if (d.window != 0 && d.window != -1 && GET_CTL_WINDOW(d.window, id) != 0) return 0;
  return 1;
}

// Lets the button go right only when the target is active, has room for at least one more line
// (maximum 0 sets no limit) and something is selected. Where the type masks differ, the whole
// selection must fit as well.
void _FILTERRIGHT(const OpWords& w, int32_t proc) {
  Ctl source, button, target;
  if (!lookUp(proc, w.pp(1), source, true) || !lookUp(proc, w.pp(3), button, true) ||
      !lookUp(proc, w.pp(5), target, true))
    return;
  const int16_t targetMask = act::typeMaskOf(target.vec());
  const int32_t maximum = act::itemMaximumOf(target.vec());
  const int32_t selected = WIN_LIST_COUNT_SEL(source.window());
  bool can = target.active() && (maximum == 0 || lineCount(target.window()) < maximum) && selected > 0;
  // With 3 lines selected and 2 that fit, 2 == 3 fails. The -1 returned for forbidden mixing never
  // equals a count either, so both cases switch the button off.
  if (can && act::typeMaskOf(source.vec()) != targetMask)
    can = _COUNTCOMPATIBLESEL(int16_t(source.id), source.list(), target.list(), targetMask, 0, proc) == selected;
  if (!button.alive()) return;
  if (button.inUse()) {
    if (button.working()->value != 1) pointButton(button, false);
    // The direction action works by id, so the button is checked again before its record is read.
    if (!button.alive()) return;
    if (can) {
      if (button.cur()->enabled == 0) setActive(button, true);
    } else {
      setActive(button, false);
    }
  } else {
    ValueRecord* k = button.kept();
    if (k == nullptr) return;
    // While the button is not in use only its kept record changes; value 1 is the direction the
    // branch above tests for.
    k->enabled = can ? 1 : 0;
    if (can) k->value = 1;
  }
}

// Counterpart of _FILTERRIGHT for the way back: only the selection decides, and the target is not
// asked.
void _FILTERLEFT(const OpWords& w, int32_t proc) {
  Ctl list, button;
  if (!lookUp(proc, w.pp(1), list, true) || !lookUp(proc, w.pp(3), button, true)) return;
  if (button.inUse()) {
    if (button.working()->value != 2) pointButton(button, true);
    if (!button.alive()) return;
    // Without a window there is no selection to count, so the enabled state stays as it was.
    if (const WINDOW win = list.window()) {
      if (WIN_LIST_COUNT_SEL(win) > 0) _ENABLECTL(act::idWords(button.id), proc);
      else _DISABLECTL(act::idWords(button.id), proc);
    }
  } else {
    button.cur()->enabled = 1;
    if (ValueRecord* k = button.kept()) k->value = 2;
  }
}

void _FILTERBUTTON(const OpWords& w, int32_t proc) {
  Ctl source, button, target;
  if (!lookUp(proc, w.pp(1), source, true) || !lookUp(proc, w.pp(3), button, true) ||
      !lookUp(proc, w.pp(5), target, true))
    return;
  const WINDOW sw = source.window();
  const int32_t compatible =
      _COUNTCOMPATIBLESEL(int16_t(source.id), source.list(), target.list(), act::typeMaskOf(target.vec()), 0, proc);
  if (sw == 0) return;
  const int32_t selected = WIN_LIST_COUNT_SEL(sw);
  // Equal counts mean that every selected line fits. With nothing selected, 0 == 0 leaves the
  // button unchanged rather than enabling it.
  if (compatible == selected) {
    if (selected != 0) setActive(button, true);
  } else {
    setActive(button, false);
  }
}

void _CLEARLIST(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true)) return;
  ValueRecord* r = c.cur();
  // Read before the list is replaced, so that op list 11 runs only when items were really dropped.
  const bool had = r->list && SLIST_COUNT(r->list.get()) > 0;
  r->list.reset(SLIST_NEW());
  if (const WINDOW win = c.window()) WIN_LIST_CLEAR(win);
  r->value = 0;
  r->selCount = 0;
  r->selIndex = 0;
  if (had) _EXECUTEOPCODES(c.id, proc, 11);
}

void _DELETEALLSEL(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true)) return;
  if (const WINDOW win = c.window()) {
    // Lines and elements are both collected before the first deletion, because each deletion
    // shifts the indexes behind it.
    const std::vector<int32_t> lines = selectedLines(win);
    const SLIST l = c.list();
    const std::vector<SLIST_ELT> elements = elementsAt(l, lines);
    {
      Suspended hold(win);
      for (size_t j = lines.size(); j-- > 0;) {
        if (j < elements.size()) _DELETESLISTELT(l, elements[j]);
        WIN_LIST_DELETE(win, lines[j]);
      }
    }
    ValueRecord* r = c.cur();
    // The count field has 16 bits, so 40000 remaining lines are stored as 32767.
    r->value = int16_t(std::min<int32_t>(WIN_LIST_COUNT_ALL(win), INT16_MAX));
    r->selCount = 0;
    r->selIndex = 0;
    if (r->value == 0) {
      _EXECUTEOPCODES(c.id, proc, 11);
      // If the list is gone after its op codes, the second list is left alone too.
      if (!c.alive()) return;
    }
  }
  if (w.pp(3) == 0) return;
  Ctl other;
  if (!lookUp(proc, w.pp(3), other, true)) return;
  const WINDOW ow = other.window();
  if (ow == 0 || WIN_LIST_COUNT_ALL(ow) == 0) return;
  WIN_LIST_SET_SEL(ow, 0, 1);
  if (ValueRecord* r = other.cur()) r->selCount = int16_t(std::min<int32_t>(WIN_LIST_COUNT_SEL(ow), INT16_MAX));
  _EXECUTEOPCODES(other.id, proc, 6);
}

void _SELECTLISTITEM(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true) || !c.inUse()) return;
  const WINDOW win = c.window();
  if (win == 0 || WIN_LIST_COUNT_ALL(win) == 0) return;
  // The count before the change picks the op list: from 0 to 1 selected runs 6, from 1 to 2 runs
  // 7. Selecting an already selected line also runs 7.
  const int32_t before = WIN_LIST_COUNT_SEL(win);
  WIN_LIST_SET_SEL(win, w.p(3), 1);
  const int32_t now = WIN_LIST_COUNT_SEL(win);
  c.working()->selCount = int16_t(std::min<int32_t>(now, INT16_MAX));
  if (now == 0) return;
  _EXECUTEOPCODES(c.id, proc, before == 0 ? 6 : 7);
}

void _CLEARSELECT(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true)) return;
  if (!c.isList()) {
    QUORMGR_36(3363, 0, 0, w.pp(1));
    return;
  }
  if (c.inUse()) {
    const WINDOW win = c.window();
    // Without a window the working record's count tells whether anything was selected.
    const bool had = win != 0 ? WIN_LIST_COUNT_SEL(win) > 0 : c.working()->selCount > 0;
    deselectAll(win);
    c.working()->selCount = 0;
    if (had) _EXECUTEOPCODES(c.id, proc, 8);
  } else if (ValueRecord* k = c.kept()) {
    k->selCount = 0;
  }
}

// The appended items are copies with their own element data: both lists
// stay owners of what they hold.
void _CATLIST(const OpWords& w, int32_t proc) {
  Ctl to, from;
  if (!lookUp(proc, w.pp(1), to, true) || !lookUp(proc, w.pp(3), from, true)) return;
  ValueRecord* r = to.cur();
  const SLIST source = from.list();
  if (source == 0 || SLIST_COUNT(source) == 0) return;
  // Copying everything first means that a failed copy leaves the target untouched.
  const SLIST copies = _COPYSLIST(source);
  if (copies == 0) {
    QUORMGR_31();
    return;
  }
  if (!r->list) r->list.reset(SLIST_NEW());
  const SLIST target = r->list.get();
  bool appended = true;
  for (SLIST_ELT e = SLIST_FIRST(copies); e != 0;) {
    // Fetched first, since SLIST_REM takes e out of the list being walked.
    const SLIST_ELT next = SLIST_NEXT(copies, e);
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(copies, e, &data);
    // An element leaves the copies only once the target holds its data, so the final delete frees
    // just the rest. After one failure nothing more is tried: if the third of 5 fails, 2 are
    // appended and 3 freed.
    if (appended && SLIST_ADD(target, 0, text, data) != 0) SLIST_REM(copies, e);
    else appended = false;
    e = next;
  }
  _DELETESLIST(copies, 1);  // what did not fit
  if (!appended) QUORMGR_31();
  const WINDOW win = to.window();
  // Must be read before redraw, while the window still shows the old lines.
  const bool wasEmpty = lineCount(win) == 0;
  r->value = int16_t(std::min<int32_t>(SLIST_COUNT(target), INT16_MAX));
  if (SLIST_COUNT(target) > 0 && wasEmpty) {
    _EXECUTEOPCODES(to.id, proc, 10);
    if (!to.alive()) return;
  }
  redraw(to);
}

void _SELTOEDIT(const OpWords& w, int32_t proc) {
  Ctl edit, list;
  if (!lookUp(proc, w.pp(1), edit, true) || !lookUp(proc, w.pp(3), list, true)) return;
  const WINDOW lw = list.window();
  if (lw == 0 || WIN_LIST_COUNT_ALL(lw) == 0) return;
  if (WIN_LIST_COUNT_SEL(lw) > 1) {
    QUORMGR_38(1120, 0, 0);
    return;
  }
  const int32_t index = WIN_LIST_GET_SEL_INDEX(lw);
  if (index < 0) return;
  const int16_t mode = w.p(5);
  const bool overridden = w.p(6) != 0;
  std::string text;
  if (mode == 3 && !overridden) {
    const int32_t res = w.pp(9) + index;
    char buf[4] = {};
    if (GET_RES_STR(res, buf, int32_t(sizeof buf)) == nullptr) {
      QUORMGR_36(1078, 0, 0, res);
      return;
    }
    text = buf;
  } else {
    const SLIST l = list.list();
    // The index comes from the window and may lie past the end of the string list.
    if (l == 0 || index >= SLIST_COUNT(l)) return;
    const char* t = SLIST_GET(l, SLIST_ELT_AT(l, index), nullptr);
    text = t != nullptr ? t : "";
  }
  // With no open dialog holding the edit, only its stored value is set, without the decimal sign
  // change.
  if (edit.inUse() && _ISCTLABSENTFROMDIALOGS(proc, int16_t(edit.id)) != 0) {
    edit.working()->text.assign(text);
    return;
  }
  // Only the first point is replaced by the current decimal sign.
  if (w.pp(7) != 0)
    if (const size_t at = text.find('.'); at != std::string::npos) text[at] = _CDECIMAL;
  const WINDOW ew = edit.window();
  // Mode 2 replaces just the selected part of the edit; the other cases set its whole title.
  if (mode == 2 && !overridden) {
    _REPLACE_EDIT_SELECT(_GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc)), int16_t(edit.id), text.c_str(), proc, 0);
  } else {
    if (ew != 0) SET_TITLE(ew, text.c_str());
    if (!((mode == 1 || mode == 3) && !overridden)) _SETFOCUSTOEDIT(act::idWords(edit.id), proc);
  }
  if (!edit.alive()) return;
  ValueRecord* r = edit.cur();
  if (edit.inUse() && ew != 0) {
    // Read back from the window, because after a partial replacement the edit holds more than
    // text. The buffer follows the record's capacity, with at least one byte.
    std::vector<char> buf(size_t(std::max<int16_t>(r->text.capacity, 1)), 0);
    GET_TITLE(ew, buf.data(), int32_t(buf.size()));
    r->text.assign(buf.data());
  } else {
    r->text.assign(text);
  }
}

void _CHECKSELECTIONNUMBER(const OpWords& w, int32_t proc) {
  Ctl list;
  if (!lookUp(proc, w.pp(1), list, true)) return;
  // All controls are looked up before any is changed, so a failed lookup disables none. Parameter
  // 5 is required; 7 and 9 may be 0.
  std::vector<Ctl> controls;
  for (int n : {5, 7, 9}) {
    const int32_t id = w.pp(n);
    if (id == 0 && n != 5) continue;
    Ctl c;
    if (!lookUp(proc, id, c, true)) return;
    controls.push_back(c);
  }
  // With a limit of 1, two selected lines disable the controls; one leaves them as they are, since
  // nothing here enables them again.
  if (WIN_LIST_COUNT_SEL(list.window()) <= w.p(3)) return;
  for (const Ctl& c : controls) setActive(c, false);
}

void _SCANLIST(const OpWords& w, int32_t proc) {
  Ctl list;
  if (!lookUp(proc, w.pp(1), list, true)) return;
  std::vector<Ctl> controls;
  for (int n : {5, 7, 9}) {
    const int32_t id = w.pp(n);
    if (id == 0 && n != 5) {
      // An empty entry keeps the place, so controls[2] still belongs to parameter 9.
      controls.push_back(Ctl{});
      continue;
    }
    Ctl c;
    if (!lookUp(proc, id, c, true)) return;
    controls.push_back(c);
  }
  char search[10] = {};
  if (GET_RES_STR(w.p(3), search, int32_t(sizeof search)) == nullptr) {
    QUORMGR_36(1078, 0, 0, w.p(3));
    return;
  }
  // Stays false without a window, which enables the first two controls just as a search without a
  // hit does.
  bool found = false;
  if (const WINDOW win = list.window()) {
    const SLIST all = WIN_LIST_GET_ALL(win);
    for (SLIST_ELT e = all != 0 ? SLIST_FIRST(all) : 0; e != 0 && !found; e = SLIST_NEXT(all, e)) {
      const char* t = SLIST_GET(all, e, nullptr);
      found = t != nullptr && QUORMGR_124(t, search) != nullptr;
    }
    // The list fetched from the window is disposed of here, after the last use of its texts.
    if (all != 0) SLIST_DISPOSE(all);
  }
  for (size_t j = 0; j < 2; ++j) {
    const Ctl& c = controls[j];
    if (c.vi < 0 || !c.alive()) continue;
    setActive(c, !found);
    // Only the first control gets 1, and only on a hit; the second gets 0 either way.
    c.vec().lengthWord = int16_t(found && j == 0 ? 1 : 0);
  }
  // The third control is neither enabled nor disabled; only its length word is cleared.
  if (controls[2].vi >= 0 && controls[2].alive()) controls[2].vec().lengthWord = 0;
}

}  // extern "C"
