// The event handler of every procedure dialog and sub-dialog: opening (load,
// fill, default and opening ops), keeping the dialog in step with the
// dialog dictionary when it regains the focus, the standard buttons (OK,
// Cancel, Paste, Reset, Help, the Continue buttons of sub-dialogs), the
// reorder and text-selection commands, and every other control event handed
// to the decoder.  It also owns the per-window app data, the busy marker and
// the rules around an edit whose text must be corrected first.
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <set>

#include "engine/library_state.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_support.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/syntax.h"
#include "quordlg/value_copies.h"

extern "C" {
int32_t g_dialogBusy = 0;

}

namespace {

constexpr int16_t kWindowKind = 7;         // kind number of procedure dialogs at the manager
constexpr uint16_t kAppDataSize = 270;     // the app data block's legacy size
constexpr int16_t kRefillSourceLists = 1;  // refresh flags
constexpr int16_t kNoFocusRefresh = 2;

// The app data of a procedure dialog window: which dialog record it shows,
// named by procedure and dialog index and checked against the image's
// generation, so that an unloaded or reloaded image is never reached through
// a stale record.
struct DialogAppData {
  uint8_t unused[6];
  uint8_t kind;            // 7, as registered with the manager
  int32_t proc;
  int32_t dialogIndex;
  uint64_t generation;
};
static_assert(sizeof(DialogAppData) <= kAppDataSize);

std::map<WINDOW, DialogAppData*> g_appData;
// Windows this library registered with the manager and has not unregistered.
std::set<WINDOW> g_registered;
// Windows whose focus gain is being handled: bringing one forward must not
// handle its focus again.
std::set<WINDOW> g_inFocus;

void resetDialogEvents() {
  g_dialogBusy = 0;
  g_appData.clear();  // the heap and its blocks went with the library
  g_registered.clear();
  g_inFocus.clear();
}
const bool kResetRegistered = (registerLibraryReset(&resetDialogEvents), true);

bool registerWindow(WINDOW win, int32_t dialogId) {
  if (QUORMGR_69(win, kWindowKind, int16_t(dialogId)) == 0) return false;
  g_registered.insert(win);
  return true;
}

// Ends the manager's registration of a window, once, and only of a window
// this library registered.
void unregisterWindow(WINDOW win) {
  if (g_registered.erase(win) != 0) QUORMGR_72(win);
}

DialogRecord* dialogOfWindow(int32_t p, WINDOW win) {
  if (!procInTable(p) || win == 0) return nullptr;
  ProcImage* img = _PROCEDUREVECTOR[p].image.get();
  if (img == nullptr) return nullptr;
  for (DialogRecord& d : img->dialogs)
    if (d.window == win) return &d;
  return nullptr;
}

// The window's dialog record: through its app data, else by its window.
DialogRecord* windowDialog(int32_t p, WINDOW win) {
  DialogRecord* d = _GETDIALOGRECORDOFWINDOW(win, nullptr);
  if (d != nullptr && dialogOfWindow(p, win) == d) return d;
  return dialogOfWindow(p, win);
}

bool isFirstDialog(int32_t p, const DialogRecord* d) {
  const ProcImage* img = _PROCEDUREVECTOR[p].image.get();
  return img != nullptr && d != nullptr && !img->dialogs.empty() && d == &img->dialogs.front();
}

int32_t firstDialogId(int32_t p) {
  const ProcImage* img = _PROCEDUREVECTOR[p].image.get();
  return img != nullptr && !img->dialogs.empty() ? img->dialogs.front().id : 0;
}

void forgetWindow(int32_t p, WINDOW win) {
  if (DialogRecord* d = dialogOfWindow(p, win)) d->window = 0;
}

bool hasControl(int32_t p, int32_t id) { return _LGETCTLINDEXINPROCVEC(p, id) >= 0; }

void runDefaultOps(int32_t p) { _RUNCTLEVENTOPS(p, 0, -1); }

void ruleSet(int32_t p, int16_t set) {
  _EXECBEHRULES(OpWords::of({set, 0, set, 0, 1, 0, 0, 0, 0, 0}), p);
}

// Asks the toolkit to lay the window out again.
void relayout(WINDOW win) {
  const RCT all{32767, 32767, 32767, 32767};
  MOVE_WINDOW(win, &all);
}

// Sets the busy marker for the procedure for as long as it lives; clears it
// on every way out when it is still that procedure's.
class BusyGuard {
 public:
  explicit BusyGuard(int32_t p) : p_(p) { g_dialogBusy = p; }
  ~BusyGuard() {
    if (g_dialogBusy == p_) g_dialogBusy = 0;
  }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  int32_t p_;
};

// Puts the procedure's stop flag back as it was when it goes out of scope.
class StopFlagSaver {
 public:
  explicit StopFlagSaver(int32_t p) : p_(p), saved_(_PROCEDUREVECTOR[p].stop) {}
  ~StopFlagSaver() { _PROCEDUREVECTOR[p_].stop = saved_; }
  StopFlagSaver(const StopFlagSaver&) = delete;
  StopFlagSaver& operator=(const StopFlagSaver&) = delete;

