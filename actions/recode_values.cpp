// Recode value lists: old-to-new value items built from the dialog's radio
// buttons and edits, added in class order or replacing the selected item,
// removed, parsed back into the controls, the controls set up for the type
// of the variable recoded, and the list cleared or its new values converted
// when the type of the values changes.
//
// An item is OLD, the separator and NEW (OLD alone in a values-only list).
// Numbers are kept with '.' as decimal point, string values quoted.  The
// string list is the list's authority: its window is drawn again from it
// whenever the two could part.
#include <charconv>
#include <string>
#include <vector>

#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"
#include "quordlg/recode_actions.h"
#include "quordlg/syntax.h"
#include "quordlg/value_copies.h"
#include "recode_support.h"

using act::Ctl;
using act::lookUp;

namespace {

// Positions in the run of old-form radio buttons.
enum OldForm : int16_t { kValue = 0, kSysmis = 1, kMissing = 2, kRange = 3, kLowestThru = 4, kThruHighest = 5, kElse = 6 };
// Offsets of the value edits from the first.
enum EditOffset : int32_t { kOldEdit = 0, kLowEdit = 1, kHighEdit = 2, kLowestEdit = 3, kHighestEdit = 4, kNewEdit = 5 };

// The form of a run: the position of its first checked button; when none is
// checked, the position of the first id that is no control of the procedure.
int16_t formOf(int32_t proc, int32_t first) {
  for (int16_t k = 0; k < 64; ++k) {
    Ctl c;
    if (!lookUp(proc, first + k, c, false)) return k;
    if (c.cur()->value != 0) return k;
  }
  return 64;
}

int16_t classOf(int16_t form) { return form <= 2 ? 0 : form <= 5 ? 3 : 6; }

bool exists(int32_t proc, int32_t id) {
  Ctl c;
  return lookUp(proc, id, c, false);
}
bool checked(int32_t proc, int32_t id) {
  Ctl c;
  return lookUp(proc, id, c, false) && c.cur()->value != 0;
}

void enable(int32_t proc, int32_t id) { _ENABLECTL(act::idWords(id), proc); }
void disable(int32_t proc, int32_t id) { _DISABLECTL(act::idWords(id), proc); }
void checkRadio(int32_t proc, int32_t id) { _CHECKRADIO(act::idWords(id), proc); }
// The radio button checked, and its event-4 ops run once more, so that they
// run even when the button was inactive.
void checkRadioAndRun(int32_t proc, int32_t id) {
  checkRadio(proc, id);
  if (act::imageOf(proc) != nullptr) _EXECUTEOPCODES(id, proc, 4);
}

// A number at the start of a text, '.' as the decimal point whatever the
// locale; 0 when there is none.
double numberOf(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && recode::isWhite(text[i])) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double v = 0;
  std::from_chars(text.data() + i, text.data() + text.size(), v);
  return v;
}

bool quoted(const std::string& t) { return !t.empty() && (t[0] == '"' || t[0] == '\''); }

// A part without its quotes (every piece joined); the part itself when it
// is not quoted.
std::string unquoted(const std::string& t) {
  if (!quoted(t)) return t;
  return _COPYQUOTEDSTRING(t).value_or(std::string());
}

// Index at which an item of that class goes when the element `skip` is left
// out of the list: before the first item whose class is greater, else at the
// end.
int32_t classPosition(SLIST list, int16_t cls, SLIST_ELT skip) {
  int32_t i = 0;
  if (list == 0) return 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    if (e == skip) continue;
    SLIST_DATA data = 0;
    SLIST_GET(list, e, &data);
    const auto* r = reinterpret_cast<const RecodeValueData*>(data);
    if (r != nullptr && r->cls != nullptr && *r->cls > cls) return i;
    ++i;
  }
  return i;
}

// Adds an element at a list index: the head for 0, else after the element
// before it.
SLIST_ELT insertAt(SLIST list, int32_t index, const std::string& text, SLIST_DATA data) {
  if (list == 0) return 0;
  if (index <= 0) return SLIST_ADD_FIRST(list, text.c_str(), data);
  const int32_t n = SLIST_COUNT(list);
  SLIST_ELT after = index <= n ? SLIST_ELT_AT(list, index - 1) : 0;
  return SLIST_ADD(list, after, text.c_str(), data);
}

