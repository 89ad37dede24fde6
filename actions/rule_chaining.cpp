// Rule chaining and the conditional alerts: another control's rules run or a
// dialog button pressed from an op list, notes and questions that can stop
// the op list, dialog resizing, a list summed into a text, count and product
// limits checked against what the user typed, text replaced across a
// control's layers, the data-editor request and a value checked against the
// chosen variable's type.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "action_support.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/rule_actions.h"

using act::Ctl;
using act::lookUp;

namespace {

void refuse(int32_t p) { _PROCEDUREVECTOR[p].stop = 1; }

// Standard buttons an op list presses through the dialog rather than by
// running their ops: OK, Cancel, Paste, Reset, the Continue buttons, Help.
bool isDialogButton(int32_t id) { return id == 1 || id == 2 || id == 6 || id == 8 || (id >= 20 && id <= 39) || id == 900; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The decimal number an item text starts with, "." as the decimal point
// whatever the locale; 0 when it starts with none.
double leadingNumber(const char* text) {
  if (text == nullptr) return 0;
  while (isBlank(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  if (*text == '+' || *text == '-') return 0;  // one sign only
  double v = 0;
  const auto [end, ec] = std::from_chars(text, text + std::strlen(text), v);
  if (ec != std::errc() || end == text) return 0;
  return negative ? -v : v;
}

// The item texts of a list, joined without separator.
std::string joinedItems(SLIST list) {
  std::string out;
  if (list == 0) return out;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e))
    if (const char* t = SLIST_GET(list, e, nullptr)) out += t;
  return out;
}

// The text a replacement reads from p: a control's text or items, or a string
// resource when p names no control.  False after the alert with badKind (a
// control of a kind without text) or missingRes (no such resource).
bool replacementText(int32_t proc, int32_t p, const char* badKind, const char* missingRes, std::string& out) {
  Ctl c;
  if (lookUp(proc, p, c, false)) {
    const ValueRecord* r = c.cur();
    switch (c.vec().kind) {
      case Kind::Edit:
      case Kind::Static: out = r->text.s; return true;
      case Kind::SList:
      case Kind::VList: out = joinedItems(r->list.get()); return true;
      default: act::internalError(badKind); return false;
    }
  }
  char buf[256] = {};
  if (GET_RES_STR(p, buf, int32_t(sizeof buf)) == nullptr) {
    act::internalError(missingRes);
    return false;
  }
  out = buf;
  return true;
}

// The item's text replaced, keeping its place and its element data.
void replaceItemText(SLIST list, SLIST_ELT e, const std::string& text) {
  SLIST_DATA data = 0;
  SLIST_GET(list, e, &data);
  if (SLIST_ADD(list, e, text.c_str(), data) == 0) return;  // the item keeps its old text
  SLIST_REM(list, e);
}

// The record of vector j a routine reads: working while its copy is in use.
ValueRecord* recordAt(int32_t p, size_t j) { return _CURRENTVALUERECORD(p, int32_t(j)); }

}  // namespace

std::vector<uint8_t> dataEditorInfoBlock(const char* text) {
  const size_t n = text != nullptr ? std::min<size_t>(std::strlen(text), 255) : 0;
  std::vector<uint8_t> block(5 + n + 1, 0);
  block[0] = uint8_t(n & 0xFF);
  block[1] = uint8_t(n >> 8);
  block[4] = 3;
  if (n > 0) std::memcpy(block.data() + 5, text, n);
  return block;
}

extern "C" {

void _EXECBEHRULES(const OpWords& w, int32_t proc) {
  int32_t p = proc;
  if (const int32_t menuId = w.pp(7); menuId != 0) {
    // another procedure's rules: only one with a table record, loaded, and
    // whose main dialog shows
    p = menuId - 100;
    if (p < 1 || p >= kProcCount || act::imageOf(p) == nullptr) return;
    if (_GETDIALOGWINDOW(p, menuId) == 0) return;
  }
  Ctl guard;
  if (w.pp(1) != 0 && lookUp(p, w.pp(1), guard, false) && !guard.active()) return;
  const int32_t target = w.pp(3);
  if (isDialogButton(target)) {
    _POSTDLGCOMMAND(target, p);
    return;
  }
  _EXECUTEOPCODES(target, p, w.pp(5));
}

void _INFOALERT(const OpWords& w, int32_t proc) {
  bool condition = true;
  if (const int32_t id = w.pp(1); id != 0) {
    Ctl c;
    if (!lookUp(proc, id, c, true)) return;
    const ValueRecord* r = c.cur();
    switch (c.vec().kind) {
      case Kind::Push: condition = r->enabled != 0; break;
      case Kind::Radio: condition = r->value != 0; break;
      default: condition = r->enabled == 0; break;
    }
  }
  const int16_t message = w.p(3);
  if (w.pp(7) != 0) {
    if (!condition) {
      QUORMGR_38(message, 0, 0);
      refuse(proc);
    }
    return;
  }
  if (!condition) return;
  if (w.pp(5) == 0) {
    QUORMGR_38(message, 0, 0);
  } else if (QUORMGR_34(message, 1, 0) == 1) {
    refuse(proc);
  }
}

void _RESIZEDLG(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true) || !c.active()) return;
  if (const WINDOW dlg = _GETDIALOGWINDOW(proc, w.pp(3))) _RESIZEWINDOWPERCENT(dlg, w.p(5), w.p(7));
}