 private:
  int32_t p_;
  int16_t saved_;
};

struct Outcome {
  bool close = false;
  bool internalError = false;
};

// An edit whose text must be corrected before anything else: the alert, its
// text selected, and the edit counts as focused again.
void pendingEditAlert(int32_t p) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  BusyGuard busy(p);
  QUORMGR_36(1010, 0, 0);
  if (const WINDOW edit = _GETCTLWINDOW(p, rec.pendingEdit)) WIN_SELECT_ITEM_TEXT(edit, 0, 32767);
  rec.pendingEdit = -rec.pendingEdit;
}

bool inFocusReopenSet(int32_t p) {
  switch (p) {
    case 15: case 39: case 68: case 69: case 71: case 72: case 86: case 87: case 96: case 101: case 102:
    case 196:
      return true;
    default:
      return false;
  }
}

// ---- E_CREATE --------------------------------------------------------------------------

// An opening that cannot go on: the registration and the window's place in
// its dialog record are undone and, for a first opening, the procedure is
// unloaded again, so that the next opening starts afresh.
Outcome abandonOpening(int32_t p, WINDOW win, bool first) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const bool main = g_openingDialog == p + 100;
  unregisterWindow(win);
  _FREEDIALOGAPPDATA(win);
  forgetWindow(p, win);
  if (!main) _PROCIMAGEOP(p, 5);
  if (first && rec.loaded()) {
    const int16_t stop = rec.stop;
    _UNLOADPROCIMAGE(p);
    _CLEARPROCRECORD(p);
    rec.stop = stop;
  }
  rec.currentDialog = main || !rec.loaded() ? 0 : firstDialogId(p);
  return Outcome{true, false};
}

Outcome onCreate(int32_t p, WINDOW win) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const int32_t id = g_openingDialog;
  rec.stop = 0;
  rec.currentDialog = id;
  const bool main = id == p + 100;
  if (main) {
    if (!registerWindow(win, id)) return Outcome{true, true};
  } else {
    // a sub-dialog of a procedure that is not loaded has no values to show
    if (rec.state == 0 || !rec.loaded()) {
      rec.currentDialog = 0;
      return Outcome{true, true};
    }
    _PROCIMAGEOP(p, 1);
  }

  const bool first = rec.state == 0;
  int32_t index = -1;
  if (first) {
    if (!rec.loaded() && _LOADPROCIMAGE(p) == 0) {
      unregisterWindow(win);
      rec.currentDialog = 0;
      return Outcome{true, true};
    }
    rec.state = -1;
    if (_SETDIALOGWINDOW(p, id, win) == 0) {
      Outcome out = abandonOpening(p, win, true);
      out.internalError = true;
      return out;
    }
    _SETDIALOGAPPDATA(win, &rec.image->dialogs.front());
    index = _FINDDIALOGINDEX(p, id);
    _REFRESHDLGLISTS(p);
    if (_ALLOCWORKINGPOOL(p) == 0) {
      QUORMGR_31();
      return abandonOpening(p, win, true);
    }
    // a fill whose copies the heap refused reported it: as a failed pool
    if (_FILLDIALOGFROMVALUES(p, id, index) == 0 && index >= 0) return abandonOpening(p, win, true);
    if (rec.image && index >= 0) _BEGINDIALOGVALUES(p, &rec.image->dialogs[size_t(index)]);
    runDefaultOps(p);
    if (rec.state == -1) rec.state = -2;
  } else {
    if (_SETDIALOGWINDOW(p, id, win) == 0) {
      Outcome out = abandonOpening(p, win, false);
      out.internalError = true;
      return out;
    }
    if (rec.loaded()) {
      index = _FINDDIALOGINDEX(p, id);
      _REFRESHDLGLISTS(p);
      if (index == 0 && _ALLOCWORKINGPOOL(p) == 0) {
        QUORMGR_31();
        return abandonOpening(p, win, false);
      }
      if (_FILLDIALOGFROMVALUES(p, id, index) == 0 && index >= 0) {
        // the kept values stay as they were; the main dialog's pool goes
        if (index == 0) _FREEWORKINGPOOL(p);
        return abandonOpening(p, win, false);
      }
      if (rec.image && index >= 0) {
        _SETDIALOGAPPDATA(win, &rec.image->dialogs[size_t(index)]);
        _BEGINDIALOGVALUES(p, &rec.image->dialogs[size_t(index)]);
      }
    }
    if (index == 0) {
      if ((rec.refreshFlags & kNoFocusRefresh) == 0) _FOCUSFIRSTSOURCELIST(p);
      if (rec.valuesAccepted == 0) runDefaultOps(p);
    }
  }
  if (!rec.loaded()) return Outcome{};

  _EXECUTEOPCODES(9000 + id, p, 1);
  if (main && !first && rec.loaded()) _PROCIMAGEOP(p, 6);
  if (rec.stop != 0) {
    rec.stop = 0;
    ruleSet(p, 2);
    relayout(win);
  }
  if (rec.loaded() && !rec.image->dialogs.empty()) {
    const VectorSpan s = vectorsOf(*rec.image, rec.image->dialogs.front());
    for (size_t i = s.first; i < s.end; ++i) {
      if (rec.image->vectors[i].reorder != -1) {
        _ADDREORDERMENUITEMS(win);
        break;
      }
    }
  }
  return Outcome{};
}

