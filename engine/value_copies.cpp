// Value copies: the working pool of an open dialog, commit into the kept
// pool, the Cancel snapshots and their restore, and Reset.
//
// Every pool and snapshot is a vector of typed records indexed by vector
// index, sized once when it is made, so a record's place never moves while
// op lists run.  Copies follow the kinds field by field: lists are deep
// copies for a snapshot or a fill and moves for commit and restore, and a
// list slot is emptied whenever its list is deleted or moved away.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/value_copies.h"

namespace {

// The vectors of a dialog: [first, last).  The first dialog (index 0) stands
// for every vector of the procedure.
bool dialogRange(const ProcImage& img, int32_t dialogIndex, size_t& first, size_t& last) {
  if (dialogIndex < 0 || size_t(dialogIndex) >= img.dialogs.size()) return false;
  if (dialogIndex == 0) {
    first = 0;
    last = img.vectors.size();
    return true;
  }
  const VectorSpan s = vectorsOf(img, img.dialogs[size_t(dialogIndex)]);
  first = s.first;
  last = s.end;
  return true;
}

// The dialog's own vectors (for the main dialog too).
void ownRange(const ProcImage& img, const DialogRecord& d, size_t& first, size_t& last) {
  const VectorSpan s = vectorsOf(img, d);
  first = s.first;
  last = s.end;
}

// The procedure whose image holds this dialog record; -1 when none does.
int32_t procOfDialog(const DialogRecord* dialog) {
  if (dialog == nullptr) return -1;
  for (int32_t p = 0; p < kProcCount; ++p) {
    const ProcImage* img = _PROCEDUREVECTOR[p].image.get();
    if (img == nullptr) continue;
    for (const DialogRecord& d : img->dialogs)
      if (&d == dialog) return p;
  }
  return -1;
}

bool ownsList(Kind k) { return k == Kind::SList || k == Kind::VList || k == Kind::DropDown; }

// A fresh pool of the kept pool's size and layout: every record empty (no
// list, empty text of the vector's capacity), no bracket open.  Null when
// the heap refuses the block.
std::unique_ptr<ValuePool> newPool(const ProcRecord& rec, const char* tag) {
  try {
    auto pool = std::make_unique<ValuePool>();
    pool->legacySize = rec.kept ? rec.kept->legacySize : 0;
    pool->charge = HeapCharge(_DLGMALLOC(uint16_t(pool->legacySize), tag));
    if (!pool->charge) return nullptr;
    const std::vector<ControlVector>& vectors = rec.image->vectors;
    pool->rec.resize(vectors.size());
    for (size_t vi = 0; vi < vectors.size(); ++vi) {
      const ControlVector& v = vectors[vi];
      ValueRecord& r = pool->rec[vi];
      r.bracket = 0;
      if (v.kind == Kind::Edit || v.kind == Kind::Static) r.text.capacity = v.lengthWord;
      if (ownsList(v.kind)) r.list = OwnedSList(0, v.kind != Kind::DropDown);
    }
    return pool;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// A deep copy of a record's list by its kind; false when the copy failed.
bool deepList(Kind k, OwnedSList& dst, const OwnedSList& src) {
  if (!src) {
    dst.reset();
    return true;
  }
  SLIST copy = 0;
  if (k == Kind::DropDown) {
    // a drop-down's items carry no element records
    copy = SLIST_NEW();
    if (copy != 0 && (_APPENDSLIST(copy, src.get()) == 0 || SLIST_COUNT(copy) != SLIST_COUNT(src.get()))) {
      _DELETESLIST(copy, 0);  // an item the heap refused: no half copy
      copy = 0;
    }
  } else {
    copy = k == Kind::VList ? _COPYVLSLIST(src.get()) : _COPYSLIST(src.get());
  }
  if (copy == 0) return false;
  dst.reset(copy);
  return true;
}

// Moves a list into dst (dst's own list deleted first, src emptied).  An
// empty source leaves dst an empty list, never none.
void moveList(OwnedSList& dst, OwnedSList& src) {
  if (src) {
    dst = std::move(src);
  } else {
    dst.reset(SLIST_NEW());
  }
}

enum class Lists { Deep, Move };

// Copies one record by its kind.  False when a deep list copy failed (the
// fields are copied regardless; the target's list is then left as it was).
bool copyRecord(Kind k, ValueRecord& dst, ValueRecord& src, Lists lists) {
  dst.enabled = src.enabled;
  switch (k) {
    case Kind::Push:
    case Kind::Check:
    case Kind::Radio:
      dst.value = src.value;
      return true;
    case Kind::Edit:
      dst.value = src.value;
      dst.text.assign(src.text.s);
      dst.validation = src.validation;
      return true;
    case Kind::Static:
      dst.text.assign(src.text.s);
      return true;
    case Kind::SList:
    case Kind::VList:
    case Kind::DropDown:
      dst.value = src.value;
      if (lists == Lists::Move) {
        moveList(dst.list, src.list);
        return true;
      }
      return deepList(k, dst.list, src.list);
  }
  return true;
}

ValuePool* snapshotOf(ProcRecord& rec, int16_t which) { return which == 0 ? rec.permI.get() : rec.workI.get(); }
std::unique_ptr<ValuePool>& snapshotSlot(ProcRecord& rec, int16_t which) {
  return which == 0 ? rec.permI : rec.workI;
}

// Checks the radio button at vi among the whole of its group's windows,
// when every one of them exists.
void checkRadioWindow(int32_t p, const ControlVector& v, WINDOW win) {
  const int32_t first = v.id - v.radioBefore();
  const int32_t last = v.id + v.radioAfter();
  if (last < first) return;
  std::vector<WINDOW> group;  // the group's windows, in id order
  try {
    group.reserve(size_t(last - first + 1));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int32_t id = first; id <= last; ++id) {
    const WINDOW w = _GETCTLWINDOW(p, id);
    if (w == 0) return;
    group.push_back(w);
  }
  WIN_CHECK_RADIO_BUTTON(win, group.data(), int32_t(group.size()));
}

// Shows a string list's item texts in its list window.  The window takes
// only the texts, so the list itself is added: a text-only copy made first
// would cost a second copy of the whole list for nothing.
void showListTexts(WINDOW win, SLIST list) {
  WIN_LIST_SUSPEND(win);
  WIN_LIST_CLEAR(win);
  if (list != 0 && WIN_LIST_ADD_SLIST(win, -1, list) == 0) QUORMGR_38(5078, 0, 0);
  WIN_LIST_RESUME(win);
}

// Refills a drop-down window from a list, item i at index i, and selects one.
void refillDropDown(WINDOW dialog, int32_t id, SLIST list, int16_t selected) {
  _DLG_DROPDOWN_SUSPEND(dialog, int16_t(id));
  _DLG_DROPDOWN_CLEAR(dialog, int16_t(id));
  int16_t i = 0;
  if (list != 0)
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e), ++i) {
      const char* text = SLIST_GET(list, e, nullptr);
      _DLG_DROPDOWN_ADD(dialog, int16_t(id), i, text != nullptr ? text : "");
    }
  _DLG_DROPDOWN_SET_SEL(dialog, int16_t(id), selected);
  _DLG_DROPDOWN_RESUME(dialog, int16_t(id));
}

// The window of the dialog whose own vectors include vi; 0 when closed.
WINDOW holdingDialogWindow(const ProcImage& img, size_t vi) {
  const DialogRecord* d = dialogOfVector(img, vi);
  return d != nullptr ? d->window : 0;
}

// Whether two lists hold the same item texts in the same order.
bool sameTexts(SLIST a, SLIST b) {
  const int32_t n = a != 0 ? SLIST_COUNT(a) : 0;
  if (n != (b != 0 ? SLIST_COUNT(b) : 0)) return false;
  if (n == 0) return true;
  for (SLIST_ELT x = SLIST_FIRST(a), y = SLIST_FIRST(b); x != 0 && y != 0;
       x = SLIST_NEXT(a, x), y = SLIST_NEXT(b, y)) {
    const char* tx = SLIST_GET(a, x, nullptr);
    const char* ty = SLIST_GET(b, y, nullptr);
    if (std::strcmp(tx != nullptr ? tx : "", ty != nullptr ? ty : "") != 0) return false;
  }
  return true;
}

// What a restore is about to change in a record that an open dialog shows.
struct Shown {
  bool enabled = false, value = false, text = false, list = false;
  bool any() const { return enabled || value || text || list; }
};

Shown differences(Kind k, const ValueRecord& now, const ValueRecord& coming) {
  Shown d;
  d.enabled = now.enabled != coming.enabled;
  if (k != Kind::Static) d.value = now.value != coming.value;
  if (k == Kind::Edit || k == Kind::Static) d.text = now.text.s != coming.text.s;
  if (ownsList(k)) d.list = !sameTexts(now.list.get(), coming.list.get());
  return d;
}

// Shows a restored working record in the open dialog's window: only what
// changed, by the same rules as the fill (an empty static keeps its
// template text).
void redisplay(int32_t p, const ProcImage& img, size_t vi, const ValueRecord& r, const Shown& d) {
  const ControlVector& v = img.vectors[vi];
  if (v.layer <= 0) return;
  const WINDOW win = _GETCTLWINDOW(p, v.id);
  if (win == 0) return;
  if (d.enabled) ENABLE_WINDOW(win, r.enabled != 0 ? 1 : 0);
  switch (v.kind) {
    case Kind::Push:
      break;
    case Kind::Check:
      if (d.value) WIN_CHECK_BOX(win, r.value != 0 ? 1 : 0);
      break;
    case Kind::Radio:
      if (d.value && r.value == 1) checkRadioWindow(p, v, win);
      break;
    case Kind::Edit:
      if (d.text) SET_TITLE(win, r.text.s.c_str());
      break;
    case Kind::Static:
      if (d.text && !r.text.s.empty()) SET_TITLE(win, r.text.s.c_str());
      break;
    case Kind::SList:
      if (d.list) showListTexts(win, r.list.get());
      break;
    case Kind::VList:
      if (d.list) {
        WIN_LIST_SUSPEND(win);
        WIN_LIST_CLEAR(win);
        _QUORFILLLBOX(int16_t(v.id), r.list.get(), p);
        WIN_LIST_RESUME(win);
      }
      break;
    case Kind::DropDown:
      if (d.list || d.value)
        if (const WINDOW dlg = holdingDialogWindow(img, vi)) refillDropDown(dlg, v.id, r.list.get(), r.value);
      break;
  }
}

}  // namespace