// Only the text control's window shows the sum: its value record keeps what
// it held.
void _SUMLISTBOXINTOTEXT(const OpWords& w, int32_t proc) {
  Ctl list, text;
  if (!lookUp(proc, w.pp(1), list, true) || !lookUp(proc, w.pp(3), text, true)) return;
  double sum = 0;
  if (const SLIST l = list.list())
    for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e)) sum += leadingNumber(SLIST_GET(l, e, nullptr));
  const int decimals = std::clamp<int>(w.p(5), 0, 15);
  char buf[400] = {};
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, sum, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return;
  *end = 0;
  if (const WINDOW win = text.window()) SET_TITLE(win, buf);
}

void _REPLACESTRING(const OpWords& w, int32_t proc) {
  Ctl target;
  if (!lookUp(proc, w.pp(1), target, true)) return;
  std::string oldText, newText;
  if (!replacementText(proc, w.pp(3), "MSC007", "MSC006", oldText)) return;
  if (!replacementText(proc, w.pp(5), "MSC009", "MSC008", newText)) return;
  if (!target.alive()) return;
  const ProcImage& img = *_PROCEDUREVECTOR[proc].image;
  size_t first = 0, last = 0;
  act::layerRun(img, target.vi, first, last);
  for (size_t j = first; j < last; ++j) {
    ValueRecord* r = recordAt(proc, j);
    if (r == nullptr) continue;
    switch (img.vectors[j].kind) {
      case Kind::Edit:
        if (r->text.s == oldText) r->text.assign(newText);
        break;
      case Kind::SList:
      case Kind::VList: {
        const SLIST l = r->list.get();
        if (l == 0) break;
        for (SLIST_ELT e = SLIST_FIRST(l); e != 0;) {
          const SLIST_ELT next = SLIST_NEXT(l, e);
          const char* t = SLIST_GET(l, e, nullptr);
          if (t != nullptr && oldText == t) replaceItemText(l, e, newText);
          e = next;
        }
        break;
      }
      default:
        break;
    }
  }
}

