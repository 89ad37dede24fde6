// Text actions: clearing, copying and moving texts, numbers and resource
// texts put into controls, an edit's text added to a list or replacing its
// selected item, concatenations, the condition and global texts of statics,
// a name split from its format, a new name checked against a list.
//
// Texts are read from and written to a control's current value, and its
// window is kept in step while the working copy is in use.  Every write goes
// through setText(), which cuts the text to the control's capacity.
#include "quordlg/text_actions.h"

#include <algorithm>
#include <string>

#include "action_support.h"
#include "engine/host_texts.h"
#include "quordlg/callbacks.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"

namespace {

using act::Ctl;
using act::lookUp;

// Radio buttons and list controls are not texts here: callers reject them or take their text as
// empty.
bool isText(const Ctl& c) { return c.vec().kind == Kind::Edit || c.vec().kind == Kind::Static; }

using act::setText;
using act::textOf;

// At most `capacity` characters; empty when missing (no alert).
std::string resource(int32_t number, int32_t capacity) {
  // The size passed on counts the terminating zero byte, so a caller asking for 9 characters
  // passes 10.
  return hostTextIfAny(number, capacity + 1).value_or(std::string());
}

// Only the first decimal character changes, and a text without one stays as it is. With a comma as
// _CDECIMAL, "3,5" becomes "3.5".
void firstDecimalToPoint(std::string& t) {
  const size_t i = t.find(_CDECIMAL);
  if (i != std::string::npos) t[i] = '.';
}

// Only the low four bits name the kind; higher bits are ignored, so 0x14 counts as 4.
bool decimalKind(int16_t kind) { return (kind & 0xF) == 4 || (kind & 0xF) == 5; }
// Uniqueness is bit 0 of the type mask, while numeric order needs the whole mask to be 2 or 3. A
// mask of 3 is therefore both unique and ordered, and a mask of 1 is unique but keeps the order of
// entry.
bool uniqueItems(const ControlVector& v) { return (act::typeMaskOf(v) & 1) != 0; }
bool numericOrder(const ControlVector& v) { return act::typeMaskOf(v) == 2 || act::typeMaskOf(v) == 3; }

// Adds a text to a string list at a window index: the head for 0, after the
// element before it for a positive index, the end for -1 or past the end.
void addAt(SLIST list, int32_t index, const std::string& text) {
  if (list == 0) return;
  if (index == 0) {
    _QUORSLISTADDATTOP(list, text.c_str(), 0);
    return;
  }
  // A zero element makes SLIST_ADD append, so -1 and an index past the end need no branch of their
  // own. Index 3 goes after element 2, and an index equal to the count goes after the last
  // element.
  SLIST_ELT after = 0;
  if (index > 0 && index <= SLIST_COUNT(list)) after = _SLISTELTFROMINDEX(list, index - 1);
  SLIST_ADD(list, after, text.c_str(), 0);
}

// Upper case of the ASCII letters only.
std::string upper(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  return s;
}

// The current dialog's window of a procedure.
WINDOW currentDialogWindow(int32_t p) { return _GETDIALOGWINDOW(p, _GETCURRENTDIALOG(p)); }

// Puts a resource text into a radio button, edit or static; res 0 stands for the empty text, which
// callers use to clear a control. With insert set, an edit that has a window gets the text in
// place of its selection instead of its whole content.
void setTextFromResource(int32_t p, int32_t id, int32_t res, bool insert) {
  Ctl c;
  if (!lookUp(p, id, c, true)) return;
  std::string text = res != 0 ? resource(res, 255) : std::string();
  ValueRecord* r = c.cur();
  if (r == nullptr) return;
  const Kind kind = c.vec().kind;
  // An edit with a decimal validation shows its number with the decimal character in use, so the
  // first point of the resource text is exchanged. This is the reverse of firstDecimalToPoint().
  if (decimalKind(r->validation) && kind == Kind::Edit) {
    const size_t i = text.find('.');
    if (i != std::string::npos) text[i] = _CDECIMAL;
  }
  if (kind == Kind::Radio) {
    // For a radio button only the window title changes; the text in its value record is left
    // alone.
    if (const WINDOW win = c.window()) SET_TITLE(win, text.c_str());
  } else if (kind == Kind::Edit && insert) {
    const WINDOW win = c.window();
    // Without a window there is no selection to replace, so the whole text is set.
    if (win == 0) {
      setText(c, text);
      return;
    }
    _REPLACE_EDIT_SELECT(currentDialogWindow(p), int16_t(id), text.c_str(), p, 1);
    // The control is checked again after the window call, before its record is written.
    if (!c.alive() || c.cur() == nullptr) return;
    // The window now holds the merged text, so it is read back into the record. The capacity
    // counts the zero byte, and at least one byte is kept so that the buffer is not empty.
    std::string buf(size_t(std::max<int16_t>(c.cur()->text.capacity, 1)), '\0');
    if (GET_TITLE(win, buf.data(), int32_t(buf.size())) != nullptr) c.cur()->text.assign(buf.c_str());
  } else if (kind == Kind::Edit || kind == Kind::Static) {
    setText(c, text);
  }
}

// Focuses and selects an edit, and stops the op list.
void refuseName(int32_t p, int32_t id) {
  _SETFOCUSTOEDIT(act::idWords(id), p);
  // The focus call comes first, so the procedure's image is checked again before its stop mark is
  // set.
  if (act::imageOf(p) != nullptr) _PROCEDUREVECTOR[p].stop = 1;
}

}  // namespace