extern "C" {

int16_t _ALLOCWORKINGPOOL(int32_t p) {
  if (!procInTable(p)) return 0;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.image || !rec.kept) return 0;
  if (rec.working) return 1;  // already there: the fill renews every record
  rec.working = newPool(rec, "TempP");
  return rec.working ? 1 : 0;
}

int16_t _FREEWORKINGPOOL(int32_t p) {
  if (!procInTable(p)) return 1;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  // deleting the records deletes their lists, string lists with their
  // element data, drop-down lists without
  rec.working.reset();
  if (rec.image) {
    for (ControlVector& v : rec.image->vectors) v.workingInUse = 0;
    rec.firstOpeningEnded = rec.image->generation;
  }
  return 1;
}

int16_t _BISFIRSTOPENING(int32_t p) {
  if (!procInTable(p)) return 0;
  const ProcRecord& rec = _PROCEDUREVECTOR[p];
  return rec.image && rec.firstOpeningEnded != rec.image->generation ? 1 : 0;
}

int16_t _FILLDIALOGFROMVALUES(int32_t p, int32_t dialogId, int32_t dialogIndex) {
  (void)dialogId;
  if (!procInTable(p)) return 0;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.image || !rec.kept) return 0;
  if (!rec.working) {
    QUORMGR_31();
    return 0;
  }
  ProcImage& img = *rec.image;
  size_t first = 0, last = 0;
  if (!dialogRange(img, dialogIndex, first, last)) return 0;
  const DialogRecord& dlg = img.dialogs[size_t(dialogIndex)];
  size_t ownFirst = 0, ownLast = 0;
  ownRange(img, dlg, ownFirst, ownLast);
  bool outOfMemory = false;

  for (size_t vi = first; vi < last && vi < rec.kept->rec.size() && vi < rec.working->rec.size(); ++vi) {
    ControlVector& v = img.vectors[vi];
    ValueRecord& K = rec.kept->rec[vi];
    ValueRecord& W = rec.working->rec[vi];
    W.enabled = K.enabled;
    W.layer = K.layer;
    W.bracket = 0;
    K.layer = v.layer;
    const WINDOW win = _GETCTLWINDOW(p, v.id);
    switch (v.kind) {
      case Kind::Push:
        W.value = K.value;
        break;
      case Kind::Check:
        W.value = K.value;
        if (v.layer >= 1 && win != 0) WIN_CHECK_BOX(win, W.value != 0 ? 1 : 0);
        break;
      case Kind::Radio:
        W.value = K.value;
        if (v.layer > 0 && W.value == 1 && win != 0) checkRadioWindow(p, v, win);
        break;
      case Kind::Edit:
      case Kind::Static:
        if (v.kind == Kind::Edit) {
          W.value = K.value;
          W.validation = K.validation;
        }
        W.text.assign(K.text.s);
        if (v.layer > 0 && !W.text.s.empty() && win != 0) SET_TITLE(win, W.text.s.c_str());
        break;
      case Kind::SList:
      case Kind::VList:
        W.value = K.value;
        W.selCount = 0;
        W.selIndex = 0;
        if (!deepList(v.kind, W.list, K.list)) {
          outOfMemory = true;
          break;
        }
        if (v.layer > 0 && win != 0 && W.list && SLIST_COUNT(W.list.get()) > 0) {
          if (v.kind == Kind::SList) {
            showListTexts(win, W.list.get());
          } else {
            _QUORFILLLBOX(int16_t(v.id), W.list.get(), p);
          }
        }
        break;
      case Kind::DropDown:
        W.value = K.value;
        if (!deepList(v.kind, W.list, K.list)) {
          outOfMemory = true;
          break;
        }
        if (v.layer >= 1 && vi >= ownFirst && vi < ownLast && dlg.window != 0)
          refillDropDown(dlg.window, v.id, W.list.get(), W.value);
        break;
    }
    // A list the heap refused to copy is a working pool that cannot be
    // made: an empty stand-in would be committed over the kept list at OK.
    if (outOfMemory) {
      QUORMGR_31();
      return 0;
    }
  }
  return 1;
}