// ---- E_FOCUS -------------------------------------------------------------------------

Outcome onFocus(int32_t p, WINDOW win, bool gained) {
  // a focus loss changes nothing: refilling or bringing the window forward
  // then would take the focus straight back
  if (!gained || g_inFocus.count(win) != 0) return Outcome{};
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if ((rec.refreshFlags & kNoFocusRefresh) != 0) return Outcome{};
  const DialogRecord* d = windowDialog(p, win);
  if (d == nullptr) return Outcome{};
  const int32_t dialogId = d->id;
  g_inFocus.insert(win);
  struct Leave {
    WINDOW w;
    ~Leave() { g_inFocus.erase(w); }
  } leave{win};

  if ((rec.refreshFlags & kRefillSourceLists) != 0) {
    _REFILLSOURCELISTS(p);
    rec.refreshFlags = int16_t(rec.refreshFlags & ~kRefillSourceLists);
  }
  if (inFocusReopenSet(p)) _EXECUTEOPCODES(9000 + dialogId, p, 1);
  // an older dictionary stamp: the working file changed since the lists were
  // filled.  Not while the first opening is still under way (-1).
  if (rec.loaded() && rec.state != 0 && rec.state != -1 && rec.state != -2 && rec.state < _DLGDICT.stamp) {
    const int32_t before = rec.state;
    _CLEARMEM(p);
    runDefaultOps(p);
    if (rec.stop != 0) {
      rec.stop = 0;
      relayout(win);
      ruleSet(p, 2);
      return Outcome{};
    }
    rec.valuesAccepted = 0;
    rec.seenAdded = 0;
    rec.seenDeleted = 0;
    rec.seenSetStamp = 0;
    // default ops that did not fill the lists leave the old stamp behind:
    // without this every later focus would Reset the dialog again
    if (rec.state == before) rec.state = -2;
  }
  _REFRESHDLGLISTS(p);
  SET_FRONT_WINDOW(win);
  if (p == 36) ruleSet(p, 85);
  return Outcome{};
}

// ---- E_CLOSE ------------------------------------------------------------------------------

Outcome onCloseBox(int32_t p, WINDOW win) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const DialogRecord* d = windowDialog(p, win);
  if (d == nullptr || d->id != rec.currentDialog) return Outcome{};
  int16_t button = 0;
  if (hasControl(p, 2)) button = 2;
  else if (hasControl(p, 1)) button = 1;
  if (button == 0) {
    QUORMGR_36(3346, 0, 0, "EVM001");
    return Outcome{};
  }
  int16_t first = 0;
  Outcome out;
  out.close = _CANCELDIALOG(win, &g_dialogBusy, &rec, p, &first, button) == 0;
  return out;
}