std::string _CHECKEDFORMAT(const std::string& format, const std::string& first, const std::string& second) {
  return act::formatTexts(format, {first, second});
}

void _CLEARTEXT(const OpWords& w, int32_t p) {
  Ctl c;
  if (!lookUp(p, w.pp(1), c, true)) return;
  // Record and window are cleared independently: a control lacking either one still has the other
  // cleared.
  if (ValueRecord* r = c.cur()) r->text.s.clear();
  if (const WINDOW win = c.window()) SET_TITLE(win, "");
}

void _COPYEDITTEXT(const OpWords& w, int32_t p) {
  Ctl s, t;
  if (!lookUp(p, w.pp(1), s, true) || !lookUp(p, w.pp(3), t, true)) return;
  if (!s.active() || !t.active()) return;
  if (!isText(s)) {
    act::internalError("TXT001");
    return;
  }
  if (!isText(t)) {
    act::internalError("TXT002");
    return;
  }
  setText(t, textOf(s));
}

void _MOVEEDITTEXT(const OpWords& w, int32_t p) {
  Ctl s, t;
  if (!lookUp(p, w.pp(1), s, true) || !lookUp(p, w.pp(3), t, true)) return;
  // Both controls must have the same type mask; otherwise message 1121 appears and neither text
  // changes.
  if (act::typeMaskOf(s.vec()) != act::typeMaskOf(t.vec())) {
    QUORMGR_38(1121, 0, 0);
    return;
  }
  // The text is copied out before anything is written, and the source is emptied last. If both
  // operands name the same control, it ends up empty.
  const std::string text = textOf(s);
  setText(t, text);
  setText(s, std::string());
}

// Replaces the selected list line with the edit's text by inserting the new line first and
// deleting the old one afterwards. The same indices serve the window and the string list, so both
// must hold the same items in the same order.
void _EDITTOSELECTION(const OpWords& w, int32_t p) {
  Ctl e, l;
  if (!lookUp(p, w.pp(1), e, true) || !lookUp(p, w.pp(3), l, true)) return;
  const WINDOW win = l.window();
  if (win == 0 || l.cur() == nullptr) return;
  // without a selected line there is nothing to replace
  int32_t s = WIN_LIST_GET_SEL_INDEX(win);
  if (s < 0) return;
  std::string text = textOf(e);
  if (w.pp(7) != 0) firstDecimalToPoint(text);
  SLIST list = l.list();
  WIN_LIST_SUSPEND(win);
  int32_t at = 0;
  // A result of 0 means the text is already in the list: the edit is emptied, the selected line
  // stays, and the window must be resumed before leaving.
  if (uniqueItems(l.vec()) && list != 0 && _LBOX_UNIQUE(list, text.c_str(), &at) == 0) {
    setText(e, std::string());
    WIN_LIST_RESUME(win);
    return;
  }
  int32_t pos = s;
  if (numericOrder(l.vec())) {
    pos = _FINDNUMERICINSERTPOS(win, text.c_str());
    if (pos < 0) pos = WIN_LIST_COUNT_ALL(win);
    if (pos <= s) ++s;
  } else {
    // In an unordered list the new line takes the selected place and pushes the old one down by
    // one.
    ++s;
  }
  if (WIN_LIST_ADD(win, pos, text.c_str()) == 0) QUORMGR_38(5078, 0, 0);
  addAt(list, pos, text);
  WIN_LIST_DELETE(win, s);
  if (list != 0 && s < SLIST_COUNT(list)) _DELETESLISTELTBYINDEX(list, s);
  WIN_LIST_RESUME(win);
  l.cur()->value = int16_t(WIN_LIST_COUNT_ALL(win));
  setText(e, std::string());
}