void _BEGINDIALOGVALUES(int32_t p, DialogRecord* dialog) {
  if (!procInTable(p) || dialog == nullptr) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.image || !rec.kept) return;
  size_t first = 0, last = 0;
  ownRange(*rec.image, *dialog, first, last);
  for (size_t vi = first; vi < last; ++vi) {
    ControlVector& v = rec.image->vectors[vi];
    const ValueRecord* cur = _CURRENTVALUERECORD(p, int32_t(vi));
    if (cur != nullptr && cur->enabled == 0 && v.layer > 0)
      if (const WINDOW win = _GETCTLWINDOW(p, v.id)) ENABLE_WINDOW(win, 0);
    if (rec.working) v.workingInUse = 1;
    if (vi < rec.kept->rec.size()) rec.kept->rec[vi].layer = v.layer;
  }
}

void _ENDDIALOGVALUES(DialogRecord* dialog, int16_t mode) {
  const int32_t p = procOfDialog(dialog);
  if (p < 0) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  size_t first = 0, last = 0;
  ownRange(*rec.image, *dialog, first, last);
  for (size_t vi = first; vi < last; ++vi) {
    ControlVector& v = rec.image->vectors[vi];
    v.workingInUse = 0;
    if (mode == 2 && rec.kept && vi < rec.kept->rec.size()) v.layer = rec.kept->rec[vi].layer;
  }
}

