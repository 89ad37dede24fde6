// Control-state actions: check boxes, radio groups, enabling and disabling
// with brackets, arrow direction, edit focus, drop-down selection, copying a
// control's data and dialog titles.
//
// Raising an event runs other op lists before the action goes on, and those
// may change or even unload the procedure: after every raise the records are
// looked up again by index, and the action ends when the image went away.
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "action_support.h"
#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/interpreter.h"
#include "quordlg/value_copies.h"

namespace {

using act::Ctl;
using act::idWords;
using act::internalError;
using act::layerRun;
using act::lookUp;

// An id worked out from another (negated, or a drop-down member's offset) in
// 64 bits.  One that is no int32 names no control: alert 1068 with it, the
// procedure's stop flag set, and false.
bool representable(int32_t p, int64_t id, int32_t& out) {
  if (id >= INT32_MIN && id <= INT32_MAX) {
    out = int32_t(id);
    return true;
  }
  QUORMGR_36(1068, 0, 0, id);
  if (p >= 0 && p < kProcCount) _PROCEDUREVECTOR[p].stop = 1;
  return false;
}

// The window of the dialog whose vectors include index vi; 0 when closed.
WINDOW holdingDialogWindow(int32_t p, int32_t vi) {
  const ProcImage* img = imageOf(p);
  const DialogRecord* d = img != nullptr && vi >= 0 ? dialogOfVector(*img, size_t(vi)) : nullptr;
  return d != nullptr ? d->window : 0;
}

void enableWindowOf(const Ctl& c, int32_t id, int16_t on) {
  if (!c.inUse()) return;
  if (const WINDOW win = _GETCTLWINDOW(c.proc, id)) ENABLE_WINDOW(win, on);
}

void setCheck(const OpWords& w, int32_t p, int16_t on) {
  const int32_t id = w.pp(1);
  Ctl c;
  if (!lookUp(p, id, c, true)) return;
  if (c.inUse())
    if (const WINDOW win = _GETCTLWINDOW(p, id)) WIN_CHECK_BOX(win, on);
  c.cur()->value = on;
  _EXECUTEOPCODES(id, p, on ? 4 : 5);
}

// The members of a drop-down (ids id + 1 to id + member count) and, through
// member drop-downs, theirs: each id once per call, in the order a
// depth-first walk first meets them, so that chained drop-downs cost their
// number of controls and not a power of it.
class MemberWalk {
 public:
  explicit MemberWalk(int32_t top) { seen_.insert(top); }
  void membersOf(const Ctl& c, int32_t id) {
    if (!c.alive() || c.vec().kind != Kind::DropDown) return;
    for (int64_t j = c.vec().dropCount(); j >= 1; --j) {
      int32_t m = 0;
      if (representable(c.proc, int64_t(id) + j, m)) pending_.push_back(m);  // past the largest id: no control
    }
  }
  bool next(int32_t& id) {
    while (!pending_.empty()) {
      id = pending_.back();
      pending_.pop_back();
      if (seen_.insert(id).second) return true;
    }
    return false;
  }
 private:
  std::vector<int32_t> pending_;
  std::unordered_set<int32_t> seen_;
};

// Walks the members of drop-down c (control id) as above: visit(m, mc) looks
// member m up into mc and says whether its own members follow.  The walk
// ends when the procedure's image went away.
template <class Visit>
void walkMembers(const Ctl& c, int32_t id, Visit visit) {
  MemberWalk walk(id);
  walk.membersOf(c, id);
  int32_t m = 0;
  while (walk.next(m)) {
    if (!c.alive()) return;
    Ctl mc;
    if (visit(m, mc)) walk.membersOf(mc, m);
  }
}

// The enable step of one control: inside a bracket it records that an
// enable was asked for, otherwise it enables the control.
void enableAsked(const Ctl& c, int32_t id) {
  ValueRecord* v = c.cur();
  if (v == nullptr) return;
  if (v->bracket & 2) {
    v->bracket = 3;
  } else if (v->enabled == 0) {
    enableWindowOf(c, id, 1);
    v->enabled = 1;
  }
}

// The disable steps of one control, its members aside: false when it names
// no control or the image went away.
bool disableOne(const OpWords& w, int32_t p, int32_t id, bool opens, Ctl& c) {
  // the focus leaves the control first (a bracket's negative id has no window)
  if (!opens)
    if (const WINDOW win = _GETCTLWINDOW(p, id)) _FOCUSNEXTCONTROL(win);
  if (!lookUp(p, id, c, true)) return false;
  if (opens) {
    c.cur()->bracket = 2;
    return true;
  }
  if (w.pp(3) != 0) {
    // every layer copy whose working copy is in use
    ProcImage& img = *_PROCEDUREVECTOR[p].image;
    ProcRecord& rec = _PROCEDUREVECTOR[p];
    size_t first = 0, last = 0;
    layerRun(img, c.vi, first, last);
    for (size_t j = first; j < last; ++j) {
      if (img.vectors[j].workingInUse == 0 || !rec.working || j >= rec.working->rec.size()) continue;
      ValueRecord& r = rec.working->rec[j];
      if (r.enabled == 0) continue;
      if (const WINDOW win = _GETCTLWINDOW(p, id)) ENABLE_WINDOW(win, 0);
      r.enabled = 0;
    }
  }
  ValueRecord* v = c.cur();
  if (v != nullptr && v->enabled != 0) {
    enableWindowOf(c, id, 0);
    v->enabled = 0;
  }
  return c.alive();
}

}  // namespace

