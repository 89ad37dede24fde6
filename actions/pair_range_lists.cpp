// Lists of structured items: pairs of variables built through two statics
// and swapped in place, range items built from a dialog's value controls and
// read back into them, and fixed-column data fields combined from four edits
// and split again.
//
// Item texts are what the command generator later renders, so their layout
// is fixed: a pair is two 9-character parts around host text 3357; a range
// item is host text 3000 applied to the item's text before its "(" and the
// range text; a column field is host text 2058 applied to record, first and
// last column and the name with its format suffix.
//
// Value controls of a range dialog are the controls first, first + 1, ...,
// first + 9 that exist, up to the first missing id.  A slot begins at each
// value control whose id + 9000 is also a control of the procedure and holds
// the unmarked controls after it; slot s belongs to radio button
// first radio + s.
#include "quordlg/pair_range_lists.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "action_support.h"
#include "list_support.h"
#include "engine/host_texts.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_queries.h"
#include "quordlg/control_state.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"
#include "quordlg/syntax.h"
#include "quordlg/text_actions.h"

namespace {

using act::Ctl;
using act::lookUp;
using act::recountList;

constexpr int32_t kPairPart = 9;          // characters of each variable in a pair
constexpr size_t kRangeTextMax = 600;     // characters of a range text
constexpr int32_t kValueControls = 10;    // value controls and radio buttons of a range dialog
constexpr int32_t kSlotMark = 9000;       // id + 9000 present: a slot starts here
constexpr int32_t kStringControlsOffset = 60;

// ---- texts -----------------------------------------------------------------------------

using act::formatTexts;

using act::setText;
using act::textOf;

// Characters a text control holds, its NUL not counted.
int32_t capacityOf(const Ctl& c) {
  const ValueRecord* r = c.cur();
  return r != nullptr && r->text.capacity > 0 ? r->text.capacity - 1 : 0;
}

// The first n bytes of a text, never splitting a double-byte character.
std::string cut(const std::string& s, int32_t n) {
  std::vector<char> buffer(s.begin(), s.end());
  buffer.push_back('\0');
  QUORMGR_118(buffer.data(), int16_t(std::clamp<int32_t>(n, 0, 0x7FFF)));
  return std::string(buffer.data());
}

// A pair part: cut or blank-padded to exactly nine characters.
std::string pairPart(const std::string& s) {
  std::string t = cut(s, kPairPart);
  t.resize(kPairPart, ' ');
  return t;
}

void firstDecimalToPoint(std::string& t) {
  const size_t i = t.find(_CDECIMAL);
  if (i != std::string::npos) t[i] = '.';
}

// A number as a numeric slot takes it: a sign, digits and at most one point.
bool plainNumber(const std::string& t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') digits = true;
    else if (t[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

// ---- list lines --------------------------------------------------------------------------

std::string lineText(WINDOW win, int32_t line) {
  std::vector<char> buffer(1200, '\0');
  if (win == 0 || WIN_LIST_GET_ELT(win, line, buffer.data(), int32_t(buffer.size())) == 0) return {};
  return std::string(buffer.data());
}

using act::itemText;

// The window line replaced in place and kept selected.  False when the
// window refused the new line (the old one stays).
bool replaceLine(WINDOW win, int32_t line, const std::string& text) {
  if (win == 0) return true;
  if (WIN_LIST_ADD(win, line, text.c_str()) == 0) return false;
  WIN_LIST_DELETE(win, line + 1);
  WIN_LIST_SET_SEL(win, line, 1);
  return true;
}

// The element's text replaced, its data kept: the new element takes the
// old one's place and data, the old one leaves the list without its data
// being freed.  The element now at that place (the old one when the list
// refused the new text).
SLIST_ELT replaceItemText(SLIST list, SLIST_ELT e, const std::string& text) {
  if (list == 0 || e == 0) return e;
  SLIST_DATA data = 0;
  SLIST_GET(list, e, &data);
  const SLIST_ELT added = SLIST_ADD(list, e, text.c_str(), data);
  if (added == 0) {
    QUORMGR_31();
    return e;
  }
  SLIST_REM(list, e);
  return added;
}

// Each selected line of a list's window, and the item behind it, given
// the text `rewrite` makes of the line's text; a line it makes nothing of
// stays as it is.  The window's drawing is held meanwhile; notice 5078 at
// most once for lines the window refused.
void rewriteSelected(WINDOW win, SLIST list,
                     const std::function<std::optional<std::string>(const std::string&)>& rewrite) {
  act::RefusedLines note;
  act::Suspended quiet(win);
  const std::vector<int32_t> lines = act::selectedLines(win);
  const std::vector<SLIST_ELT> elements = act::elementsAt(list, lines);
  for (size_t j = 0; j < lines.size(); ++j) {
    const std::optional<std::string> text = rewrite(lineText(win, lines[j]));
    if (!text) continue;
    if (!replaceLine(win, lines[j], *text)) note.refused();
    if (j < elements.size()) replaceItemText(list, elements[j], *text);
  }
}

// A list control's window and value emptied.
void clearList(const Ctl& c) {
  if (const WINDOW win = c.window()) WIN_LIST_CLEAR(win);
  ValueRecord* r = c.cur();
  if (r == nullptr) return;
  if (SLIST l = r->list.get()) {
    SLIST fresh = SLIST_NEW();
    if (fresh != 0) {
      r->list.reset(fresh);
    } else {
      while (SLIST_FIRST(l) != 0) _DELETESLISTELT(l, SLIST_FIRST(l));
    }
  }
  r->value = 0;
  r->selCount = 0;
  r->selIndex = 0;
}

// ---- range dialogs -----------------------------------------------------------------------

struct Slot {
  int32_t offset = 0;        // of its first control from the first value control
  std::vector<Ctl> controls;
};

struct ValueControls {
  std::vector<Slot> slots;
  std::vector<Ctl> all;
  bool unmarkedFirst = false;  // a value control stands before the first marked one
};

bool isEdit(const Ctl& c) { return c.vec().kind == Kind::Edit; }

ValueControls valueControls(int32_t p, int32_t first) {
  ValueControls out;
  for (int32_t k = 0; k < kValueControls; ++k) {
    Ctl c;
    if (!lookUp(p, first + k, c, false)) break;
    out.all.push_back(c);
    Ctl mark;
    if (lookUp(p, first + k + kSlotMark, mark, false)) {
      out.slots.push_back(Slot{k, {c}});
    } else if (out.slots.empty()) {
      out.unmarkedFirst = true;
    } else {
      out.slots.back().controls.push_back(c);
    }
  }
  return out;
}

// Index of the first checked button of the group first + 0..9; the search
// stops silently at the first id the procedure lacks.  The number of buttons
// when none is checked.
int32_t checkedRadio(int32_t p, int32_t first) {
  int32_t k = 0;
  for (; k < kValueControls; ++k) {
    Ctl b;
    if (!lookUp(p, first + k, b, false)) break;
    if (_ISRADIOBTNCHECKED(p, int16_t(first + k)) != 0) return k;
  }
  return k;
}

bool hasControl(int32_t p, int32_t id) {
  Ctl c;
  return lookUp(p, id, c, false);
}

// Whether the variable that the range list's first item names is a string
// variable the engine knows; nullopt for an empty list.
std::optional<bool> firstItemIsString(const Ctl& list) {
  const SLIST l = list.list();
  const SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0;
  if (e == 0) return std::nullopt;
  std::string name = cut(itemText(l, e), 10);
  name = name.substr(0, name.find('('));
  name = name.substr(0, name.find_first_of(" \t"));
  const int32_t index = name.empty() ? 0 : QUORIPC_19(1, name.c_str());
  const VarDescriptor* d = index > 0 ? QUORIPC_53(1, index) : nullptr;
  return d != nullptr && d->type != 1;
}

}  // namespace

std::string _RIGHTALIGNFIELD(const std::string& text, int32_t width) {
  if (width <= 0 || int32_t(text.size()) >= width) return text;
  return std::string(size_t(width) - text.size(), ' ') + text;
}

extern "C" {

// ---- pairs -------------------------------------------------------------------------------

void _COPYSELTOPAIREDSTATIC(const OpWords& w, int32_t p) {
  Ctl l, a, b;
  if (!lookUp(p, w.pp(1), l, true) || !lookUp(p, w.pp(3), a, true) || !lookUp(p, w.pp(5), b, true)) return;
  const WINDOW win = l.window();
  std::vector<std::string> picked;
  {
    act::Suspended quiet(win);
    for (int32_t line : act::selectedLines(win)) {
      picked.push_back(lineText(win, line));
      if (picked.size() == 2) break;
    }
  }
  setText(a, picked.empty() ? std::string() : picked[0]);
  setText(b, picked.size() < 2 ? std::string() : picked[1]);
  if (picked.size() < 2 && w.pp(7) != 0) _DISABLECTL(act::idWords(w.pp(7)), p);
}

void _PAIREDSTATICTOLIST(const OpWords& w, int32_t p) {
  Ctl pairs, origin, a, b;
  if (!lookUp(p, w.pp(1), pairs, true) || !lookUp(p, w.pp(3), origin, true) || !lookUp(p, w.pp(5), a, true) ||
      !lookUp(p, w.pp(7), b, true))
    return;
  const WINDOW from = origin.window();
  if (from != 0 && WIN_LIST_COUNT_SEL(from) > 2) {
    QUORMGR_36(2003, 0, 0);
    return;
  }
  const WINDOW win = pairs.window();
  const SLIST list = pairs.list();
  const int32_t before = win != 0 ? WIN_LIST_COUNT_ALL(win) : (list != 0 ? SLIST_COUNT(list) : 0);
  const int16_t maximum = act::itemMaximumOf(pairs.vec());
  if (maximum > 0 && before >= maximum) {
    QUORMGR_36(1087, 0, 0, maximum);
    act::deselectAll(from);
    _EXECUTEOPCODES(origin.id, p, 8);
    _PROCEDUREVECTOR[p].stop = 1;
    return;
  }
  const std::string first = textOf(a), second = textOf(b);
  if (first.empty() || second.empty()) return;
  const std::optional<std::string> joint = hostText(3357, 64);
  if (!joint) return;
  const std::string item = pairPart(first) + *joint + pairPart(second);
  if (win != 0 && WIN_LIST_ADD(win, -1, item.c_str()) == 0) QUORMGR_38(5078, 0, 0);
  if (list != 0) SLIST_ADD(list, 0, item.c_str(), 0);
  act::deselectAll(from);
  recountList(pairs);
  if (ValueRecord* r = pairs.cur()) r->selIndex = 0;
  if (before == 0) _EXECUTEOPCODES(pairs.id, p, 10);
  if (!pairs.alive()) return;
  if (const WINDOW now = pairs.window()) {
    const int32_t last = WIN_LIST_COUNT_ALL(now) - 1;
    act::deselectAll(now);
    if (last >= 0) {
      WIN_LIST_SET_SEL(now, last, 1);
      _LISTSETTOPINDEX(int16_t(pairs.id), int16_t(std::min<int32_t>(last, INT16_MAX)), p);
    }
  }
  _EXECUTEOPCODES(pairs.id, p, 7);
  if (!pairs.alive()) return;
  _EXECUTEOPCODES(pairs.id, p, 6);
  if (a.alive()) setText(a, std::string());
  if (b.alive()) setText(b, std::string());
}

void _SWAPPAIRINLIST(const OpWords& w, int32_t p) {
  Ctl l;
  if (!lookUp(p, w.pp(1), l, true)) return;
  const std::optional<std::string> joint = hostText(3357, 20);
  if (!joint) return;
  rewriteSelected(l.window(), l.list(), [&](const std::string& t) -> std::optional<std::string> {
    // (1) the first part: up to the joint's "-", without the character before it
    size_t i = t.find_first_not_of('-');
    const size_t dash1 = i == std::string::npos ? std::string::npos : t.find('-', i);
    if (dash1 == std::string::npos) return std::nullopt;  // not a pair: left as it is
    const std::string firstPart = t.substr(i, dash1 - i - 1);
    // (2) the rest of the joint, up to its blank
    i = t.find_first_not_of(' ', dash1 + 1);
    const size_t blank = i == std::string::npos ? std::string::npos : t.find(' ', i);
    if (blank == std::string::npos) return std::nullopt;
    // (3) the second part, up to a further "-" or the end
    i = t.find_first_not_of('-', blank + 1);
    if (i == std::string::npos) return std::nullopt;
    const size_t end = t.find('-', i);
    const std::string secondPart = t.substr(i, end == std::string::npos ? std::string::npos : end - i);
    return secondPart + *joint + firstPart;
  });
  _EXECUTEOPCODES(l.id, p, 6);
}

// ---- ranges ------------------------------------------------------------------------------

void _MOVESELTORANGELIST(const OpWords& w, int32_t p) {
  _MOVESELECTTOLIST(OpWords::fromParams({w.pp(1), w.pp(3), 0, 1, int32_t(uint16_t(w.p(5))) | (int32_t(w.p(6)) << 16)}),
                    p);
}

void _COPYSELTORANGELIST(const OpWords& w, int32_t p) {
  Ctl s, r;
  if (!lookUp(p, w.pp(1), s, true) || !lookUp(p, w.pp(3), r, true)) return;
  const WINDOW sw = s.window(), rw = r.window();
  const int16_t mask = act::typeMaskOf(r.vec());
  const int32_t compatible = _COUNTCOMPATIBLESEL(int16_t(s.id), s.list(), r.list(), mask, 0, p);
  const int32_t selected = sw != 0 ? WIN_LIST_COUNT_SEL(sw) : 0;
  const int32_t present = act::lineCount(rw);
  const int16_t maximum = act::itemMaximumOf(r.vec());
  // a maximum of 0 sets no limit
  if (compatible > 0 && (maximum == 0 || selected < maximum) && present == 0) {
    _TRANSFERSELWITHTEXT(int16_t(s.id), int16_t(r.id), s.list(), r.list(), mask, act::isSourceList(r.vec()) ? 1 : 0, 1,
                         w.p(5), w.p(7), p);
    if (!r.alive()) return;
    _EXECUTEOPCODES(r.id, p, 10);
    if (s.alive() && act::lineCount(s.window()) == 0) _EXECUTEOPCODES(s.id, p, 11);
    return;
  }
  if (compatible <= 0 && selected > 0)
    _LISTLIMITALERT(maximum, int16_t(std::min<int32_t>(present, INT16_MAX)),
                    int16_t(std::min<int32_t>(selected, INT16_MAX)), 0);
}

void _REPLACESELFROMRANGE(const OpWords& w, int32_t p) {
  const std::optional<std::string> itemFormat = hostText(3000, 128);
  if (!itemFormat) return;
  const std::optional<std::string> listSep = hostText(3013, 20);
  if (!listSep) return;
  int32_t first = w.pp(5);
  bool twoValues = false;
  if (first > kSlotMark) {
    twoValues = true;
    first -= kSlotMark;
  }
  int32_t firstRadio = w.pp(7);
  Ctl range;
  if (!lookUp(p, w.pp(3), range, true)) return;
  bool strings = false;
  if (range.vec().kind == Kind::VList) {
    const std::optional<bool> isString = firstItemIsString(range);
    if (!isString) {
      act::internalError("DCT002");
      _PROCEDUREVECTOR[p].stop = 1;
      return;
    }
    strings = *isString;
    if (strings && w.pp(1) == 0) {
      first += kStringControlsOffset;
      firstRadio = 0;
    }
  }
  const ValueControls vc = valueControls(p, first);
  Slot slot;
  if (firstRadio != 0) {
    const int32_t r = checkedRadio(p, firstRadio);
    if (r >= int32_t(vc.slots.size())) return;  // none checked, or a button without a slot
    slot = vc.slots[size_t(r)];
    if (!slot.controls.empty() && slot.controls[0].isList()) slot.controls.resize(1);
  } else {
    slot.controls = vc.all;
  }
  if (slot.controls.size() != 2) twoValues = false;
  std::string joinTwo;
  if (twoValues) {
    const std::optional<std::string> t = hostText(3402, 128);
    if (!t) return;
    joinTwo = *t;
  }

  // The range text, up to the first piece that would not fit.
  std::string text;
  bool full = false;
  auto add = [&](const std::string& separator, std::string value) -> bool {
    if (strings) {
      value = _SMARTQUOTE(value);
    } else {
      firstDecimalToPoint(value);
      if (!plainNumber(value)) {
        QUORMGR_36(1108, 0, 0);
        return false;
      }
    }
    const std::string piece = (text.empty() ? std::string() : separator) + value;
    if (text.size() + piece.size() > kRangeTextMax) {
      if (!full) QUORMGR_36(3403, 0, 0);
      full = true;
      return true;
    }
    text += piece;
    return true;
  };
  for (size_t k = 0; k < slot.controls.size() && !full; ++k) {
    const Ctl& c = slot.controls[k];
    const std::string& separator = twoValues ? joinTwo : *listSep;
    if (c.isList()) {
      const SLIST l = c.list();
      for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0 && !full; e = SLIST_NEXT(l, e))
        if (!add(*listSep, itemText(l, e))) return;
      continue;
    }
    std::string value;
    _GETTEXTCONTROLVALUE(p, int16_t(c.id), &value);
    if (value.empty() || value[0] == '?') return;
    if (!add(separator, value)) return;
  }

  // Every selected range item gets the new range text; its element data stays.
  rewriteSelected(range.window(), range.list(), [&](const std::string& old) -> std::optional<std::string> {
    const size_t paren = old.find('(');
    if (paren == std::string::npos) return std::nullopt;
    return formatTexts(*itemFormat, {old.substr(0, paren), text});
  });
}

void _SETRANGEFROMSEL(const OpWords& w, int32_t p) {
  const std::optional<std::string> listSep = hostText(3013, 128);
  if (!listSep) return;
  const std::optional<std::string> joinTwo = hostText(3402, 128);
  if (!joinTwo) return;
  Ctl range;
  if (!lookUp(p, w.pp(1), range, true)) return;
  const int32_t first = w.pp(3);
  const ValueControls vc = valueControls(p, first);
  if (vc.unmarkedFirst) {
    act::internalError("TXT004");
    return;
  }
  const WINDOW win = range.window();
  const std::vector<int32_t> lines = act::selectedLines(win);
  int32_t form = -1;
  bool special = false, joined = false;
  std::string values;
  if (lines.size() == 1) {
    const std::string t = lineText(win, lines[0]);
    const size_t paren = t.find('(');
    if (paren == std::string::npos) {
      act::internalError("TXT005");
      return;
    }
    values = t.substr(paren + 1);
    special = values.find('?') != std::string::npos;
    int32_t separators = 0;
    for (size_t i = 0; i < values.size();) {
      if (!joinTwo->empty() && values.compare(i, joinTwo->size(), *joinTwo) == 0) {
        joined = true;
        break;
      }
      if (!listSep->empty() && values.compare(i, listSep->size(), *listSep) == 0) {
        ++separators;
        i += listSep->size();
        continue;
      }
      if (values[i] == '\'' || values[i] == '"') {
        i += _SKIPQUOTEDSTRING(std::string_view(values).substr(i)).value_or(1);
        continue;
      }
      const char* next = QUORMGR_126(values.c_str() + i);
      i = next != nullptr && next > values.c_str() + i ? size_t(next - values.c_str()) : i + 1;
    }
    form = joined ? 2 : separators > 1 ? 3 : 1 + separators;
  }

  // An item with a "?" holds values still to be chosen: its edits show the
  // host's texts for them.
  auto valueOrResource = [&](const std::string& value, int32_t offset) {
    if (special && w.pp(7) != 0) return hostText(w.pp(7) + offset, 256).value_or(std::string());
    return value;
  };
  auto checkRadio = [&](size_t slotIndex, const std::string& low) {
    if (low.empty() || w.pp(5) <= 0) return;
    const int32_t id = w.pp(5) + int32_t(slotIndex);
    if (hasControl(p, id)) _CHECKRADIO(act::idWords(id), p);
  };

  if (form == 1 || form == 2) {
    std::string low, high;
    _PARSERANGETEXT(values.c_str(), low, high, joined ? 1 : 0);
    const size_t want = size_t(form);
    for (size_t s = 0; s < vc.slots.size(); ++s) {
      const Slot& slot = vc.slots[s];
      if (slot.controls.size() != want || !std::all_of(slot.controls.begin(), slot.controls.end(), isEdit)) continue;
      _SETRANGETEXT(p, int16_t(slot.controls[0].id), valueOrResource(low, slot.offset).c_str());
      if (form == 2) _SETRANGETEXT(p, int16_t(slot.controls[1].id), valueOrResource(high, slot.offset + 1).c_str());
      checkRadio(s, low);
      return;
    }
    act::internalError(form == 1 ? "TXT006" : "TXT007");
    return;
  }
  if (form == 3) {
    // a slot that starts with a list is that list alone, as when items are built
    for (const Slot& slot : vc.slots) {
      if (!slot.controls[0].isList()) continue;
      const Ctl& l = slot.controls[0];
      clearList(l);
      const WINDOW lw = l.window();
      const SLIST list = l.list();
      act::RefusedLines note;
      std::string word;
      for (size_t i = 0; i < values.size();) {
        const char* at = values.c_str() + i;
        const char* next = QUORMGR_126(at);
        const size_t len = next != nullptr && next > at ? size_t(next - at) : 1;
        const bool wordChar = len > 1 || QUORMGR_86(int16_t(uint8_t(values[i]))) != 0;
        if (wordChar) {
          word.append(values, i, len);
        } else if (!word.empty()) {
          if (lw != 0 && WIN_LIST_ADD(lw, -1, word.c_str()) == 0) note.refused();
          if (list != 0) SLIST_ADD(list, 0, word.c_str(), 0);
          word.clear();
        }
        i += len;
      }
      recountList(l);
      return;
    }
    act::internalError("TXT008");
    return;
  }
  for (const Ctl& c : vc.all) {
    if (isEdit(c)) _SETRANGETEXT(p, int16_t(c.id), "");
    else if (c.isList()) clearList(c);
  }
}

void _RANGEDLGGOTORBEDIT(const OpWords& w, int32_t p) {
  const int32_t index = checkedRadio(p, w.pp(3));
  if (index == 0) {
    _SETFOCUSTOEDIT(act::idWords(w.pp(1)), p);
    return;
  }
  const ValueControls vc = valueControls(p, w.pp(1));
  if (index >= int32_t(vc.slots.size())) {
    act::internalError("TXT012");
    return;
  }
  const Ctl& head = vc.slots[size_t(index)].controls[0];
  if (isEdit(head)) {
    _SETFOCUSTOEDIT(act::idWords(head.id), p);
    return;
  }
  Ctl after;
  if (!lookUp(p, head.id + 1, after, false) || !isEdit(after)) {
    act::internalError("TXT013");
    return;
  }
  _SETFOCUSTOEDIT(act::idWords(after.id), p);
}

// ---- column fields -----------------------------------------------------------------------

void _COMBINEFIELDS(const OpWords& w, int32_t p) {
  const int32_t base = w.pp(1);
  Ctl name, record, firstCol, lastCol, format, target, widths;
  if (!lookUp(p, base, name, true) || !lookUp(p, base + 1, record, true) || !lookUp(p, base + 2, firstCol, true) ||
      !lookUp(p, base + 3, lastCol, true) || !lookUp(p, w.pp(3), format, true) || !lookUp(p, w.pp(5), target, true) ||
      !lookUp(p, w.pp(9), widths, true))
    return;
  std::string firstText = textOf(firstCol), lastText = textOf(lastCol);
  if (lastText.empty()) {
    lastText = firstText;
    setText(lastCol, lastText);
  }
  const int32_t from = _SAFEATOL(firstText.c_str()), to = _SAFEATOL(lastText.c_str());
  auto refuse = [&](int16_t alert) {
    QUORMGR_36(alert, 0, 0);
    _PROCEDUREVECTOR[p].stop = 1;
    _SETFOCUSTOEDIT(act::idWords(base + 2), p);
  };
  if (to < from) return refuse(2060);
  const int64_t width = int64_t(to) - from + 1;
  // "smallest,largest"; a number that is not there sets no limit
  const std::string limits = textOf(widths);
  const size_t comma = limits.find(',');
  const std::string lowText = limits.substr(0, comma);
  const std::string highText = comma == std::string::npos ? std::string() : limits.substr(comma + 1);
  int32_t smallest = 0, largest = 0;
  if (_BPARSEINT32(lowText.c_str(), &smallest) != 0 && width < smallest) return refuse(5102);
  if (_BPARSEINT32(highText.c_str(), &largest) != 0 && width > largest) return refuse(5103);

  const std::optional<std::string> itemFormat = hostText(2058, 128);
  if (!itemFormat) return;
  std::string suffix;
  const WINDOW dialog = format.inUse() ? _GETDIALOGWINDOW(p, _PROCEDUREVECTOR[p].currentDialog) : 0;
  std::string shown;
  if (dialog != 0) {
    const int16_t sel = _DLG_DROPDOWN_GET_SEL_INDEX(dialog, int16_t(format.id));
    std::vector<char> buffer(256, '\0');
    if (sel >= 0 && _DLG_DROPDOWN_GET_ELT(dialog, int16_t(format.id), sel, buffer.data(), int16_t(buffer.size())) != 0)
      shown = buffer.data();
  } else if (const ValueRecord* r = format.cur(); r != nullptr && r->list) {
    shown = itemText(r->list.get(), SLIST_ELT_AT(r->list.get(), r->value));
  }
  if (const size_t paren = shown.rfind('('); paren != std::string::npos) suffix = shown.substr(paren);
  const std::string item =
      formatTexts(*itemFormat, {_RIGHTALIGNFIELD(textOf(record), capacityOf(record)),
                                _RIGHTALIGNFIELD(firstText, capacityOf(firstCol)),
                                _RIGHTALIGNFIELD(lastText, capacityOf(lastCol)), textOf(name) + suffix});
  setText(target, item);
}

void _SPLITFIELD(const OpWords& w, int32_t p) {
  const int32_t base = w.pp(1);
  Ctl name, record, firstCol, lastCol, format, source;
  if (!lookUp(p, base, name, true) || !lookUp(p, base + 1, record, true) || !lookUp(p, base + 2, firstCol, true) ||
      !lookUp(p, base + 3, lastCol, true) || !lookUp(p, w.pp(5), source, true) || !lookUp(p, w.pp(3), format, true))
    return;
  const std::string t = textOf(source);
  size_t i = 0;
  auto number = [&]() {
    while (i < t.size() && !(t[i] >= '0' && t[i] <= '9')) ++i;
    const size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return t.substr(start, i - start);
  };
  const std::string rec = number(), from = number(), to = number();
  while (i < t.size() && t[i] == ' ') ++i;
  const size_t paren = t.find('(', i);
  const std::string fieldName = t.substr(i, paren == std::string::npos ? std::string::npos : paren - i);

  int32_t index = 0;
  if (const size_t last = t.rfind('('); last != std::string::npos) {
    const std::string suffix = t.substr(last);
    const int32_t items = format.vec().dropCount();
    for (int32_t k = 0; k < items; ++k) {
      std::vector<char> buffer(31, '\0');
      if (GET_RES_STR(2020 + k, buffer.data(), 30) == nullptr) continue;
      if (std::string(buffer.data()).find(suffix) != std::string::npos) {
        index = k;
        break;
      }
    }
  }
  _SELECTDROPDOWNITEM(OpWords::fromParams({format.id, index, p + 100, 0, 0}), p);
  if (w.pp(7) != 0) _SETTEXT(OpWords::fromParams({w.pp(7), w.pp(9) + index, 0, 0, 0}), p);
  if (name.alive()) setText(name, fieldName);
  if (record.alive()) setText(record, rec);
  if (firstCol.alive()) setText(firstCol, from);
  if (lastCol.alive()) setText(lastCol, to);
}

void _MAXREC_DLFX(const OpWords& w, int32_t p) {
  Ctl l, e;
  if (!lookUp(p, w.pp(1), l, true) || !lookUp(p, w.pp(3), e, true)) return;
  int32_t highest = 0;
  const SLIST list = l.list();
  for (SLIST_ELT el = list != 0 ? SLIST_FIRST(list) : 0; el != 0; el = SLIST_NEXT(list, el)) {
    int n = 0;
    if (QUORMGR_80(itemText(list, el).c_str(), "%d", &n) == 1) highest = std::max<int32_t>(highest, n);
  }
  setText(e, std::to_string(highest));
}

}  // extern "C"