int16_t _COMMITDIALOGVALUES(DialogRecord* dialog) {
  const int32_t p = procOfDialog(dialog);
  if (p < 0) return 0;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.kept || !rec.working) return 0;
  size_t first = 0, last = 0;
  ownRange(*rec.image, *dialog, first, last);
  int16_t handled = 0;
  for (size_t vi = first; vi < last && vi < rec.kept->rec.size() && vi < rec.working->rec.size(); ++vi) {
    const Kind k = rec.image->vectors[vi].kind;
    ValueRecord& K = rec.kept->rec[vi];
    ValueRecord& W = rec.working->rec[vi];
    K.enabled = W.enabled;
    K.layer = W.layer;
    switch (k) {
      case Kind::Push:
        K.value = 0;
        break;
      case Kind::Check:
      case Kind::Radio:
        K.value = W.value;
        break;
      case Kind::Edit:
        K.value = W.value;
        K.text.assign(W.text.s);
        K.validation = W.validation;
        break;
      case Kind::Static:
        K.text.assign(W.text.s);
        break;
      case Kind::SList:
      case Kind::VList:
        K.value = W.value;
        // the working list takes the kept one's place; its slot is empty after
        if (W.list) K.list = std::move(W.list);
        W.list.reset();
        break;
      case Kind::DropDown:
        K.value = W.value;
        W.list.reset();
        break;
    }
    ++handled;
  }
  return handled;
}