// A recode item record that is not in any list yet, freed unless handed on.
class PendingRecord {
 public:
  explicit PendingRecord(RecodeValueData* r) : r_(r) {}
  PendingRecord(const PendingRecord&) = delete;
  PendingRecord& operator=(const PendingRecord&) = delete;
  ~PendingRecord() {
    if (r_ == nullptr) return;
    if (r_->cls != nullptr) _DLGFREE(r_->cls);
    r_->~RecodeValueData();
    _DLGFREE(r_);
  }
  RecodeValueData* get() const { return r_; }
  RecodeValueData* release() {
    RecodeValueData* r = r_;
    r_ = nullptr;
    return r;
  }

 private:
  RecodeValueData* r_;
};

// Where the old part of an item ends: at the separator, or the whole text.
struct Split {
  std::string oldPart, newPart;
  bool hasSeparator = false;
};
Split split(const std::string& text, const std::string& sep) {
  Split s;
  const size_t at = recode::findSeparator(text, sep);
  if (at == std::string::npos) {
    s.oldPart = text;
    return s;
  }
  s.hasSeparator = true;
  s.oldPart = text.substr(0, at);
  s.newPart = text.substr(at + sep.size());
  return s;
}

}  // namespace

extern "C" {

void _ADDRECODEVALUETOLIST(const OpWords& w, int32_t proc) {
  const int32_t firstOld = w.pp(1), firstNew = w.pp(3), firstEdit = w.pp(5), p4 = w.pp(7), stringsId = w.pp(9);
  const bool change = p4 > 9000;
  const int32_t listId = change ? p4 - 9000 : p4;
  Ctl strings, oldRun, list, oldEdit;
  if (stringsId != 0 && !lookUp(proc, stringsId, strings, true)) return;
  if (!lookUp(proc, firstOld, oldRun, true) || !lookUp(proc, listId, list, true) ||
      !lookUp(proc, firstEdit, oldEdit, true))
    return;
  const std::string sep = recode::loadSeparator(0).value_or(std::string());

  // OLD, from the old form and its edits.  The edits read are emptied only
  // once the item is in the list, so that a refused item loses no typing.
  const int16_t oldForm = formOf(proc, firstOld);
  Ctl range;
  const bool oldNumeric = lookUp(proc, firstOld + kRange, range, false) && range.active();
  std::vector<Ctl> readEdits;
  bool missingEdit = false;
  auto edit = [&](int32_t offset) {
    Ctl c;
    if (!lookUp(proc, firstEdit + offset, c, true)) {
      missingEdit = true;
      return std::string();
    }
    readEdits.push_back(c);
    return recode::editText(c);
  };
  std::string old;
  switch (oldForm) {
    case kValue:
      old = edit(kOldEdit);
      if (oldNumeric) recode::decimalToPoint(old);
      break;
    case kSysmis:
    case kMissing: {
      const auto k = recode::needResource(oldForm == kSysmis ? recode::kSysmisRes : recode::kMissingRes);
      if (!k) return;
      old = *k;
      break;
    }
    case kRange: {
      std::string low = edit(kLowEdit), high = edit(kHighEdit);
      if (missingEdit) return;
      recode::decimalToPoint(low);
      recode::decimalToPoint(high);
      if (!(numberOf(high) > numberOf(low))) {
        QUORMGR_36(1011, 0, 0);
        _SETFOCUSTOEDIT(act::idWords(firstEdit + kLowEdit), proc);
        recode::stop(proc);
        return;
      }
      const auto thru = recode::needResource(recode::kThruRes);
      if (!thru) return;
      old = low + *thru + high;
      break;
    }
    case kLowestThru: {
      std::string high = edit(kLowestEdit);
      recode::decimalToPoint(high);
      const auto lowest = recode::needResource(recode::kLowestRes);
      if (!lowest) return;
      const auto thru = recode::needResource(recode::kThruRes);
      if (!thru) return;
      old = *lowest + *thru + high;
      break;
    }
    case kThruHighest: {
      std::string low = edit(kHighestEdit);
      recode::decimalToPoint(low);
      const auto thru = recode::needResource(recode::kThruRes);
      if (!thru) return;
      const auto highest = recode::needResource(recode::kHighestRes);
      if (!highest) return;
      old = low + *thru + *highest;
      break;
    }
    case kElse:
      old = recode::needResource(recode::kElseRes).value_or(std::string());
      break;
    default:
      break;
  }
  if (missingEdit) return;

  // NEW, from the new form.
  const bool newStrings = stringsId != 0 ? strings.cur() != nullptr && strings.cur()->value != 0 : !oldNumeric;
  std::string neu;
  int16_t newForm = 0;
  if (firstNew != 0) {
    Ctl newRun, newEdit;
    if (!lookUp(proc, firstNew, newRun, true) || !lookUp(proc, firstEdit + kNewEdit, newEdit, true)) return;
    newForm = formOf(proc, firstNew);
    if (newForm == 0) {
      neu = recode::editText(newEdit);
      readEdits.push_back(newEdit);
      if (!newStrings) recode::decimalToPoint(neu);
    } else if (newForm == 1 || newForm == 2) {
      const auto k = recode::needResource(newForm == 1 ? recode::kSysmisRes : recode::kCopyRes);
      if (!k) return;
      neu = *k;
    }
  }

  const std::string oldStored = !oldNumeric && oldForm != kMissing && oldForm != kElse ? _SMARTQUOTE(old) : old;
  const std::string newStored = newStrings && firstNew != 0 && newForm == 0 ? _SMARTQUOTE(neu) : neu;

  // The duplicate check: a change ignores the item it replaces.
  const int32_t asked = _ADDRECODEVALUEITEM(oldForm, listId, oldStored.c_str(), proc, change ? 1 : 0);
  if (!list.alive()) return;
  if (asked < 0) {
    QUORMGR_36(3333, 0, 0, old);
    checkRadio(proc, firstOld + oldForm);
    return;
  }
  const SLIST l = list.list();
  const WINDOW win = list.window();
  SLIST_ELT replaced = 0;
  int32_t replacedIndex = -1;
  if (change) {
    replacedIndex = win != 0 ? WIN_LIST_GET_SEL_INDEX(win) : -1;
    if (l == 0 || replacedIndex < 0 || replacedIndex >= SLIST_COUNT(l)) {
      XVT_BEEP();
      return;
    }
    replaced = SLIST_ELT_AT(l, replacedIndex);
  }

  // The new item is made in full before anything of the old one goes.
  PendingRecord record(_NEWRECODEVALUEITEM(oldForm));
  if (record.get() == nullptr || l == 0) {
    XVT_BEEP();
    return;
  }
  const std::string text = firstNew != 0 ? oldStored + sep + newStored : oldStored;
  // Its place among the items that stay, and that place counted with the
  // replaced item still in the list.
  const int32_t pos = classPosition(l, classOf(oldForm), replaced);
  const int32_t listPos = replaced != 0 && pos >= replacedIndex ? pos + 1 : pos;
  if (insertAt(l, listPos, text, reinterpret_cast<SLIST_DATA>(record.get())) == 0) {
    XVT_BEEP();
    return;
  }
  record.release();
  if (replaced != 0) _DELETESLISTELT(l, replaced);

  if (win != 0) {
    bool drawn = true;
    if (replacedIndex >= 0 && WIN_LIST_DELETE(win, replacedIndex) == 0) drawn = false;
    if (drawn && WIN_LIST_ADD(win, pos, text.c_str()) == 0) drawn = false;
    if (!drawn) act::redraw(list);
    act::deselectAll(win);
    if (pos < WIN_LIST_COUNT_ALL(win)) WIN_LIST_SET_SEL(win, pos, 1);
  }
  for (const Ctl& e : readEdits) act::setText(e, std::string());
  const int32_t n = recode::itemCount(list);
  recode::setCount(list, n);
  if (n == 1) _EXECUTEOPCODES(list.id, proc, 10);
}

void _KILLRECODEVALLISTSEL(const OpWords& w, int32_t proc) {
  Ctl list;
  if (!lookUp(proc, w.pp(1), list, true)) return;
  const WINDOW win = list.window();
  const SLIST l = list.list();
  const int32_t sel = win != 0 ? WIN_LIST_GET_SEL_INDEX(win) : -1;
  if (l == 0 || sel < 0 || sel >= SLIST_COUNT(l)) {
    XVT_BEEP();
    return;
  }
  _DELETESLISTELT(l, SLIST_ELT_AT(l, sel));
  if (WIN_LIST_DELETE(win, sel) == 0) act::redraw(list);
  const int32_t n = SLIST_COUNT(l);
  recode::setCount(list, n);
  if (n < 1) _EXECUTEOPCODES(list.id, proc, 11);
  if (list.alive())
    if (const WINDOW again = list.window(); again != 0 && WIN_LIST_COUNT_ALL(again) > 0) WIN_LIST_SET_SEL(again, 0, 1);
}

void _SETRECODEVALUEFROMLIST(const OpWords& w, int32_t proc) {
  const int32_t firstOld = w.pp(1), firstNew = w.pp(3), firstEdit = w.pp(5), listId = w.pp(7);
  if (w.pp(9) != 0) {
    checkRadio(proc, firstOld);
    if (firstNew != 0) checkRadio(proc, firstNew);
    _SETFOCUSTOEDIT(act::idWords(firstEdit), proc);
    return;
  }
  const auto sep = recode::loadSeparator(0);
  if (!sep) return;
  Ctl list;
  if (!lookUp(proc, listId, list, true)) return;
  const WINDOW win = list.window();
  const int32_t sel = win != 0 ? WIN_LIST_GET_SEL_INDEX(win) : -1;
  const SLIST l = list.list();
  if (sel < 0 || l == 0 || sel >= SLIST_COUNT(l)) return;
  const std::string item = recode::itemText(l, SLIST_ELT_AT(l, sel));

  Split parts;
  if (firstNew != 0) {
    parts = split(item, *sep);
    if (!parts.hasSeparator) {
      act::internalError("TXT010");
      return;
    }
  } else {
    parts.oldPart = item;
  }
  const bool oldQuoted = quoted(parts.oldPart);
  const std::string oldText = unquoted(parts.oldPart);

  for (int32_t k = kOldEdit; k <= kNewEdit; ++k) disable(proc, firstEdit + k);

  // The form: a quoted old part is always a value; otherwise the keywords
  // are looked for in turn.
  const auto keyword = [](int32_t res) { return recode::resourceText(res, 256).value_or(std::string()); };
  const auto holds = [](const std::string& text, const std::string& k) {
    return !k.empty() && text.find(k) != std::string::npos;
  };
  const std::string thru = keyword(recode::kThruRes), lowest = keyword(recode::kLowestRes),
                    highest = keyword(recode::kHighestRes);
  int16_t form = kValue;
  if (!oldQuoted) {
    if (holds(oldText, thru))
      form = holds(oldText, lowest) ? kLowestThru : holds(oldText, highest) ? kThruHighest : kRange;
    else if (holds(oldText, keyword(recode::kElseRes)))
      form = kElse;
    else if (holds(oldText, keyword(recode::kSysmisRes)))
      form = kSysmis;
    else if (holds(oldText, keyword(recode::kMissingRes)))
      form = kMissing;
  }
  checkRadioAndRun(proc, firstOld + form);
  if (act::imageOf(proc) == nullptr) return;

  const auto put = [&](int32_t offset, std::string value, bool decimal) {
    Ctl c;
    if (!lookUp(proc, firstEdit + offset, c, true)) return;
    if (decimal) recode::pointToDecimal(value);
    act::setText(c, value);
  };
  const size_t at = thru.empty() ? std::string::npos : oldText.find(thru);
  switch (form) {
    case kRange:
      enable(proc, firstEdit + kLowEdit);
      enable(proc, firstEdit + kHighEdit);
      put(kLowEdit, oldText.substr(0, at), true);
      put(kHighEdit, oldText.substr(at + thru.size()), true);
      break;
    case kLowestThru:
      enable(proc, firstEdit + kLowestEdit);
      put(kLowestEdit, oldText.substr(std::min(oldText.size(), lowest.size() + thru.size())), true);
      break;
    case kThruHighest:
      enable(proc, firstEdit + kHighestEdit);
      put(kHighestEdit, oldText.substr(0, at), true);
      break;
    case kValue:
      put(kOldEdit, oldText, !oldQuoted);
      break;
    default:
      break;
  }

  if (firstNew != 0) {
    const bool newQuoted = quoted(parts.newPart);
    if (!newQuoted && holds(parts.newPart, keyword(recode::kSysmisRes))) {
      checkRadioAndRun(proc, firstNew + 1);
    } else if (!newQuoted && holds(parts.newPart, keyword(recode::kCopyRes))) {
      checkRadioAndRun(proc, firstNew + 2);
    } else {
      checkRadioAndRun(proc, firstNew);
      if (act::imageOf(proc) == nullptr) return;
      enable(proc, firstEdit + kNewEdit);
      put(kNewEdit, unquoted(parts.newPart), !newQuoted);
    }
    if (act::imageOf(proc) == nullptr) return;
    if (form == kSysmis || form == kMissing || form == kElse) checkRadio(proc, firstOld + form);
  }
  _SETFOCUSTOCONTROL(proc, listId);
}

void _SETUPRECODEVALDLG(const OpWords& w, int32_t proc) {
  const int32_t listId = w.pp(1), firstOld = w.pp(3), firstEdit = w.pp(5), guard = w.pp(7);
  Ctl list;
  if (!lookUp(proc, listId, list, true)) return;
  const SLIST l = list.list();
  if (l == 0 || SLIST_COUNT(l) == 0) {
    if (firstOld == 0) list.vec().validation = 7;  // the list takes every type again
    return;
  }
  const SLIST_ELT first = SLIST_FIRST(l);
  const std::string name = recode::leadingName(recode::itemText(l, first));
  const int32_t type = act::entryType(act::headerOf(l, first));
  const bool numeric = type == 1 || type == 9;
  Ctl oldRun, oldEdit, newEdit;
  if (!lookUp(proc, firstOld, oldRun, true) || !lookUp(proc, firstEdit, oldEdit, true)) return;
  const bool haveNewEdit = lookUp(proc, firstEdit + kNewEdit, newEdit, false);
  const bool guardChecked = guard != 0 && checked(proc, guard - 1);
  const auto limit = [](const Ctl& c, int16_t chars, int16_t kind) {
    ValueRecord* r = c.cur();
    if (r == nullptr) return;
    if (chars > 0) r->text.capacity = int16_t(chars + 1);
    r->validation = kind;
  };

  if (!numeric) {
    const int32_t index = QUORIPC_19(1, name.c_str());
    const bool known = index != 0 && QUORIPC_53(1, index) != nullptr;
    checkRadio(proc, firstOld);
    enable(proc, firstOld);
    disable(proc, firstOld + 1);
    if (known && proc != recode::kProcRecodeSame)
      enable(proc, firstOld + 2);
    else
      disable(proc, firstOld + 2);
    for (int32_t k = 3; k <= 5; ++k) disable(proc, firstOld + k);
    for (int32_t k = kLowEdit; k <= kHighestEdit; ++k) disable(proc, firstEdit + k);
    if (exists(proc, firstOld + 6)) enable(proc, firstOld + 6);
    if (guard != 0) {
      if (guardChecked)
        disable(proc, guard);
      else
        enable(proc, guard);
    } else if (exists(proc, firstOld + 8)) {
      checkRadio(proc, firstOld + 7);
      disable(proc, firstOld + 8);
    }
    const bool numericNew = guard != 0 && !guardChecked;
    limit(oldEdit, known ? 256 : 0, 0);
    if (haveNewEdit) limit(newEdit, known ? (numericNew ? 21 : 256) : 0, numericNew ? 36 : 0);
    return;
  }
  for (int32_t k = 0; k <= 5; ++k) enable(proc, firstOld + k);
  for (int32_t k = kLowEdit; k <= kHighestEdit; ++k) enable(proc, firstEdit + k);
  if (exists(proc, firstOld + 6)) enable(proc, firstOld + 6);
  if (guard != 0 && exists(proc, guard)) disable(proc, guard);
  if (guard == 0 && exists(proc, firstOld + 8)) enable(proc, firstOld + 8);
  limit(oldEdit, 21, 36);
  if (haveNewEdit) {
    if (guard != 0 && guardChecked)
      limit(newEdit, 256, 0);
    else
      limit(newEdit, 21, 36);
  }
}

void _CLEARRECODEVALUELIST(const OpWords& w, int32_t proc) {
  const int32_t mustBeEmpty = w.pp(1), varListId = w.pp(3), stringsId = w.pp(5), listId = w.pp(7);
  const int16_t notice = w.p(9);
  if (const WINDOW win = _GETCTLWINDOW(proc, mustBeEmpty); win != 0 && WIN_LIST_COUNT_ALL(win) > 0) return;
  Ctl vars;
  if (!lookUp(proc, varListId, vars, true)) return;
  const WINDOW vwin = vars.window();
  const int32_t sel = vwin != 0 ? WIN_LIST_GET_SEL_INDEX(vwin) : 0;
  const SLIST vl = vars.list();
  if (sel < 0 || vl == 0 || sel >= SLIST_COUNT(vl)) return;
  const int32_t type = act::entryType(act::headerOf(vl, SLIST_ELT_AT(vl, sel)));
  const bool numeric = type == 1 || type == 9;
  if (stringsId == 0) return;
  Ctl strings, list;
  if (!lookUp(proc, stringsId, strings, true) || !lookUp(proc, listId, list, true)) return;
  const bool stringsChecked = strings.cur()->value != 0;
  if (numeric != stringsChecked) return;  // the values already match the variable

  if (recode::itemCount(list) > 0) {
    QUORMGR_38(notice, 0, 0);
    // the sub-dialog's snapshot holds the values of the other type: it is
    // let go, so a later Cancel of that sub-dialog restores nothing
    _BIMAGEPROC(proc, 5);
    _CLEARLIST(act::idWords(listId), proc);
  }
  if (proc == recode::kProcRecodeNew) {
    enable(proc, recode::kSysmisButton);
    enable(proc, recode::kCopyButton);
    if (numeric) enable(proc, recode::kConvertCheck);
    _CLEARCHECKBOX(act::idWords(recode::kConvertCheck), proc);
    _CLEARCHECKBOX(act::idWords(recode::kWidthCheck), proc);
  }
  if (numeric)
    _CLEARCHECKBOX(act::idWords(stringsId), proc);
  else
    _CHECKCHECKBOX(act::idWords(stringsId), proc);
}

void _PRUNERECODEVALLIST(const OpWords& w, int32_t proc) {
  Ctl list, other, strings;
  if (!lookUp(proc, w.pp(1), list, true) || !lookUp(proc, w.pp(3), other, true) ||
      !lookUp(proc, w.pp(5), strings, true))
    return;
  const bool toStrings = strings.cur()->value != 0;
  const auto sep = recode::loadSeparator(0);
  if (!sep) return;
  const std::string sysmis = recode::resourceText(recode::kSysmisRes, 256).value_or(std::string());
  const std::string copy = recode::resourceText(recode::kCopyRes, 256).value_or(std::string());
  const SLIST l = list.list();
  if (l == 0) return;
  act::Suspended suspended(list.window());

  const auto invalid = [&](const std::string& part) {
    if (toStrings) return part == sysmis || part == copy;
    if (part.size() > 22) return true;
    for (size_t i = 1; i + 1 < part.size(); ++i)
      if (part[i] < '0' || part[i] > '9') return true;
    return false;
  };
  // Every item's fate is decided before the list changes: an item without
  // a separator leaves the whole list as it is.
  struct Fate {
    SLIST_ELT e;
    bool drop;
    std::string text;
  };
  std::vector<Fate> fates;
  bool anyInvalid = false;
  for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e)) {
    const Split s = split(recode::itemText(l, e), *sep);
    if (!s.hasSeparator) return;
    const bool drop = invalid(s.newPart);
    anyInvalid = anyInvalid || drop;
    std::string converted;
    if (!drop) {
      const bool holdsQuote = s.newPart.find('"') != std::string::npos || s.newPart.find('\'') != std::string::npos;
      converted = holdsQuote ? _COPYQUOTEDSTRING(s.newPart).value_or(s.newPart) : _SMARTQUOTE(s.newPart);
    }
    fates.push_back({e, drop, drop ? std::string() : s.oldPart + *sep + converted});
  }
  if (anyInvalid && QUORMGR_34(3348, 1, 0) == 1) {
    recode::stop(proc);
    if (toStrings)
      _CLEARCHECKBOX(act::idWords(strings.id), proc);
    else
      _CHECKCHECKBOX(act::idWords(strings.id), proc);
    return;
  }
  if (!list.alive()) return;
  for (Fate& f : fates) {
    if (f.drop) {
      _DELETESLISTELT(l, f.e);
    } else if (recode::replaceText(l, f.e, f.text) == 0) {
      XVT_BEEP();
      break;
    }
  }
  act::redraw(list);
  recode::setCount(list, recode::itemCount(list));
}

}  // extern "C"
