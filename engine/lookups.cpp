// Lookups of the procedure table: control and dialog ids to vector indexes,
// dialogs and windows, and the current-value rule.
#include <algorithm>

#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"

namespace {

// Vectors searched: those the dialog records cover (the loader makes their
// sum equal to the vector count; the smaller bound is kept regardless).
size_t coveredVectors(const ProcImage& img) {
  int64_t sum = 0;
  for (const DialogRecord& d : img.dialogs) sum += d.controlCount;
  if (sum < 0) sum = 0;
  return std::min(size_t(sum), img.vectors.size());
}

const DialogRecord* dialogById(const ProcImage& img, int32_t id) {
  for (const DialogRecord& d : img.dialogs)
    if (d.id == id) return &d;
  return nullptr;
}

}  // namespace

extern "C" {

int32_t _LGETCTLINDEXINPROCVEC(int32_t p, int32_t controlId) {
  const ProcImage* img = imageOf(p);
  if (img == nullptr) return -1;
  const size_t n = coveredVectors(*img);
  for (size_t i = 0; i < n; ++i) {
    const ControlVector& v = img->vectors[i];
    if (v.id == controlId && v.layer > 0) return int32_t(i);
  }
  return -1;
}

int32_t _FINDCTLDIALOG(int32_t p, int32_t controlId) {
  const ProcImage* img = imageOf(p);
  if (img == nullptr) return -1;
  const DialogRecord* d = firstDialogHolding(*img, controlId);
  return d != nullptr ? d->id : -1;
}

// The window of the dialog whose control the id is (see eventDialogOf).
WINDOW _GETCTLWINDOW(int32_t p, int32_t controlId) {
  if (controlId < 0) return 0;
  const DialogRecord* d = eventDialogOf(p, controlId);
  if (d == nullptr || d->window == 0) return 0;
  return GET_CTL_WINDOW(d->window, controlId);
}

WINDOW _GETDIALOGWINDOW(int32_t p, int32_t dialogId) {
  if (dialogId < 0) return 0;
  const ProcImage* img = imageOf(p);
  if (img == nullptr) return 0;
  const DialogRecord* d = dialogById(*img, dialogId);
  return d != nullptr ? d->window : 0;
}

WINDOW _SETDIALOGWINDOW(int32_t p, int32_t dialogId, WINDOW window) {
  ProcImage* img = imageOf(p);
  if (img == nullptr) return 0;
  for (DialogRecord& d : img->dialogs) {
    if (d.id == dialogId) {
      d.window = window;
      return window;
    }
  }
  QUORMGR_36(3346, 0, 0, "SUP001");
  return 0;
}

// Window 0 is no dialog's: it would match every closed dialog.
int32_t _FINDPROCOFWINDOW(WINDOW window) {
  if (window == 0) return -1;
  for (int32_t p = 0; p < kProcCount; ++p) {
    const ProcImage* img = _PROCEDUREVECTOR[p].image.get();
    if (img == nullptr) continue;
    for (const DialogRecord& d : img->dialogs)
      if (d.window == window) return p;
  }
  return -1;
}

int32_t _FINDDIALOGINDEX(int32_t p, int32_t dialogId) {
  const ProcImage* img = imageOf(p);
  if (img == nullptr) return -1;
  for (size_t i = 0; i < img->dialogs.size(); ++i)
    if (img->dialogs[i].id == dialogId) return int32_t(i);
  return -1;
}

int32_t _GETCURRENTDIALOG(int32_t p) {
  if (!procInTable(p)) return 0;
  return _PROCEDUREVECTOR[p].currentDialog;
}

ValueRecord* _CURRENTVALUERECORD(int32_t p, int32_t vi) {
  if (!procInTable(p)) return nullptr;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.image || vi < 0 || size_t(vi) >= rec.image->vectors.size()) return nullptr;
  if (rec.image->vectors[size_t(vi)].workingInUse && rec.working && size_t(vi) < rec.working->rec.size())
    return &rec.working->rec[size_t(vi)];
  if (rec.kept && size_t(vi) < rec.kept->rec.size()) return &rec.kept->rec[size_t(vi)];
  return nullptr;
}

}  // extern "C"