void _SETVALUEFOREDIT(const OpWords& w, int32_t p) {
  Ctl e;
  if (!lookUp(p, w.pp(1), e, true)) return;
  // Other kinds of control are passed over without a message.
  if (e.vec().kind != Kind::Edit) return;
  setText(e, std::to_string(w.p(3)));
}

void _SETTEXT(const OpWords& w, int32_t p) { setTextFromResource(p, w.pp(1), w.pp(3), w.pp(5) != 0); }

void _CATEDIT(const OpWords& w, int32_t p) {
  Ctl a, b, t;
  if (!lookUp(p, w.pp(1), a, true) || !lookUp(p, w.pp(3), b, true) || !lookUp(p, w.pp(5), t, true)) return;
  // The target and the first source must be active; an inactive second source is allowed and only
  // changes how the result is formed.
  if (!t.active() || !a.active() || !isText(t)) return;
  const std::string first = isText(a) ? textOf(a) : std::string();
  const bool second = b.active();
  const std::string other = second && isText(b) ? textOf(b) : std::string();
  // With nothing to join, the target keeps its present text.
  if (first.empty() && other.empty()) return;
  std::string result;
  if (const int32_t fmt = w.pp(7)) {
    // The choice depends on whether the second control is active, not on its text: an active but
    // empty one still uses the two-part format. If the operand is 40, resource 40 formats both
    // texts and resource 41 the first alone.
    result = second ? _CHECKEDFORMAT(resource(fmt, 9), first, other) : _CHECKEDFORMAT(resource(fmt + 1, 9), first, {});
  } else {
    result = first + other;
  }
  setText(t, result);
}

void _SETCONDITIONTEXT(const OpWords& w, int32_t p) {
  Ctl s, g, e;
  if (!lookUp(p, w.pp(1), s, true) || !lookUp(p, w.pp(3), g, true) || !lookUp(p, w.pp(5), e, true)) return;
  Ctl l;
  if (w.pp(7) != 0 && !lookUp(p, w.pp(7), l, true)) return;
  const ValueRecord* gr = g.cur();
  // A zero value in the second control means no condition applies: the static is emptied and the
  // list selection below is not touched.
  if (gr == nullptr || gr->value == 0) {
    setText(s, std::string());
    return;
  }
  const std::string suffix = resource(3401, 19);
  int16_t width = 0, height = 0;
  if (_GETCONTROLSIZE(p, int16_t(s.id), &width, &height) == 0) width = 100;
  // Five percent of the width is kept as a margin, and the suffix's width is set aside in advance.
  // A static 200 wide with a suffix of 12 leaves 200 - 10 - 12 = 178.
  const int32_t room = int32_t(width) - int32_t(double(width) * 0.05) - _GETCONTROLTEXTWIDTH(p, int16_t(s.id), suffix.c_str());
  // the suffix always fits the static: the condition part is what is cut
  const int32_t capacity = s.cur() != nullptr ? std::max<int32_t>(s.cur()->text.capacity - 1, 0) : 0;
  // The limit is in characters and leaves space for the suffix in both bounds. A capacity of 100
  // gives 99 characters, and a suffix of 3 brings the limit to 96. It can be negative when the
  // capacity is smaller than the suffix.
  const int32_t limit = std::min<int32_t>(511 - int32_t(suffix.size()), capacity - int32_t(suffix.size()));
  const std::string source = textOf(e);
  std::string out;
  bool cut = false;
  for (size_t i = 0; i < source.size(); ++i) {
    if (_GETCONTROLTEXTWIDTH(p, int16_t(s.id), out.c_str()) > room || int32_t(out.size()) > limit) {
      cut = true;
      break;
    }
    const char ch = source[i];
    // A static takes a single ampersand as the mark of an access key, so it is doubled to be
    // shown. The doubled form counts in both the width and the length.
    if (ch == '&') out += "&&";
    else if (ch == '\r' || ch == '\n') out += ' ';
    else out += ch;
  }
  // The loop tests before adding, so the last character, or its doubled ampersand, may have passed
  // the limit unnoticed.
  if (!cut && int32_t(out.size()) > limit) cut = true;
  if (cut) {
    if (int32_t(out.size()) > limit) out.resize(size_t(std::max(limit, 0)));
    out += suffix;
  }
  setText(s, out);
  // The list operand is optional; when given, its first line becomes selected once the text is
  // set.
  if (l.alive())
    if (const WINDOW lw = l.window()) WIN_LIST_SET_SEL(lw, 0, 1);
}