int16_t _BIMAGEPROC(int32_t p, int16_t which) {
  if (!procInTable(p)) return 0;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.image || !rec.kept) return 0;
  std::unique_ptr<ValuePool>& slot = snapshotSlot(rec, which);
  if (!slot) {
    slot = newPool(rec, which == 0 ? "PermI" : "WorkI");
    if (!slot) return 0;
  }
  ValuePool& snap = *slot;
  const std::vector<ControlVector>& vectors = rec.image->vectors;
  for (size_t vi = 0; vi < vectors.size() && vi < snap.rec.size() && vi < rec.kept->rec.size(); ++vi) {
    const ControlVector& v = vectors[vi];
    ValueRecord& S = snap.rec[vi];
    const bool fromWorking = which == 1 && v.workingInUse != 0 && rec.working && vi < rec.working->rec.size();
    ValueRecord& src = fromWorking ? rec.working->rec[vi] : rec.kept->rec[vi];
    S.layer = v.layer;
    S.bracket = 0;
    if (!copyRecord(v.kind, S, src, Lists::Deep)) {
      // a snapshot without all its lists would restore a wrong state
      slot.reset();
      return 0;
    }
    if (v.kind == Kind::SList || v.kind == Kind::VList) {
      S.selCount = 0;
      S.selIndex = 0;
    }
  }
  return 1;
}

