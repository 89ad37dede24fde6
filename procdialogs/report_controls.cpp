// Control routines of the REPORT dialogs: check states, edit numbers and
// texts through the current-value rule, the element behind a list
// selection, sub-dialog titles, title variable tokens, the page-length
// default and the choice markers on list items.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "procdialogs/report_common.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/expression_edit.h"
#include "quordlg/interpreter.h"
#include "quordlg/report.h"
#include "quordlg/value_copies.h"

namespace {

using report::currentOf;

constexpr int32_t kMarkerRoom = 21;      // marker and prefix resources: 20 characters
constexpr int32_t kTitleFormatRoom = 81;  // title format resource: 80 characters
constexpr size_t kDialogTitleMax = 255;   // longest dialog title the toolkit shows

void notFound(int32_t id) { QUORMGR_36(1068, 0, 0, id); }

ControlVector* vectorAt(int32_t proc, int32_t vi) {
  if (proc < 0 || proc >= kProcCount || vi < 0) return nullptr;
  ProcRecord& rec = _PROCEDUREVECTOR[proc];
  if (!rec.image || size_t(vi) >= rec.image->vectors.size()) return nullptr;
  return &rec.image->vectors[size_t(vi)];
}

// A guard that is given and exists holds the routine back when its current
// value is not enabled; a guard the procedure lacks holds nothing back.
bool guardHolds(int32_t proc, int32_t guardId) {
  if (guardId == 0) return false;
  const ValueRecord* g = currentOf(proc, guardId);
  return g != nullptr && g->enabled == 0;
}

// Sets an edit's or static text's text by the current-value rule.
void setText(int32_t proc, int32_t vi, const char* text) {
  ControlVector* v = vectorAt(proc, vi);
  ValueRecord* r = _CURRENTVALUERECORD(proc, vi);
  if (v == nullptr || r == nullptr) return;
  r->text.assign(text != nullptr ? text : "");
  if (v->workingInUse != 0) {
    if (const WINDOW win = _GETCTLWINDOW(proc, v->id)) SET_TITLE(win, r->text.s.c_str());
  }
}

// The selection of a list window as line indexes, in selection order.
std::vector<int32_t> selectedLines(SLIST selection) {
  std::vector<int32_t> lines;
  if (selection == 0) return lines;
  for (SLIST_ELT e = SLIST_FIRST(selection); e != 0; e = SLIST_NEXT(selection, e)) {
    SLIST_DATA d = 0;
    SLIST_GET(selection, e, &d);
    lines.push_back(int32_t(d));
  }
  return lines;
}

// The text of the list's item behind window line `line`: the item of its
// current string list (a source list's lines carry type marks), or the
// line itself when the list holds no such item.
std::string itemText(int32_t proc, int32_t listId, WINDOW win, int32_t line) {
  const ValueRecord* v = currentOf(proc, listId);
  const SLIST list = v != nullptr ? v->list.get() : 0;
  if (list != 0 && line >= 0 && line < SLIST_COUNT(list)) {
    const char* t = SLIST_GET(list, SLIST_ELT_AT(list, line), nullptr);
    return t != nullptr ? t : "";
  }
  std::vector<char> buffer(256, '\0');
  if (line < 0 || WIN_LIST_GET_ELT(win, line, buffer.data(), int32_t(buffer.size())) == 0) return {};
  return buffer.data();
}

bool inMarker(char c, std::string_view marker) { return marker.find(c) != std::string_view::npos; }

// Mode 2: the text cut before the first marker character that follows the
// text's first character outside the marker's set.
std::string stripMarker(const std::string& text, std::string_view marker) {
  size_t i = 0;
  while (i < text.size() && inMarker(text[i], marker)) ++i;
  if (i == text.size()) return text;
  for (size_t j = i + 1; j < text.size(); ++j)
    if (inMarker(text[j], marker)) return text.substr(0, j);
  return text;
}

// Gives the element's marker attribute the radio button id as its data.
bool setMarkerRadio(VlElementHeader* h, int32_t radio) {
  if (h == nullptr) return true;
  void* data = reinterpret_cast<void*>(intptr_t(radio));
  if (VlAttributeNode* n = _LOCATEVLNODE(h, 0)) {
    n->data = data;
    return true;
  }
  VlAttributeNode* n = _NEWVLATTRIBUTE(_FREEMARKERATTRIBUTE, _COPYMARKERATTRIBUTE, data, 0);
  if (n == nullptr) {
    QUORMGR_31();
    return false;
  }
  _INSERTVLNODE(h, n);
  return true;
}

}  // namespace