void _TOKENEDIT(const OpWords& w, int32_t p) {
  Ctl name, width, src;
  if (!lookUp(p, w.pp(1), name, true) || !lookUp(p, w.pp(3), width, true) || !lookUp(p, w.pp(5), src, true)) return;
  const std::string text = textOf(src);
  // The name ends at the first blank or bracket, whichever comes first; without either the whole
  // text is the name. "AGE (F8)" gives "AGE".
  const std::string varName = text.substr(0, std::min(text.find(' '), text.find('(')));
  // a string format: "(" directly followed by A or AHEX and the width digits
  std::string digits;
  bool isString = false;
  const size_t open = text.find('(');
  if (open != std::string::npos) {
    size_t i = open + 1;
    // AHEX is tested before the single A, which would match it too and then find no digits.
    // "(A12)" gives 12 and "(AHEX16)" gives 16, while "(A)" and "(ADATE10)" are not string formats
    // because no digit follows directly.
    if (text.compare(i, 4, "AHEX") == 0) i += 4;
    else if (i < text.size() && text[i] == 'A') i += 1;
    else i = std::string::npos;
    if (i != std::string::npos) {
      size_t j = i;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      if (j > i) {
        isString = true;
        digits = text.substr(i, j - i);
      }
    }
  }
  const int32_t radio = w.pp(7);
  // The operand names the button for other formats, and the next id is the one for strings.
  _CHECKRADIO(act::idWords(isString ? radio + 1 : radio), p);
  if (!name.alive()) return;
  setText(name, varName);
  // Width and focus are set for string formats only; otherwise the width control keeps its text.
  if (!isString) return;
  setText(width, digits);
  _SETFOCUSTOCONTROL(p, w.pp(9));
}