// ---- E_CONTROL ----------------------------------------------------------------------------

Outcome onOk(int32_t p, WINDOW win) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.loaded() || rec.currentDialog != p + 100) return Outcome{};
  if (QUORIPC_25() == 0 && hasCommandText(*rec.image)) {
    QUORMGR_38(3381, 0, 0);
    return Outcome{};
  }
  Outcome out;
  _EXECUTEOPCODES(1, p, 1);
  BusyGuard busy(p);
  bool pass = false;
  if (rec.stop == 0 && rec.loaded()) {
    DialogRecord* d = windowDialog(p, win);
    pass = d != nullptr && _CHECKREQUIREDEDITS(d, p) != 0 && _CHECKSELECTEDVARSBEFORERUN(p) != 0;
  }
  if (pass) {
    // from here on the dialog closes whatever the ops say
    _EXECUTEOPCODES(1, p, 2);
    _RUNLISTSELECTIONEVENTS(p);
    DialogRecord* d = windowDialog(p, win);
    if (d != nullptr) {
      if (!isFirstDialog(p, d)) QUORMGR_36(3346, 0, 0);
      _ENDDIALOGVALUES(d, 1);
      _PROCIMAGEOP(p, 3);
      _COMMITDIALOGVALUES(d);
      _GENERATEPROCSYNTAX(p, 0);
      _FREEWORKINGPOOL(p);
      rec.valuesAccepted = 1;
    }
    unregisterWindow(win);
    rec.currentDialog = 0;
    forgetWindow(p, win);
    // the run went ahead: a stop flag left by a second-phase op is no cancel
    rec.stop = 0;
    out.close = true;
  } else {
    rec.stop = 0;
  }
  rec.pendingEdit = 0;
  return out;
}

Outcome onContinue(int32_t p, WINDOW win, int16_t button) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.loaded()) return Outcome{};
  Outcome out;
  _EXECUTEOPCODES(button, p, 1);
  BusyGuard busy(p);
  bool pass = false;
  if (rec.stop == 0 && rec.loaded()) {
    DialogRecord* d = windowDialog(p, win);
    pass = d != nullptr && _CHECKREQUIREDEDITS(d, p) != 0;
  }
  if (pass) {
    _EXECUTEOPCODES(button, p, 2);
    _RUNLISTSELECTIONEVENTS(p);
    DialogRecord* d = windowDialog(p, win);
    const bool first = isFirstDialog(p, d);
    if (d != nullptr) {
      _ENDDIALOGVALUES(d, button);
      _PROCIMAGEOP(p, 5);
      _COMMITDIALOGVALUES(d);
    }
    if (first) {
      // the first dialog closing ends the opening as OK does: nothing of
      // its working values or snapshot may outlive it
      rec.valuesAccepted = 1;
      _PROCIMAGEOP(p, 3);
      _FREEWORKINGPOOL(p);
      rec.currentDialog = 0;
    } else {
      rec.currentDialog = firstDialogId(p);
    }
    forgetWindow(p, win);
    unregisterWindow(win);
    rec.stop = 0;
    out.close = true;
  } else {
    rec.stop = 0;
  }
  rec.pendingEdit = 0;
  return out;
}

void onReset(int32_t p) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  _EXECUTEOPCODES(8, p, 1);
  // Reset's own ops may refuse it, as any button's may: the dialog then
  // stays as it is
  if (rec.stop == 0 && rec.loaded()) {
    _CLEARMEM(p);
    runDefaultOps(p);
    rec.valuesAccepted = 0;
    _APPLYSETSVISIBILITYTOLISTS(p);
  }
  rec.stop = 0;
}

void onHelp(int32_t p, WINDOW win) {
  const DialogRecord* d = windowDialog(p, win);
  const int32_t dialogId = d != nullptr ? d->id : _PROCEDUREVECTOR[p].currentDialog;
  if (QUORIPC_36(100, "DbgHelp", 0) != 0) XVT_NOTE("Calling help from dialog callback with id # %d.", int(dialogId));
  QUORMGR_25(1, dialogId);
}