extern "C" {

int16_t _QUERYCHECKBOXSTATUS(int32_t proc, int32_t controlId) {
  const ValueRecord* v = currentOf(proc, controlId);
  if (v == nullptr) {
    notFound(controlId);
    return 0;
  }
  return v->value;
}

int32_t _GETCTLNUMBER(int32_t proc, int32_t controlId) {
  const int32_t vi = report::vectorOf(proc, controlId);
  const ValueRecord* v = vi >= 0 ? _CURRENTVALUERECORD(proc, vi) : nullptr;
  if (v == nullptr) {
    notFound(controlId);
    return 0;
  }
  if (report::kindAt(proc, vi) != Kind::Edit) return 0;
  return _SAFEATOL(v->text.s.c_str());
}

int32_t _GETCTLNUMBERALT(int32_t proc, int32_t, int32_t controlId) { return _GETCTLNUMBER(proc, controlId); }
int32_t _GETCTLNUMBERALT2(int32_t proc, int32_t, int32_t controlId) { return _GETCTLNUMBER(proc, controlId); }

const char* _GETCTLTEXTPTR(int32_t proc, int32_t controlId) {
  const int32_t vi = report::vectorOf(proc, controlId);
  const ValueRecord* v = vi >= 0 ? _CURRENTVALUERECORD(proc, vi) : nullptr;
  if (v == nullptr) return nullptr;
  const Kind k = report::kindAt(proc, vi);
  return (k == Kind::Edit || k == Kind::Static) ? v->text.s.c_str() : nullptr;
}

void _SETEDITCTLTEXT(int32_t controlId, const char* text, int32_t proc) {
  const int32_t vi = report::vectorOf(proc, controlId);
  if (vi < 0) {
    notFound(controlId);
    return;
  }
  if (report::kindAt(proc, vi) == Kind::Edit) setText(proc, vi, text);
}

void _SETTEXTCTLTEXT(int32_t controlId, const char* text, int32_t proc) {
  const int32_t vi = report::vectorOf(proc, controlId);
  if (vi < 0) return;
  const Kind k = report::kindAt(proc, vi);
  if (k == Kind::Edit || k == Kind::Static) setText(proc, vi, text);
}

VlElementHeader* _GETFIRSTSELVLNODE(int32_t proc, int32_t listId) {
  const WINDOW win = _GETCTLWINDOW(proc, listId);
  if (win == 0) return nullptr;
  const ValueRecord* v = currentOf(proc, listId);
  const SLIST selection = WIN_LIST_GET_SEL(win);
  const std::vector<int32_t> lines = selectedLines(selection);
  if (selection != 0) SLIST_DISPOSE(selection);
  if (v == nullptr || lines.empty() || !v->list) return nullptr;
  const SLIST list = v->list.get();
  if (lines.front() < 0 || lines.front() >= SLIST_COUNT(list)) return nullptr;
  return report::headerOf(list, SLIST_ELT_AT(list, lines.front()));
}

void _SETDLGTITLEFROMCTL(int32_t proc, int32_t dialogId, int32_t controlId, int32_t formatResource) {
  const std::string fmt = report::resourceOr(formatResource, kTitleFormatRoom);
  if (fmt.empty()) return;
  const char* text = _GETCTLTEXTPTR(proc, controlId);
  if (text == nullptr) return;
  std::string title = report::format(fmt, {std::string_view(text)});
  if (title.size() > kDialogTitleMax) title.resize(kDialogTitleMax);
  if (const WINDOW win = _GETDIALOGWINDOW(proc, dialogId)) SET_TITLE(win, title.c_str());
}

void _SETEDITFROMLISTSEL(int32_t listId, int32_t targetId, int32_t prefixResource, int32_t guardId, int32_t proc) {
  if (guardHolds(proc, guardId)) return;
  const std::string prefix = report::resourceOr(prefixResource, kMarkerRoom);
  const WINDOW win = _GETCTLWINDOW(proc, listId);
  if (win == 0) return;
  const SLIST selection = WIN_LIST_GET_SEL(win);
  WIN_LIST_SUSPEND(win);
  for (int32_t line : selectedLines(selection)) {
    const std::string text = prefix + itemText(proc, listId, win, line);
    _SETTEXTCTLTEXT(targetId, text.c_str(), proc);
  }
  WIN_LIST_RESUME(win);
  if (selection != 0) SLIST_DISPOSE(selection);
}

void _INSERTTITLEVARIABLE(int32_t editId, int32_t firstList, int32_t secondList, int32_t proc) {
  const WINDOW first = _GETCTLWINDOW(proc, firstList);
  const WINDOW second = _GETCTLWINDOW(proc, secondList);
  if ((first != 0 && WIN_LIST_COUNT_SEL(first) > 1) || (second != 0 && WIN_LIST_COUNT_SEL(second) > 1)) {
    QUORMGR_38(1120, 0, 0);
    return;
  }
  const bool fromFirst = first != 0 && WIN_LIST_COUNT_SEL(first) == 1;
  const WINDOW from = fromFirst ? first : (second != 0 && WIN_LIST_COUNT_SEL(second) == 1) ? second : 0;
  if (from == 0) return;
  const std::string name = itemText(proc, fromFirst ? firstList : secondList, from, WIN_LIST_GET_SEL_INDEX(from));
  if (name.empty()) return;
  const std::string token = report::format(" %s%s ", {std::string_view(")"), std::string_view(name)});
  const WINDOW dialog = _GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc));
  if (dialog == 0) return;
  _REPLACE_EDIT_SELECT(dialog, int16_t(editId), token.c_str(), proc, 0);
  const WINDOW edit = _GETCTLWINDOW(proc, editId);
  ValueRecord* v = currentOf(proc, editId);
  if (edit == 0 || v == nullptr) return;
  // The whole text is read back; the value keeps what its capacity holds.
  std::vector<char> text(size_t(std::max<int16_t>(v->text.capacity, 1)) + 1, '\0');
  if (GET_TITLE(edit, text.data(), int32_t(text.size())) != nullptr) v->text.assign(text.data());
}