// Checks a new variable name first against the naming rules, then against the names in a list. A
// refusal puts the focus back on the edit and stops the op list; an accepted name is written back
// in upper case without trailing blanks.
void _VARVALIDATION(const OpWords& w, int32_t p) {
  Ctl e, l;
  if (!lookUp(p, w.pp(1), e, true) || !lookUp(p, w.pp(3), l, true)) return;
  Ctl change, dup;
  const bool hasChange = w.pp(7) != 0 && lookUp(p, w.pp(7), change, true);
  if (w.pp(9) != 0 && !lookUp(p, w.pp(9), dup, true)) return;
  std::string name;
  if (const WINDOW win = e.window()) {
    // Fourteen characters and the zero byte; the branch without a window cuts to the same length.
    char buf[15] = {};
    if (GET_TITLE(win, buf, sizeof buf) != nullptr) name = buf;
  } else {
    name = textOf(e).substr(0, 14);
  }
  name = upper(name);
  int16_t pos = 0;
  if (const int16_t alert = act::nameRuleAlert(_DIVART(std::string_view(name), &pos))) {
    QUORMGR_36(alert, 0, 0);
    refuseName(p, e.id);
    return;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const WINDOW lw = l.window();
  // While an existing entry is being changed, its own line is selected and must not count as a
  // duplicate, or an unchanged name would be refused. -1 matches no line.
  const int32_t skipLine = hasChange && change.active() && lw != 0 ? WIN_LIST_GET_SEL_INDEX(lw) : -1;
  const size_t skip = size_t(std::max<int16_t>(w.p(5), 0));
  const auto sameName = [&](std::string line) {
    // Lines may carry a fixed number of leading characters before the name, and a line no longer
    // than that yields an empty name. With skip 2, "1 age(F8)" becomes "age" and compares as
    // "AGE".
    line = line.size() > skip ? line.substr(skip) : std::string();
    line = line.substr(0, std::min(line.find('('), line.find(' ')));
    return upper(line) == name;
  };
  bool duplicate = false;
  if (lw != 0) {
    const int32_t n = WIN_LIST_COUNT_ALL(lw);
    char buf[512];
    for (int32_t i = 0; i < n && !duplicate; ++i) {
      if (i == skipLine) continue;
      if (WIN_LIST_GET_ELT(lw, i, buf, sizeof buf) != 0 && sameName(buf)) duplicate = true;
    }
  } else if (SLIST list = l.list()) {
    for (SLIST_ELT it = SLIST_FIRST(list); it != 0 && !duplicate; it = SLIST_NEXT(list, it))
      duplicate = sameName(SLIST_GET(list, it, nullptr));
  }
  if (duplicate) {
    QUORMGR_36(2012, 0, 0);
    refuseName(p, e.id);
    if (w.pp(9) != 0) _DISABLECTL(act::idWords(w.pp(9)), p);
    return;
  }
  setText(e, name);
}

void _SETVALIDATION(const OpWords& w, int32_t p) {
  Ctl e;
  if (!lookUp(p, w.pp(1), e, false)) return;
  if (e.vec().kind != Kind::Edit) {
    act::internalError("TXT003");
    return;
  }
  // Only the rule is stored; the present text is not checked against it here.
  // setTextFromResource() later reads its low four bits.
  e.cur()->validation = w.p(3);
}

// Mode 2 shows the weight variable in one static; mode 1 shows the split variables over three
// statics with consecutive ids, a heading and two lines of names. Other modes do nothing.
void _SETGLOBALTEXT(const OpWords& w, int32_t p) {
  const int32_t what = w.pp(1), id = w.pp(3), res = w.pp(5);
  Ctl s;
  if (!lookUp(p, id, s, true) || !s.active()) return;
  std::string weight;
  if (const VarDescriptor* d = _WEIGHTVARINDEX > 0 ? QUORIPC_53(1, _WEIGHTVARINDEX) : nullptr)
    weight.assign(d->name, strnlen(d->name, sizeof d->name));
  if (what == 2) {
    // The resources come in pairs: res is the text without a weight variable, res + 1 the lead-in
    // to its name.
    if (weight.empty()) setTextFromResource(p, id, res, false);
    else setText(s, resource(res + 1, 99) + weight);
    return;
  }
  if (what != 1) return;
  Ctl first, second;
  if (!lookUp(p, id + 1, first, true) || !lookUp(p, id + 2, second, true)) return;
  // All three statics are emptied first, so a shorter list of names leaves nothing behind from a
  // longer one.
  for (int32_t k = 0; k < 3; ++k) setTextFromResource(p, id + k, 0, false);
  const std::string split = _PSZSPLITVARS != nullptr ? _PSZSPLITVARS : "";
  if (split.empty()) {
    setTextFromResource(p, id, res, false);
    return;
  }
  setTextFromResource(p, id, res + 1, false);
  // The names are broken after the fourth blank, which stays on the first line: "A B C D E F"
  // becomes "A B C D " and "E F". With fewer blanks the second line stays empty.
  size_t blank = std::string::npos;
  int blanks = 0;
  for (size_t i = 0; i < split.size(); ++i)
    if (split[i] == ' ' && ++blanks == 4) {
      blank = i;
      break;
    }
  if (!first.alive() || !second.alive()) return;
  if (blank == std::string::npos) {
    setText(first, split);
  } else {
    setText(first, split.substr(0, blank + 1));
    setText(second, split.substr(blank + 1));
  }
}

void _COMPOSELIMITEDTEXT(const OpWords& w, int32_t p) {
  Ctl t, s;
  if (!lookUp(p, w.pp(1), t, true) || !lookUp(p, w.pp(3), s, true)) return;
  const std::string suffix = resource(6585, 255);
  const std::string source = textOf(s);
  std::string out;
  // Source and suffix together stay within 120 characters, with the suffix kept whole where it
  // fits. For a suffix of 20, a source of 99 is unchanged, while one of 100 is cut to 97 plus
  // three dots, which makes 120 in total.
  if (source.size() + suffix.size() < 120) {
    out = source;
  } else {
    const int32_t keep = std::max<int32_t>(120 - int32_t(suffix.size()) - 3, 0);
    out = source.substr(0, size_t(keep)) + "...";
  }
  setText(t, out + suffix, false);
}

void _APPENDSTRINGTOLIST(const OpWords& w, int32_t p) {
  Ctl l;
  if (!lookUp(p, w.pp(1), l, true) || l.cur() == nullptr) return;
  const std::string text = resource(w.p(3), 19);
  SLIST list = l.list();
  const int32_t before = list != 0 ? SLIST_COUNT(list) : 0;
  const int16_t max = act::itemMaximumOf(l.vec());
  // A maximum of 0 means no limit. The count comes from the string list, not from the window.
  if (max != 0 && before >= max) {
    QUORMGR_38(1122, 0, 0);
    return;
  }
  if (const WINDOW win = l.window())
    if (WIN_LIST_ADD(win, -1, text.c_str()) == 0) QUORMGR_38(5078, 0, 0);
  if (list != 0) SLIST_ADD(list, 0, text.c_str(), 0);
  l.cur()->value = int16_t(list != 0 ? SLIST_COUNT(list) : 0);
  // Op list 10 runs only when the list gains its first item, and comes last so that it finds the
  // new count in place.
  if (before == 0) _EXECUTEOPCODES(l.id, p, 10);
}

void _APPENDEDITTOLIST(const OpWords& w, int32_t p) {
  Ctl l, e, d;
  if (!lookUp(p, w.pp(1), l, true) || !lookUp(p, w.pp(3), e, true)) return;
  if (w.pp(7) != 0 && !lookUp(p, w.pp(7), d, true)) return;
  std::string text = textOf(e);
  bool decimal = w.pp(5) != 0;
  // When the operand does not ask for a decimal point, the first element of the optional list
  // decides: a dictionary entry of type 1 does.
  if (!decimal && d.alive())
    if (SLIST dl = d.list(); dl != 0 && SLIST_COUNT(dl) > 0) {
      const DlgDictEntry* entry = act::entryOf(act::headerOf(dl, SLIST_FIRST(dl)));
      decimal = entry != nullptr && entry->type == 1;
    }
  if (decimal) firstDecimalToPoint(text);
  SLIST list = l.list();
  const WINDOW win = l.window();
  const int32_t lines = win != 0 ? WIN_LIST_COUNT_ALL(win) : (list != 0 ? SLIST_COUNT(list) : 0);
  // the new line is the only one selected afterwards
  if (win != 0) WIN_LIST_SET_SEL(win, -1, 0);
  const int16_t max = act::itemMaximumOf(l.vec());
  // This test precedes the suspension, so leaving here needs no resume. The selection has already
  // been cleared, and the edit keeps its text.
  if (max != 0 && lines >= max) {
    QUORMGR_38(1122, 0, 0);
    return;
  }
  if (win != 0) WIN_LIST_SUSPEND(win);
  int32_t at = 0;
  // A text already present is not added again; its existing line is selected instead, and the edit
  // is emptied as after a normal addition.
  if (uniqueItems(l.vec()) && list != 0 && _LBOX_UNIQUE(list, text.c_str(), &at) == 0) {
    setText(e, std::string());
    if (win != 0) {
      WIN_LIST_SET_SEL(win, at, 1);
      WIN_LIST_RESUME(win);
    }
    return;
  }
  bool refused = false;
  if (numericOrder(l.vec())) {
    // Without a window no position is searched, and -1 makes addAt() append to the string list.
    int32_t pos = -1;
    if (win != 0) {
      // Procedures 88 and 89 find their place with the search for triples; the others use the
      // numeric one.
      pos = (p == 88 || p == 89) ? _FINDTRIPLEINSERTPOS(win, text.c_str()) : _FINDNUMERICINSERTPOS(win, text.c_str());
      if (pos < 0) pos = WIN_LIST_COUNT_ALL(win);
      refused = WIN_LIST_ADD(win, pos, text.c_str()) == 0;
      WIN_LIST_SET_SEL(win, pos, 1);
      _LISTSETTOPINDEX(int16_t(l.id), int16_t(pos), p);
    }
    addAt(list, pos, text);
  } else {
    if (win != 0) {
      refused = WIN_LIST_ADD(win, -1, text.c_str()) == 0;
      const int32_t last = WIN_LIST_COUNT_ALL(win) - 1;
      WIN_LIST_SET_SEL(win, last, 1);
      _LISTSETTOPINDEX(int16_t(l.id), int16_t(last), p);
    }
    if (list != 0) SLIST_ADD(list, 0, text.c_str(), 0);
  }
  if (refused) QUORMGR_38(5078, 0, 0);
  if (win != 0) WIN_LIST_RESUME(win);
  if (ValueRecord* r = l.cur()) r->value = int16_t(win != 0 ? WIN_LIST_COUNT_ALL(win) : (list != 0 ? SLIST_COUNT(list) : 0));
  setText(e, std::string());
  // lines was counted before the addition, so op list 10 runs only for the first item, after the
  // new count is stored and the edit emptied.
  if (lines == 0) _EXECUTEOPCODES(l.id, p, 10);
}