void _VRESTOREPROCIMAGE(int32_t p, int16_t which) {
  if (!procInTable(p)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  ValuePool* snap = snapshotOf(rec, which);
  if (snap == nullptr || !rec.image || !rec.kept) return;
  std::vector<ControlVector>& vectors = rec.image->vectors;
  for (size_t vi = 0; vi < vectors.size() && vi < snap->rec.size() && vi < rec.kept->rec.size(); ++vi) {
    ControlVector& v = vectors[vi];
    ValueRecord& S = snap->rec[vi];
    v.layer = S.layer;
    const bool toWorking = which == 1 && v.workingInUse != 0 && rec.working && vi < rec.working->rec.size();
    ValueRecord& dst = toWorking ? rec.working->rec[vi] : rec.kept->rec[vi];
    // a sub-dialog's Cancel gives back working values of the dialog still
    // open under it: what changed there is shown again
    const Shown shown = toWorking ? differences(v.kind, dst, S) : Shown{};
    copyRecord(v.kind, dst, S, Lists::Move);
    if (v.kind == Kind::SList || v.kind == Kind::VList) {
      dst.selCount = 0;
      dst.selIndex = 0;
    }
    if (shown.any()) redisplay(p, *rec.image, vi, dst, shown);
  }
}

void _VDESTROYIMAGE(int32_t p, int16_t which) {
  if (!procInTable(p)) return;
  // the records delete the lists still held, string lists with their
  // element data, drop-down lists without; then the block goes
  snapshotSlot(_PROCEDUREVECTOR[p], which).reset();
}

int16_t _PROCIMAGEOP(int32_t p, int16_t operation) {
  switch (operation) {
    case 1: {
      const int16_t taken = _BIMAGEPROC(p, 1);
      if (taken == 0) QUORMGR_36(3380, 0, 0);
      return taken;
    }
    case 2:
      _VRESTOREPROCIMAGE(p, 0);
      _VDESTROYIMAGE(p, 0);
      return 1;
    case 3:
      _VDESTROYIMAGE(p, 0);
      return 1;
    case 4:
      _VRESTOREPROCIMAGE(p, 1);
      _VDESTROYIMAGE(p, 1);
      return 1;
    case 5:
      _VDESTROYIMAGE(p, 1);
      return 1;
    case 6: {
      const int16_t taken = _BIMAGEPROC(p, 0);
      if (taken == 0) QUORMGR_36(3379, 0, 0);
      return taken;
    }
    default:
      return 0;
  }
}

int16_t _CLEARMEM(int32_t p) {
  if (!procInTable(p)) return 0;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.image || !rec.kept) return 0;
  ProcImage& img = *rec.image;
  for (size_t vi = 0; vi < img.vectors.size() && vi < rec.kept->rec.size(); ++vi) {
    ControlVector& v = img.vectors[vi];
    ValueRecord& K = rec.kept->rec[vi];
    ValueRecord* W = rec.working && vi < rec.working->rec.size() ? &rec.working->rec[vi] : nullptr;
    const WINDOW win = _GETCTLWINDOW(p, v.id);
    if (win != 0) ENABLE_WINDOW(win, 1);
    K.enabled = 1;
    if (W != nullptr) W->enabled = 1;
    // each layered control shows its first copy, the others hidden
    if (v.layer < 0) v.layer = int8_t(-v.layer);
    if (v.layer > 1) v.layer = int8_t(-v.layer);

    auto both = [&](auto&& f) {
      f(K);
      if (W != nullptr) f(*W);
    };
    switch (v.kind) {
      case Kind::Push:
        both([](ValueRecord& r) { r.value = 0; });
        v.lengthWord = 0;
        break;
      case Kind::Check:
        both([](ValueRecord& r) { r.value = 0; });
        if (win != 0) WIN_CHECK_BOX(win, 0);
        break;
      case Kind::Radio: {
        const int16_t on = v.radioBefore() == 0 ? 1 : 0;
        both([on](ValueRecord& r) { r.value = on; });
        if (on != 0 && win != 0) checkRadioWindow(p, v, win);
        break;
      }
      case Kind::Edit:
        both([](ValueRecord& r) {
          r.value = 0;
          r.text.assign("");
        });
        if (win != 0) SET_TITLE(win, "");
        break;
      case Kind::Static:
        both([](ValueRecord& r) { r.text.assign(""); });
        break;
      case Kind::SList:
      case Kind::VList:
        // fresh empty lists hold no items and no selection
        both([](ValueRecord& r) {
          r.list.reset(SLIST_NEW());
          r.value = 0;
          r.selCount = 0;
          r.selIndex = 0;
        });
        if (win != 0) {
          WIN_LIST_SUSPEND(win);
          WIN_LIST_CLEAR(win);
          WIN_LIST_RESUME(win);
        }
        break;
      case Kind::DropDown: {
        both([](ValueRecord& r) { r.value = 0; });
        // the dialog that holds the drop-down, when it is open
        const WINDOW dlg = holdingDialogWindow(img, vi);
        if (v.workingInUse != 0 && v.layer == 1 && dlg != 0) refillDropDown(dlg, v.id, K.list.get(), 0);
        break;
      }
    }
    K.layer = v.layer;
  }
  _VDESTROYIMAGE(p, 0);
  _VDESTROYIMAGE(p, 1);
  return _PROCIMAGEOP(p, 6);
}

OwnedSList* _GETVALUESLIST(int32_t p, ValuePool* base, int16_t dialogIndex, int16_t controlIndex) {
  if (!procInTable(p) || base == nullptr) return nullptr;
  const ProcImage* img = _PROCEDUREVECTOR[p].image.get();
  if (img == nullptr || dialogIndex < 0 || size_t(dialogIndex) >= img->dialogs.size() || controlIndex < 0)
    return nullptr;
  const int64_t vi = int64_t(img->dialogs[size_t(dialogIndex)].firstVector) + controlIndex;
  if (vi < 0 || size_t(vi) >= base->rec.size()) return nullptr;
  return &base->rec[size_t(vi)].list;
}

// The variable-list routines draw a list window from the dictionary's
// entries; until they are linked, the window shows the item texts.
__attribute__((weak)) void _QUORFILLLBOX(int16_t listId, SLIST list, int32_t p) {
  const WINDOW win = _GETCTLWINDOW(p, listId);
  if (win == 0) return;
  WIN_LIST_CLEAR(win);
  if (list != 0) WIN_LIST_ADD_SLIST(win, -1, list);
}

}  // extern "C"