void onReorder(int32_t p, WINDOW win, int16_t command) {
  DialogRecord* d = windowDialog(p, win);
  if (d == nullptr) return;
  const int32_t list = _FINDSELECTEDLISTCTL(d);
  if (list < 0) return;
  const int16_t down = command == 902 ? 1 : 0;
  if (!(p == 181 && (list == 140 || list == 810) && _ADVREORDERHOOK(p, list, down) != 0))
    _MOVELISTSELECTION(list, p, down);
  if (DialogRecord* again = windowDialog(p, win)) _UPDATEREORDERMENUITEMS(win, p, again);
}

void onSelectCheckedText(int32_t p) {
  const int32_t edit = _EXPRESSIONCHECKEDIT(p);
  if (edit < 0) return;
  if (const WINDOW w = _GETCTLWINDOW(p, edit)) WIN_SELECT_ITEM_TEXT(w, 0, 32767);
}

Outcome onOtherControl(int32_t p, WINDOW win, EVENT* ev) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const int16_t id = ev->ctl.id;
  if (rec.pendingEdit < 0 && -rec.pendingEdit != id) {
    // finish the edit that has the focus first; a refusal of its focus-out
    // does not leave the stop flag set for the control clicked
    const int32_t editId = -rec.pendingEdit;
    DialogRecord* editDialog = nullptr;
    const int32_t holder = _FINDCTLDIALOG(p, editId);
    if (holder >= 0 && rec.loaded()) {
      const int32_t i = _FINDDIALOGINDEX(p, holder);
      if (i >= 0) editDialog = &rec.image->dialogs[size_t(i)];
    }
    if (editDialog == nullptr) editDialog = windowDialog(p, win);
    if (editDialog != nullptr && editId <= INT16_MAX) {
      StopFlagSaver keep(p);
      _DECODECTLEVENT(int16_t(-editId), editDialog->window != 0 ? editDialog->window : win, ev, editDialog, p);
    }
    // an edit that no dialog shows cannot be finished: it has no focus to lose
    if (rec.pendingEdit == -editId && editDialog == nullptr) rec.pendingEdit = 0;
  }
  if (rec.pendingEdit > 0) {
    pendingEditAlert(p);
    return Outcome{};
  }
  {
    StopFlagSaver keep(p);
    if (DialogRecord* d = windowDialog(p, win)) _DECODECTLEVENT(id, win, ev, d, p);
  }
  if (DialogRecord* d = windowDialog(p, win); d != nullptr && d->window != 0)
    _UPDATEREORDERMENUITEMS(win, p, d);
  return Outcome{};
}

Outcome onControl(int32_t p, WINDOW win, EVENT* ev) {
  const int16_t id = ev->ctl.id;
  switch (id) {
    case 1: return onOk(p, win);
    case 2: {
      int16_t first = 0;
      Outcome out;
      out.close = _CANCELDIALOG(win, &g_dialogBusy, &_PROCEDUREVECTOR[p], p, &first, 2) == 0;
      return out;
    }
    case 6:
      QUORMGR_38(6607, 0, 0);
      return Outcome{};
    case 8:
      onReset(p);
      return Outcome{};
    case 900:
    case 5400:
      onHelp(p, win);
      return Outcome{};
    case 901:
    case 902:
      onReorder(p, win, id);
      return Outcome{};
    case 903:
      onSelectCheckedText(p);
      return Outcome{};
    default:
      if (id >= 20 && id <= 39) return onContinue(p, win, id);
      return onOtherControl(p, win, ev);
  }
}

// End of every handled event: a dialog that is to close loses its
// registration, its app data and its place in its record, then its window.
void finishEvent(int32_t p, WINDOW win, const Outcome& out) {
  if (out.internalError) QUORMGR_36(3346, 0, 0);
  if (!out.close) return;
  unregisterWindow(win);
  _FREEDIALOGAPPDATA(win);
  forgetWindow(p, win);
  CLOSE_WINDOW(win);
}

// A window going away: whatever still refers to it is dropped.  Its
// registration was ended by whoever closed it.
void onDestroy(WINDOW win) {
  _FREEDIALOGAPPDATA(win);
  g_registered.erase(win);
  for (int32_t p = 0; p < kProcCount; ++p) forgetWindow(p, win);
}

}  // namespace

