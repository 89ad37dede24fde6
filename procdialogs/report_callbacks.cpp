// The REPORT dialogs' custom callback: action 13 of procedures 178 and 179
// comes here and goes on to the dialog's own callback.  Also the rules both
// callbacks share.
#include "procdialogs/report_callbacks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/quorxvtw.h"
#include "quordlg/actions.h"
#include "quordlg/control_queries.h"
#include "quordlg/control_state.h"
#include "quordlg/report.h"
#include "quordlg/text_actions.h"

namespace report::cb {

void enable(int32_t proc, int32_t id, bool on) {
  if (on) _ENABLECTL(words(id), proc);
  else _DISABLECTL(words(id), proc);
}

bool boxChecked(int32_t proc, int32_t id) { return _QUERYCHECKBOXSTATUS(proc, id) != 0; }
int32_t numberIn(int32_t proc, int32_t id) { return _GETCTLNUMBER(proc, id); }
bool radioChecked(int32_t proc, int32_t id) { return _ISRADIOBTNCHECKED(proc, int16_t(id)) != 0; }

SLIST listOf(int32_t proc, int32_t listId) {
  const ValueRecord* v = report::currentOf(proc, listId);
  return v != nullptr ? v->list.get() : 0;
}

int32_t selectedCount(int32_t proc, int32_t listId) {
  const WINDOW win = _GETCTLWINDOW(proc, listId);
  return win != 0 ? WIN_LIST_COUNT_SEL(win) : 0;
}

std::string Item::name() const {
  if (descriptor == nullptr) return report::variableName(element);
  return std::string(descriptor->name, strnlen(descriptor->name, sizeof descriptor->name));
}

Item selectedItem(int32_t proc, int32_t listId) { return itemOf(_GETFIRSTSELVLNODE(proc, listId)); }

int32_t offsetOf(const VlElementHeader* h) {
  const ColumnFormatRecord* r = _COLUMNFORMATOF(h);
  if (r == nullptr || r->offsetGiven == 0 || !r->offsetText) return 0;
  return _SAFEATOL(r->offsetText->c_str());
}

void offsetWording(int32_t proc, int32_t radioId, int32_t resource) { _SETTEXT(words(radioId, resource), proc); }

bool followOffsetWording(int32_t proc, const OffsetWordingControls& c, int32_t code) {
  const auto numeric = [&] { return selectedItem(proc, c.list).numeric(); };
  if (code == 0) {
    offsetWording(proc, c.offsetRadio, numeric() && radioChecked(proc, c.valuesRadio) ? 5043 : 5042);
  } else if (code == c.valuesRadio) {
    if (numeric() && (c.sharedBox == 0 || !boxChecked(proc, c.sharedBox))) offsetWording(proc, c.offsetRadio, 5043);
  } else if (code == c.labelsRadio) {
    if (numeric()) offsetWording(proc, c.offsetRadio, 5042);
  } else {
    return false;
  }
  return true;
}

void subDialogTitle(int32_t proc, int32_t dialogId, int32_t resource) {
  _SETDLGTITLEFROMCTL(proc, dialogId, 74, resource);
}

namespace {

// The counter's line count, cut to the layer copies that every one of the
// three texts has: a line without its copies is no line.
int16_t lineCount(int32_t proc, const TitleControls& t) {
  int32_t m = _LAYERCOUNTFROMTITLE(_GETCTLTEXTPTR(proc, t.counter));
  for (int32_t id : {t.left, t.centre, t.right}) m = std::min(m, report::layerCopies(proc, report::vectorOf(proc, id)));
  return int16_t(m);
}

}  // namespace

void nextLineRule(int32_t proc, const TitleControls& title, int32_t next) {
  const int16_t m = lineCount(proc, title);
  // A counter that names no line has no last line to look at.
  if (m < 1) return;
  if (_ISTITLELINEEMPTY(proc, title.left, title.centre, title.right, int16_t(m - 1), 0) != 0) enable(proc, next, false);
}

int32_t titleLines(int32_t proc, const TitleControls& title) {
  const int16_t m = lineCount(proc, title);
  if (m < 1) return 0;
  return _ISTITLELINEEMPTY(proc, title.left, title.centre, title.right, int16_t(m - 1), 1) != 0 ? m - 1 : m;
}

void breakListSelection(const OpWords& w, int32_t proc, std::initializer_list<int32_t> oneItemButtons) {
  const auto markers = [&] { _SETLISTSELMARKER(w.pp(1), w.pp(3), w.pp(5), w.pp(7), w.pp(9), proc); };
  if (selectedCount(proc, 160) > 1) {
    // the first item's choice is shown only while it carries none
    const VlElementHeader* first = _GETFIRSTSELVLNODE(proc, 160);
    const ImageWatch image(proc);
    if (first == nullptr || _LOCATEVLNODE(first, 0) == nullptr) markers();
    if (!image.same()) return;
    for (int32_t id : oneItemButtons) enable(proc, id, false);
    return;
  }
  for (int32_t id : oneItemButtons) enable(proc, id, true);
  markers();
}

}  // namespace report::cb

extern "C" {

void _CBREPORTDIALOGS(const OpWords& w, int32_t proc, int32_t dialog) {
  if (proc == kReportRowsProc) _CBREPORTROWS(w, proc, dialog);
  else if (proc == kReportColsProc) _CBREPORTCOLS(w, proc, dialog);
}

}  // extern "C"

namespace {

// Both REPORT procedures hand their action-13 ops to the one callback.
const bool g_registered = [] {
  _REGISTERCUSTOMCALLBACK(kReportRowsProc, _CBREPORTDIALOGS);
  _REGISTERCUSTOMCALLBACK(kReportColsProc, _CBREPORTDIALOGS);
  return true;
}();

}  // namespace