void _VALIDATEEDITFROMLISTCOUNT(const OpWords& w, int32_t proc) {
  Ctl edit, list;
  if (!lookUp(proc, w.pp(1), edit, false)) return;
  const bool withList = w.pp(3) > 0;
  if (withList && !lookUp(proc, w.pp(3), list, false)) return;
  if (!edit.active()) return;
  const int32_t n = _SAFEATOL(edit.cur()->text.s.c_str());

  if (n < 10000) {
    const SLIST l = withList ? list.list() : 0;
    const int64_t count = withList ? (l != 0 ? SLIST_COUNT(l) : 0) : QUORIPC_16(1, 0);
    const int64_t total = count + w.pp(7);
    const bool refused = w.pp(9) == 0 ? total < n : (n >= 1 && total > n);
    if (refused) {
      QUORMGR_42(w.p(5), 0, 0, n);
      refuse(proc);
    }
    return;
  }

  // the 8-byte segments of the variables against n - 10000
  const int64_t limit = int64_t(n) - 10000;
  int64_t total = 0;
  if (withList) {
    const SLIST l = list.list();
    for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0 && total <= limit; e = SLIST_NEXT(l, e)) {
      const VlElementHeader* h = act::headerOf(l, e);
      if (h != nullptr) total += act::segmentsOf(h);
    }
  } else {
    // every visible variable of the dictionary, as a fill of every type shows them
    for (int32_t i = 0; dict::exists(i) && total <= limit; ++i) {
      const DlgDictEntry& d = dict::entry(i);
      if (!d.live() || d.visible == 0 || !act::typeFits(d.type, 7)) continue;
      VlElementHeader h;
      h.index = i;
      total += act::segmentsOf(&h);
    }
  }
  if (total > limit) {
    QUORMGR_42(5104, 0, 0);
    refuse(proc);
  }
}

void _SENDDEFILEINFO(const OpWords& w, int32_t proc) {
  Ctl edit;
  if (!lookUp(proc, w.pp(1), edit, true)) return;
  if (w.pp(3) > 0) {
    Ctl box;
    if (!lookUp(proc, w.pp(3), box, true) || box.cur()->value == 0) return;
  }
  if (!edit.alive() || !edit.active()) return;
  const std::vector<uint8_t> block = dataEditorInfoBlock(edit.cur()->text.s.c_str());
  const int16_t n = int16_t(uint16_t(block[0]) | uint16_t(block[1]) << 8);
  const HWND host = QUORMGR_32(7);
  const HWND editor = QUORMGR_32(4);
  if (host == 0 || editor == 0) return;
  QUORMGR_52(editor, 22, int16_t(n + 5), block.data(), host);
}

void _CHECKNUMTABLESREQ(const OpWords& w, int32_t proc) {
  Ctl a, b;
  if (!lookUp(proc, w.pp(1), a, true) || !lookUp(proc, w.pp(3), b, true)) return;
  const int32_t countA = a.cur()->value;
  const ProcImage& img = *_PROCEDUREVECTOR[proc].image;
  size_t first = 0, last = 0;
  act::layerRun(img, b.vi, first, last);
  int32_t countB = 0;
  for (size_t j = first; j < last; ++j) {
    const ValueRecord* r = recordAt(proc, j);
    if (r == nullptr || r->value < 0) break;
    countB += r->value;
  }
  if (int64_t(countA) * countB > w.p(5)) {
    QUORMGR_36(3377, 0, 0);
    refuse(proc);
  }
}

void _CHECKVALUEFORSELVARTYPE(const OpWords& w, int32_t proc) {
  Ctl list, edit;
  if (!lookUp(proc, w.pp(3), list, true) || !lookUp(proc, w.pp(1), edit, true)) return;
  // the chosen item: the index the first line of the window stands for
  int32_t index = -1;
  if (const WINDOW win = list.window()) {
    const SLIST all = WIN_LIST_GET_ALL(win);
    if (all != 0) {
      if (const SLIST_ELT e = SLIST_FIRST(all)) {
        SLIST_DATA data = 0;
        SLIST_GET(all, e, &data);
        index = int32_t(data);
      }
      SLIST_DISPOSE(all);
    }
  }
  const SLIST l = list.list();
  if (index < 0 || l == 0 || index >= SLIST_COUNT(l)) return;
  const int32_t type = act::entryType(act::headerOf(l, SLIST_ELT_AT(l, index)));
  const int32_t other = w.pp(7);
  if (type != 1) {
    if (other > 0) _ENABLECTL(act::idWords(other), proc);
    return;
  }
  if (other > 0) {
    _DISABLECTL(act::idWords(other), proc);
    if (!edit.alive()) return;
  }
  if (_VALIDATESTRING(edit.cur()->text.s.c_str(), 36) == 0) {
    QUORMGR_36(w.p(5), 0, 0);
    refuse(proc);
  }
}

}  // extern "C"