extern "C" {

long _EVENTMAPPER_CB(WINDOW win, EVENT* ev) {
  if (ev != nullptr && ev->type == E_DESTROY) {
    onDestroy(win);
    return 1;
  }
  if (g_initialised == 0) {
    QUORMGR_36(3362, 0, 0);
    return 0;
  }
  if (ev == nullptr) return 1;
  const int32_t p = ev->type == E_CREATE ? g_openingProc : _FINDPROCOFWINDOW(win);
  if (!procInTable(p)) return 1;
  if (g_dialogBusy != 0) return 1;

  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (rec.pendingEdit > 0) {
    const bool control = ev->type == E_CONTROL;
    const int16_t id = ev->ctl.id;
    if (ev->type == E_CLOSE || (control && (id == 2 || id == 8))) {
      rec.pendingEdit = 0;
    } else if (control && id != 900 && id != rec.pendingEdit) {
      pendingEditAlert(p);
      return 1;
    }
  }

  Outcome out;
  switch (ev->type) {
    case E_CREATE: out = onCreate(p, win); break;
    case E_FOCUS: out = onFocus(p, win, ev->focus.gained); break;
    case E_CLOSE: out = onCloseBox(p, win); break;
    case E_CONTROL: out = onControl(p, win, ev); break;
    default: break;
  }
  finishEvent(p, win, out);
  return 1;
}

int16_t _CANCELDIALOG(WINDOW win, int32_t* busy, ProcRecord* rec, int32_t p, int16_t* first, int16_t button) {
  if (!procInTable(p) || rec == nullptr) return 0;
  // The procedure's first opening: its main dialog has not closed since the
  // load and no PermI was taken (a Reset takes one).  A later opening whose
  // PermI could not be taken keeps its procedure loaded.
  const bool firstOpening = _BISFIRSTOPENING(p) != 0 && !rec->permI;
  if (first != nullptr) *first = firstOpening ? 1 : 0;

  _EXECUTEOPCODES(button, p, 1);
  if (rec->stop != 0) {
    rec->stop = 0;
    rec->pendingEdit = 0;
    return 1;
  }
  if (busy != nullptr) *busy = p;
  DialogRecord* d = windowDialog(p, win);
  const bool main = isFirstDialog(p, d);
  const int32_t dialogId = d != nullptr ? d->id : rec->currentDialog;
  _CLOSEEXPRESSIONEDITS(p, dialogId);
  rec->stop = 0;
  if (d != nullptr) {
    _ENDDIALOGVALUES(d, button);
    d->closeStatus = 2;
    if (main) {
      _PROCIMAGEOP(p, 2);
      _FREEWORKINGPOOL(p);
      rec->stop = 1;
    } else {
      _PROCIMAGEOP(p, 4);
    }
  }
  if (busy != nullptr && *busy == p) *busy = 0;
  _FREEDIALOGAPPDATA(win);
  if (QUORMGR_71() != 0 && p == 168) QUORMGR_68();

  if (firstOpening && main) {
    forgetWindow(p, win);
    if (rec->state != 0) {
      unregisterWindow(win);
      _UNLOADPROCIMAGE(p);
      _CLEARPROCRECORD(p);  // the stop flag survives: the dialog was cancelled
    }
    rec->currentDialog = 0;
  } else if (main) {
    rec->currentDialog = 0;
    forgetWindow(p, win);
  } else {
    rec->currentDialog = firstDialogId(p);
    forgetWindow(p, win);
  }
  rec->pendingEdit = 0;
  return 0;
}

void _SETDIALOGAPPDATA(WINDOW win, DialogRecord* dialog) {
  if (win == 0 || dialog == nullptr) return;
  int32_t proc = -1, index = -1;
  uint64_t generation = 0;
  for (int32_t p = 0; p < kProcCount && proc < 0; ++p) {
    ProcImage* img = _PROCEDUREVECTOR[p].image.get();
    if (img == nullptr) continue;
    if (const std::optional<size_t> at = indexIn(img->dialogs, static_cast<const DialogRecord*>(dialog))) {
      proc = p;
      index = int32_t(*at);
      generation = img->generation;
    }
  }
  if (proc < 0) {
    QUORMGR_36(3346, 0, 0);
    return;
  }
  auto it = g_appData.find(win);
  DialogAppData* data = it != g_appData.end() ? it->second : nullptr;
  if (data == nullptr) {
    void* block = _DLGMALLOC(kAppDataSize, "SDID");
    if (block == nullptr) {
      QUORMGR_31();
      return;
    }
    std::memset(block, 0, kAppDataSize);
    data = new (block) DialogAppData{};
    g_appData[win] = data;
  }
  data->kind = uint8_t(kWindowKind);
  data->proc = proc;
  data->dialogIndex = index;
  data->generation = generation;
  SET_APP_DATA(win, long(reinterpret_cast<intptr_t>(data)));
}

DialogRecord* _GETDIALOGRECORDOFWINDOW(WINDOW win, DialogRecord** slot) {
  DialogRecord* result = nullptr;
  auto it = g_appData.find(win);
  if (it != g_appData.end() && GET_APP_DATA(win) == long(reinterpret_cast<intptr_t>(it->second))) {
    const DialogAppData& data = *it->second;
    if (procInTable(data.proc)) {
      ProcImage* img = _PROCEDUREVECTOR[data.proc].image.get();
      if (img != nullptr && img->generation == data.generation && data.dialogIndex >= 0 &&
          size_t(data.dialogIndex) < img->dialogs.size())
        result = &img->dialogs[size_t(data.dialogIndex)];
    }
  }
  if (slot != nullptr) *slot = result;
  return result;
}

void _FREEDIALOGAPPDATA(WINDOW win) {
  auto it = g_appData.find(win);
  if (it == g_appData.end()) return;
  if (GET_APP_DATA(win) == long(reinterpret_cast<intptr_t>(it->second))) SET_APP_DATA(win, 0);
  _DLGFREE(it->second);
  g_appData.erase(it);
}

void _RUNLISTSELECTIONEVENTS(int32_t p) {
  if (!procInTable(p)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.loaded()) return;
  const int32_t index = _FINDDIALOGINDEX(p, rec.currentDialog);
  if (index < 0) {
    XVT_BEEP();
    return;
  }
  const uint64_t generation = rec.image->generation;
  const VectorSpan s = vectorsOf(*rec.image, rec.image->dialogs[size_t(index)]);
  for (size_t i = s.first; i < s.end; ++i) {
    if (!rec.image || rec.image->generation != generation || i >= rec.image->vectors.size()) break;
    const ControlVector& v = rec.image->vectors[i];
    if ((v.kind != Kind::SList && v.kind != Kind::VList) || v.layer <= 0) continue;
    const int32_t id = v.id;
    const WINDOW w = _GETCTLWINDOW(p, id);
    if (w != 0 && WIN_LIST_COUNT_SEL(w) > 0) _EXECUTEOPCODES(id, p, 8);
  }
}

void _REFRESHDLGLISTS(int32_t p) {
  if (!procInTable(p)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (rec.state == 0 || rec.state == -2) return;
  if (_DLGDICT.added > rec.seenAdded) _ADDNEWDICTVARSTOLISTS(p);
  if (_DLGDICT.deleted > rec.seenDeleted) _REMOVEDELETEDVARSFROMLISTS(p);
  if (_VARSETSTAMP() > rec.seenSetStamp && p != 2 && p != 173) _APPLYSETSVISIBILITYTOLISTS(p);
}

void _REFILLSOURCELISTS(int32_t p) {
  if (!procInTable(p)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.loaded() || !rec.working) return;
  const uint64_t generation = rec.image->generation;
  for (size_t i = 0; rec.image && rec.image->generation == generation && i < rec.image->vectors.size(); ++i) {
    const ControlVector& v = rec.image->vectors[i];
    if (v.kind != Kind::VList || v.sourceMark() == 0 || v.layer <= 0) continue;
    if (!rec.working || i >= rec.working->rec.size()) break;
    _QUORFILLLBOX(int16_t(v.id), rec.working->rec[i].list.get(), p);
  }
}

void _FOCUSFIRSTSOURCELIST(int32_t p) {
  if (!procInTable(p)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.loaded()) return;
  for (const ControlVector& v : rec.image->vectors) {
    if (v.kind != Kind::VList || v.sourceMark() == 0) continue;
    const int32_t id = v.id;
    _SETFOCUSTOCONTROL(p, id);
    if (const WINDOW w = _GETCTLWINDOW(p, id)) _SETLISTCARET(w, 0);
    _EXECUTEOPCODES(id, p, 6);
    _EXECUTEOPCODES(id, p, 7);
    return;
  }
}

int16_t _BWASPROCDLGCANCELLED(int32_t p) {
  if (!procInTable(p)) return 0;
  const ProcRecord& rec = _PROCEDUREVECTOR[p];
  if ((p == 3 || p == 177) && rec.blockOffset == 0) return 0;
  return rec.stop;
}

}  // extern "C"