// The title edit's insertion mark goes away: the edit counts as focused
// once (the first time it only arms the mark), the mark's area is repainted,
// and the saved caret position starts again at 0, 0.  Only for an edit that
// this procedure registered in that dialog.
void _UNMARKEDITCURSOR(int32_t dialogId, int32_t editId, int32_t proc) {
  const WINDOW dialog = _GETDIALOGWINDOW(proc, dialogId);
  if (dialog == 0) return;
  const HWND native = HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW));
  const HWND edit = native != 0 ? GetDlgItem(native, editId) : 0;
  ExpressionEditEntry* e = _FINDEXPRESSIONEDIT(edit);
  if (e == nullptr || e->procedure != proc || e->dialog != dialogId) return;
  e->focused = 1;
  if (e->markArmed == 0) {
    e->markArmed = 1;
  } else {
    const RECT spot = e->markArea();
    InvalidateRect(edit, &spot, 1);
  }
  e->caretX = e->caretY = 0;
  e->focused = 0;
}

void _SETPAGELENGTHDEFAULT(int32_t proc, int32_t editId) {
  char buffer[81] = {};
  if (QUORIPC_38(250, 129, buffer, int16_t(sizeof buffer), nullptr, 0) == nullptr) return;
  std::string text = buffer;
  if (_SAFEATOL(text.c_str()) == 0) text = report::resourceOr(5175);
  _SETEDITCTLTEXT(editId, text.c_str(), proc);
  _ENABLECTL(OpWords::fromParams({editId, 0, 0, 0, 0}), proc);
}

void _SETLISTSELMARKER(int32_t listId, int32_t guardId, int32_t mode, int32_t markerResource, int32_t radioId,
                       int32_t proc) {
  if (guardHolds(proc, guardId)) return;
  if (radioId != 0 && report::vectorOf(proc, radioId) < 0) {
    notFound(radioId);
    return;
  }
  if (report::vectorOf(proc, listId) < 0) {
    notFound(listId);
    return;
  }
  if (mode != 0 && mode != 1 && mode != 2) return;
  const std::string marker = report::resourceOr(markerResource, kMarkerRoom);
  const WINDOW win = _GETCTLWINDOW(proc, listId);
  const SLIST selection = win != 0 ? WIN_LIST_GET_SEL(win) : 0;
  const std::vector<int32_t> lines = selectedLines(selection);
  if (lines.empty()) {
    if (selection != 0) SLIST_DISPOSE(selection);
    return;
  }
  WIN_LIST_SUSPEND(win);
  ValueRecord* v = currentOf(proc, listId);
  const SLIST list = v != nullptr ? v->list.get() : 0;
  const int32_t count = list != 0 ? SLIST_COUNT(list) : 0;
  if (mode == 0) {
    const int32_t line = lines.front();
    if (line >= 0 && line < count) {
      const SLIST_ELT e = SLIST_ELT_AT(list, line);
      const char* text = SLIST_GET(list, e, nullptr);
      const std::string t = text != nullptr ? text : "";
      const bool marked = !marker.empty() && t.find_first_of(marker) != std::string::npos;
      const int32_t r = marked ? _MARKERRADIOOF(report::headerOf(list, e)) : 0;
      // An item without a marker attribute names no radio button: nothing to show.
      if (r != 0) {
        _CHECKRADIO(OpWords::fromParams({r, 0, 0, 0, 0}), proc);
        _EXECUTEOPCODES(r, proc, 4);
      }
    }
  } else if (list != 0) {
    for (int32_t line : lines) {
      if (line < 0 || line >= count) continue;
      const SLIST_ELT e = SLIST_ELT_AT(list, line);
      SLIST_DATA data = 0;
      const char* text = SLIST_GET(list, e, &data);
      const std::string t = text != nullptr ? text : "";
      const std::string changed = mode == 1 ? t + marker : stripMarker(t, marker);
      if (!setMarkerRadio(reinterpret_cast<VlElementHeader*>(data), radioId)) break;
      if (SLIST_ADD(list, e, changed.c_str(), data) == 0) {
        QUORMGR_31();
        break;
      }
      SLIST_REM(list, e);
    }
    _QUORFILLLBOX(int16_t(listId), list, proc);
    if (const WINDOW again = _GETCTLWINDOW(proc, listId)) {
      for (int32_t line : lines) WIN_LIST_SET_SEL(again, line, 1);
    }
    _LISTSETTOPINDEX(int16_t(listId), int16_t(lines.front()), proc);
  }
  if (const WINDOW again = _GETCTLWINDOW(proc, listId)) WIN_LIST_RESUME(again);
  SLIST_DISPOSE(selection);
}

}  // extern "C"