extern "C" {

void _CHECKCHECKBOX(const OpWords& w, int32_t p) { setCheck(w, p, 1); }
void _CLEARCHECKBOX(const OpWords& w, int32_t p) { setCheck(w, p, 0); }

void _CHECKRADIO(const OpWords& w, int32_t p) {
  const int32_t id = w.pp(1);
  Ctl c;
  if (!lookUp(p, id, c, true)) return;
  // the group's extent, in the 16-bit arithmetic of the ids
  const int16_t id16 = int16_t(id);
  const int16_t first = int16_t(id16 - c.vec().radioBefore());
  const int16_t last = int16_t(id16 + c.vec().radioAfter());
  if (c.cur()->enabled == 0) return;

  // the other members: id - 1 down to the first, then id + 1 up to the last
  std::vector<int32_t> members;
  for (int32_t m = int32_t(id16) - 1; m >= first; --m) members.push_back(m);
  for (int32_t m = int32_t(id16) + 1; m <= last; ++m) members.push_back(m);

  if (c.inUse()) {
    const WINDOW win = _GETCTLWINDOW(p, id);
    const WINDOW dlg = holdingDialogWindow(p, c.vi);
    if (win != 0 && dlg != 0) QUORMGR_41(dlg, id16, first, last);
    c.working()->value = 1;
    for (int32_t m : members) {
      Ctl mc;
      if (!lookUp(p, m, mc, false)) continue;
      ValueRecord* mw = mc.working();
      if (mw == nullptr || mw->value == 0) continue;
      // its event 5 runs while it still reads 1
      _EXECUTEOPCODES(m, p, 5);
      if (!mc.alive()) return;
      if ((mw = mc.working()) != nullptr) mw->value = 0;
    }
  } else {
    c.kept()->value = 1;
    int32_t found = 0;
    for (int32_t m : members) {
      Ctl mc;
      if (!lookUp(p, m, mc, false)) continue;
      ValueRecord* mk = mc.kept();
      if (mk == nullptr) continue;
      if (mk->value != 0) found = m;
      mk->value = 0;
    }
    if (found != 0) {
      _EXECUTEOPCODES(found, p, 5);
      if (!c.alive()) return;
    }
  }
  _EXECUTEOPCODES(id, p, 4);
}

void _SETBUTTONDIRECTION(const OpWords& w, int32_t p) {
  const int32_t id = w.pp(1);
  Ctl c;
  if (!lookUp(p, id, c, false)) return;
  const bool left = w.pp(3) != 0;
  if (c.inUse()) {
    c.working()->value = left ? 2 : 1;
    // the dialog that holds the button, which need not be the current one
    if (const WINDOW dlg = holdingDialogWindow(p, c.vi))
      _DLGSETARROWBUTTONDIRECTION(dlg, int16_t(id), left ? 0 : 1);
  } else {
    c.kept()->value = left ? 2 : 1;
  }
}

void _SETFOCUSTOEDIT(const OpWords& w, int32_t p) {
  const int32_t id = w.pp(1);
  int32_t pending = 0;  // the focused edit is kept as its negated id
  if (!representable(p, -int64_t(id), pending)) return;
  Ctl c;
  if (!lookUp(p, id, c, true)) return;
  if (c.vec().kind != Kind::Edit || !c.inUse() || c.working()->enabled == 0) return;
  if (const WINDOW win = _GETCTLWINDOW(p, id)) WIN_SELECT_ITEM_TEXT(win, 0, 32767);
  c.working()->value = 1;
  _PROCEDUREVECTOR[p].pendingEdit = pending;
}

void _ENABLECTL(const OpWords& w, int32_t p) {
  int32_t id = w.pp(1);
  const bool closes = id < 0;
  if (closes && !representable(p, -int64_t(id), id)) return;
  int16_t pass = 1;
  for (int n : {3, 5, 7, 9}) {
    const int32_t guard = w.pp(n);
    if (guard != 0 && pass == 1) pass = _EVALENABLERULE(guard, p);
  }
  Ctl c;
  if (!lookUp(p, id, c, true)) return;

  // The closing call decides from what the calls inside the bracket asked
  // for; it records no request of its own.
  if (pass == 1 && !closes) {
    enableAsked(c, id);
    if (c.vec().kind == Kind::DropDown) {
      // the members, without guards: each follows its own bracket byte
      walkMembers(c, id, [p](int32_t m, Ctl& mc) {
        if (!lookUp(p, m, mc, true)) return false;
        enableAsked(mc, m);
        return true;
      });
    }
  }
  if (closes) {
    ValueRecord* v = c.cur();
    if ((v->bracket & 1) == 0) {
      v->bracket = 0;
      _DISABLECTL(idWords(id), p);
      if (!c.alive()) return;
    } else if (v->enabled == 0) {
      enableWindowOf(c, id, 1);
      v->enabled = 1;
    }
    if ((v = c.cur()) != nullptr) v->bracket = 0;
  }
}

void _DISABLECTL(const OpWords& w, int32_t p) {
  int32_t id = w.pp(1);
  const bool opens = id < 0;
  if (opens && !representable(p, -int64_t(id), id)) return;
  Ctl c;
  if (!disableOne(w, p, id, opens, c)) return;
  if (c.vec().kind != Kind::DropDown) return;
  // members get positive ids: they are disabled at once, also when the
  // call opened a bracket on the drop-down; the other words pass on
  walkMembers(c, id, [&w, p](int32_t m, Ctl& mc) { return disableOne(w, p, m, false, mc); });
}

void _SETDLGTITLE(const OpWords& w, int32_t p) {
  char title[81] = {};
  if (GET_RES_STR(int32_t(w.p(3)), title, 80) == nullptr) {
    internalError("MSC015");
    return;
  }
  if (const WINDOW dlg = _GETDIALOGWINDOW(p, w.pp(1))) SET_TITLE(dlg, title);
}

void _COPYCTLDATA(const OpWords& w, int32_t) {
  const int32_t sp = w.pp(1), sid = w.pp(3), tp = w.pp(5), tid = w.pp(7);
  Ctl s, t;
  if (!lookUp(sp, sid, s, true)) return;
  if (!lookUp(tp, tid, t, true)) return;
  ControlVector& sv = s.vec();
  ControlVector& tv = t.vec();

  // The vector fields and the enabled flag.  A layer state is copied only
  // between unlayered controls: a layered copy's state is its layer number.
  {
    size_t f = 0, l = 0, f2 = 0, l2 = 0;
    layerRun(*_PROCEDUREVECTOR[sp].image, s.vi, f, l);
    layerRun(*_PROCEDUREVECTOR[tp].image, t.vi, f2, l2);
    if (l - f == 1 && l2 - f2 == 1) tv.layer = sv.layer;
  }
  tv.enableRule = sv.enableRule;
  tv.extra10 = sv.extra10;
  tv.extra11 = sv.extra11;
  ValueRecord* sr = s.cur();
  ValueRecord* tr = t.cur();
  tr->enabled = sr->enabled;
  if (sv.kind != tv.kind) {
    // records of different kinds hold different fields: nothing more fits
    internalError("MSC010");
    return;
  }

  // the target's window lies in the target's own procedure
  const bool show = t.inUse() && tr->enabled != 0;
  const WINDOW win = show ? _GETCTLWINDOW(tp, tid) : 0;
  switch (sv.kind) {
    case Kind::Push:
    case Kind::Check:
    case Kind::Radio:
      tr->value = sr->value;
      break;
    case Kind::Edit:
    case Kind::Static:
      if (sv.kind == Kind::Edit) tr->value = sr->value;
      if (tv.lengthWord < sv.lengthWord) {
        internalError(sv.kind == Kind::Edit ? "MSC011" : "MSC012");
        return;
      }
      tr->text.assign(sr->text.s);
      if (win != 0) SET_TITLE(win, tr->text.s.c_str());
      break;
    case Kind::SList:
    case Kind::VList: {
      const SLIST copy = sv.kind == Kind::SList ? _COPYSLIST(sr->list.get()) : _COPYVLSLIST(sr->list.get());
      if (copy == 0 && sr->list) {
        QUORMGR_31();  // the target keeps its own list and the counts that go with it
        return;
      }
      tr->value = sr->value;
      tr->selCount = sr->selCount;
      tr->selIndex = sr->selIndex;
      tr->list.reset(copy);
      if (win == 0) break;
      WIN_LIST_SUSPEND(win);
      WIN_LIST_CLEAR(win);
      if (sv.kind == Kind::SList) {
        if (tr->list && WIN_LIST_ADD_SLIST(win, -1, tr->list.get()) == 0) QUORMGR_38(5078, 0, 0);
      } else {
        _QUORFILLLBOX(int16_t(tid), tr->list.get(), tp);
      }
      WIN_LIST_RESUME(win);
      break;
    }
    case Kind::DropDown:
      internalError("MSC013");
      break;
  }
}

void _SELECTDROPDOWNITEM(const OpWords& w, int32_t p) {
  const int32_t id = w.pp(1);
  int32_t index = w.pp(3);
  Ctl c;
  if (!lookUp(p, id, c, false)) return;
  const int32_t members = c.vec().dropCount();
  if (!(index < members)) {
    internalError("MSC014");
    return;
  }
  const WINDOW dlg = c.inUse() ? _GETDIALOGWINDOW(p, w.pp(5)) : 0;
  if (dlg != 0 && index < 0) index = _DLG_DROPDOWN_GET_SEL_INDEX(dlg, int16_t(id));
  // no selection to go by: the item already chosen stays; none at all, no change
  if (index < 0) index = c.cur()->value;
  if (index < 0 || index >= members) return;
  if (dlg != 0) _DLG_DROPDOWN_SET_SEL(dlg, int16_t(id), int16_t(index));
  c.cur()->value = int16_t(index);
  int32_t member = 0;
  if (!representable(p, int64_t(id) + index + 1, member)) return;
  _CHECKRADIO(idWords(member), p);
}

void _TRIGGERCTLBRACKET(const OpWords&, int32_t) {}

void _DISABLEINSHUTDOWN(const OpWords& w, int32_t p) {
  if (QUORMGR_71() != 0) _DISABLECTL(idWords(w.pp(1)), p);
}

}  // extern "C"
