// Defining multiple-response sets (procedure 98, dialog 198): the set's
// definition record, the add, change, remove and show routines of the
// define dialog, its button rules, its OK, and the callback that procedures
// 98, 92 and 93 share.
//
// A set is an item "$NAME" of the sets list 250.  Its element data carries
// the definition as an attribute of type 4, which owns the member list; the
// list's deep copies (snapshots, kept values) copy it with the item.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/proc_lookup.h"
#include "procdialogs/multiple_response_support.h"
#include "procdialogs/variable_sets.h"
#include "quordlg/actions.h"
#include "quordlg/control_helpers.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"
#include "quordlg/report.h"
#include "quordlg/value_copies.h"

using namespace mrsets;

namespace {

// The controls of dialog 198.
constexpr int32_t kNameEdit = 200, kLabelEdit = 210, kDichotomies = 130, kCountedEdit = 150, kRangeMin = 170;
constexpr int32_t kMembers = 120, kVariables = 100;
constexpr int32_t kAdd = 220, kChange = 230, kRemove = 240;
constexpr int16_t kNumberValidation = 39;

// The third argument of the callback is dropped; _CBMULTRESPONSE tells the three procedures apart
// by p alone.
void callbackOf(const OpWords& w, int32_t p, int32_t) { _CBMULTRESPONSE(w, p); }
// The comma expression runs all three registrations while the namespace constants are initialised,
// and kRegistered exists only to give them a place to run. All three procedures get the same
// callback.
const bool kRegistered = (_REGISTERCUSTOMCALLBACK(kMrDefineProc, &callbackOf),
                          _REGISTERCUSTOMCALLBACK(kMrFrequenciesProc, &callbackOf),
                          _REGISTERCUSTOMCALLBACK(kMrCrosstabsProc, &callbackOf), true);

// The record is built in place in a _DLGMALLOC block, so it has to go back through
// _FREEMRSETRECORD, which runs the destructor and then _DLGFREE; a plain delete would not match.
// Gives nullptr when the heap refuses, and callers test for that.
MrSetRecord* newRecord() {
  void* block = _DLGMALLOC(uint16_t(sizeof(MrSetRecord)), "MRSET");
  return block == nullptr ? nullptr : new (block) MrSetRecord();
}

// What an add makes, freed together unless it is handed on.
struct NewSet {
  VlElementHeader* element = nullptr;
  MrSetRecord* record = nullptr;
  VlAttributeNode* node = nullptr;
  NewSet() = default;
  NewSet(const NewSet&) = delete;
  NewSet& operator=(const NewSet&) = delete;
  // Runs on each early return of an add. The pointers may be set in part: element first, then
  // record, then node, each made only when the one before succeeded. The record is freed through
  // its own pointer, also once node->data points to it.
  ~NewSet() {
    if (element != nullptr) {  // its chain is still empty
      element->~VlElementHeader();
      _DLGFREE(element);
    }
    if (node != nullptr) {
      node->~VlAttributeNode();
      _DLGFREE(node);
    }
    _FREEMRSETRECORD(record);
  }
  // Needs all three parts present and node->data already set. The node is chained into the
  // element, then the three pointers are cleared so the destructor has nothing to free; from here
  // the caller owns the element and, through it, the record.
  SLIST_DATA release() {
    _INSERTVLNODE(element, node);
    node = nullptr;
    record = nullptr;
    VlElementHeader* e = element;
    element = nullptr;
    return reinterpret_cast<SLIST_DATA>(e);
  }
};

bool radioChecked(int32_t p, int32_t id) {
  const ValueRecord* v = current(p, id);
  return v != nullptr && v->value != 0;
}

// The current value record wins when there is one; the window's text, read with a limit of 255, is
// used only without it.
std::string valueText(int32_t p, int32_t id) {
  if (const ValueRecord* v = current(p, id)) return v->text.s;
  return windowText(p, id, 255);
}

void setEdit(int32_t p, int32_t id, const std::string& text) { _SETEDITCTLTEXT(id, text.c_str(), p); }

// Only what the edit's window shows.
void showInWindow(int32_t p, int32_t id, const char* text) {
  // Goes straight to the window instead of through _SETEDITCTLTEXT. _VFILLMRFORM uses it to blank
  // the edits that belong to the kind of set not shown.
  if (const WINDOW w = _GETCTLWINDOW(p, id)) SET_TITLE(w, text);
}

void setValidation(int32_t p, int32_t id, int16_t kind) {
  if (ValueRecord* v = current(p, id)) v->validation = kind;
}

// A text cut to n bytes at a character boundary.
std::string cut(const std::string& text, size_t n) {
  // QUORMGR_118 shortens the text in place, hence the writable copy with its own terminator. The
  // result is read back as a C string, so it ends at the first zero byte.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  QUORMGR_118(buffer.data(), int16_t(n));
  return buffer.data();
}

// The range of the range edits; false (after alert 1011, the focus on the
// minimum and the stop flag) when the minimum is not below the maximum.
// Read in 32 bits: values past 16 bits keep their order.
bool readRange(int32_t p, int32_t rangeMin, int32_t& low, int32_t& high) {
  // The maximum's edit has the id after the minimum's: 170 and 171 in the define dialog. Equal
  // bounds are refused too: 1 and 5 pass, 5 and 5 raise the alert. Both outputs are written even
  // when the result is false.
  low = _SAFEATOL(windowText(p, rangeMin).c_str());
  high = _SAFEATOL(windowText(p, rangeMin + 1).c_str());
  if (low < high) return true;
  QUORMGR_36(1011, 0, 0);
  _SETFOCUSTOEDIT(words({rangeMin}), p);
  _PROCEDUREVECTOR[p].stop = 1;
  return false;
}

// Every member goes back to the variables list.
void membersBack(int32_t p, int32_t members, int32_t variables) {
  // Index -1 addresses all lines at once. The move works on the selection, so everything must be
  // selected first.
  if (const WINDOW w = _GETCTLWINDOW(p, members)) WIN_LIST_SET_SEL(w, -1, 1);
  _MOVESELECTTOLIST(words({members, variables}), p);
}

// The name typed, as a set's item text would hold it after the "$".
std::string typedName(int32_t p, int32_t nameEdit) { return valueText(p, nameEdit); }

// The line of a set whose name equals the name, ignoring case, other than
// line `except`; -1 when none.
int32_t otherSetNamed(const ListCtl& sets, const std::string& name, int32_t except) {
  // i counts every item, also those that are not sets, so the result is a line number valid for
  // the list and its window. t + 1 skips the "$", because the name edit holds the name without it.
  // Passing -1 as except leaves no line out, since i starts at 0.
  const SLIST l = sets.list();
  int32_t i = 0;
  for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0; e = SLIST_NEXT(l, e), ++i) {
    const char* t = textOf(l, e);
    if (i != except && isSetText(t) && sameIgnoringCase(t + 1, name)) return i;
  }
  return -1;
}

// Steps 4 and 5 of an add, shared with a change: label, kind and values
// from the form, the name, label and counted-value edits cleared.
void takeValues(int32_t p, const int32_t (&c)[8], MrSetRecord& r, VlElementHeader& h, int32_t low, int32_t high) {
  // The name edit is emptied here, so callers must read the name before the call, as both the add
  // and the change do.
  const int32_t nameEdit = c[0], labelEdit = c[2], dich = c[3], counted = c[4], rangeMin = c[5];
  r.label = cut(valueText(p, labelEdit), kMrLabelMax);
  setEdit(p, nameEdit, "");
  setEdit(p, labelEdit, "");
  if (radioChecked(p, dich)) {
    h.kind = kMrDichotomiesKind;
    r.radioId = dich;
    const ValueRecord* v = current(p, counted);
    const std::string text = valueText(p, counted);
    // The counted edit's validation decides how the value is stored: non-zero gives a number with
    // second 0, zero gives text with second 1. For a categories set second is the range maximum
    // instead, so it can be read only together with the kind or with the type held in first.
    if (v != nullptr && v->validation != 0) {
      r.first = _SAFEATOL(text.c_str());
      r.second = 0;
    } else {
      r.first = cut(text, kMrCountedTextMax);
      r.second = 1;
    }
  } else {
    h.kind = kMrCategoriesKind;
    r.radioId = dich + 1;
    // A rangeMin of 0 stands for a form without range edits; first and second then stay as they
    // were.
    if (rangeMin != 0) {
      r.first = low;
      r.second = high;
    }
  }
}

// Step 6 of an add: the form ready for the next set.
void resetForm(int32_t p, int32_t dich, int32_t counted, int32_t rangeMin) {
  // Must follow takeValues: it checks the dichotomies button, empties the counted edit and sets
  // its validation back to numbers, all of which takeValues reads.
  if (rangeMin != 0) {
    for (int32_t id : {rangeMin, rangeMin + 1}) {
      enable(p, id, true);
      setEdit(p, id, "");
    }
  }
  _CHECKRADIO(words({dich}), p);
  setEdit(p, counted, "");
  setValidation(p, counted, kNumberValidation);
}

std::vector<std::string> memberNames(SLIST members) {
  std::vector<std::string> out;
  for (SLIST_ELT e = members != 0 ? SLIST_FIRST(members) : 0; e != 0; e = SLIST_NEXT(members, e))
    out.emplace_back(textOf(members, e));
  return out;
}

// A routine of the define dialog's form, with its controls in their order.
using FormRoutine = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
// The nine arguments are all int32_t, so the compiler cannot notice a swapped pair. The order here
// must match the parameter lists of the four routines.
void onForm(FormRoutine routine) {
  routine(kNameEdit, kSetsList, kLabelEdit, kDichotomies, kCountedEdit, kRangeMin, kMembers, kVariables, kMrDefineProc);
}

void defineDialog(int32_t code) {
  switch (code) {
    case 1:
      // The menus follow the sets list only when the OK goes through; a 0 means the user chose to
      // stay in the dialog.
      if (_CHECKPENDINGMRDEF() == 1) _UPDATEMRMENUS();
      return;
    case 110: case 130: case 131: case 150: case 170: case 171: case 200:
      _UPDATEMRDEFBUTTONS();
      return;
    case kAdd: onForm(_VADDMRDEF); return;
    case kChange: onForm(_VCHGMRDEF); return;
    case kRemove: onForm(_VRMVMRDEF); return;
    case kSetsList: onForm(_VFILLMRFORM); return;
    default: return;
  }
}

}  // namespace

MrSetRecord* _MRSETOF(const VlElementHeader* element) {
  // The free routine's address serves as a type check before the cast: a node of this attribute
  // type that was made with another free routine is not taken for a set record.
  const VlAttributeNode* n = _LOCATEVLNODE(element, kMrSetAttribute);
  if (n == nullptr || n->free != _FREEMRSETRECORD) return nullptr;
  return static_cast<MrSetRecord*>(n->data);
}

std::string _MRFIRSTVALUETEXT(const MrSetRecord& r) {
  // second equal to 1 alone does not prove a text value. A range from 0 to 1 also has second 1,
  // but first holds a number there, so the string test fails and the result is "0".
  if (const std::string* text = std::get_if<std::string>(&r.first); text != nullptr && r.second == 1) return *text;
  if (const int32_t* number = std::get_if<int32_t>(&r.first)) return std::to_string(*number);
  return std::get<std::string>(r.first);
}

extern "C" {

void _FREEMRSETRECORD(void* record) {
  if (record == nullptr) return;
  auto* r = static_cast<MrSetRecord*>(record);
  // The record owns its member list, so two records must never hold the same list handle. The
  // handle lives inside the record, so the list goes before the record does.
  if (r->members != 0) _DELETESLIST(r->members, 1);
  r->~MrSetRecord();
  _DLGFREE(r);
}

void* _COPYMRSETRECORD(void* record) {
  if (record == nullptr) return nullptr;
  const auto* src = static_cast<const MrSetRecord*>(record);
  MrSetRecord* copy = newRecord();
  if (copy == nullptr) return nullptr;
  copy->label = src->label;
  copy->radioId = src->radioId;
  copy->first = src->first;
  copy->second = src->second;
  if (src->members != 0) {
    // The members are copied deeply because each record deletes its own list. If that copy is
    // refused, the half-made record is freed and nullptr returned, so a caller never gets a set
    // that has silently lost its members.
    copy->members = _COPYVLSLIST(src->members);
    if (copy->members == 0) {
      _FREEMRSETRECORD(copy);
      return nullptr;
    }
  }
  return copy;
}

void _CBMULTRESPONSE(const OpWords& w, int32_t proc) {
  if (w.p(2) != 0 || !loaded(proc)) return;
  const int32_t code = w.pp(1);
  switch (proc) {
    case kMrDefineProc: _CBMRDEFINESETS(code); return;
    case kMrFrequenciesProc: _CBMRFREQUENCIES(code, w.pp(3), w.pp(5)); return;
    case kMrCrosstabsProc: _CBMRCROSSTABS(code, w.pp(3), w.pp(5)); return;
    default: return;
  }
}

void _CBMRDEFINESETS(int32_t code) {
  if (!loaded(kMrDefineProc)) return;
  defineDialog(code);
}

void _UPDATEMRDEFBUTTONS() {
  constexpr int32_t p = kMrDefineProc;
  if (!loaded(p)) return;
  // Remove is disabled on every path through this routine; nothing below enables it again.
  enable(p, kRemove, false);
  // A dichotomies set needs its counted value, a categories set both ends of its range. The
  // windows are read, so the buttons follow what is typed at the moment.
  const bool complete = radioChecked(p, kDichotomies)
                            ? !windowText(p, kCountedEdit).empty()
                            : !windowText(p, kRangeMin).empty() && !windowText(p, kRangeMin + 1).empty();
  const ListCtl members(p, kMembers);
  const std::string name = typedName(p, kNameEdit);
  if (!complete || members.count() < 2 || name.empty()) {
    enable(p, kAdd, false);
    enable(p, kChange, false);
    return;
  }
  const ListCtl sets(p, kSetsList);
  const int32_t selected = sets.firstSelected();
  // a name that another set has is neither added nor given to the selected set
  const bool room = sets.count() < kMrMaxSets;
  if (selected >= 0) {
    enable(p, kChange, otherSetNamed(sets, name, selected) < 0);
    enable(p, kAdd, room && otherSetNamed(sets, name, -1) < 0);
  } else {
    enable(p, kChange, false);
    enable(p, kAdd, room && otherSetNamed(sets, name, -1) < 0);
  }
}

// Everything that needs memory for the set itself is made before the form is touched, so a refusal
// there leaves the form and the lists as the user had them. Only then do the members go back and
// the edits get cleared.
void _VADDMRDEF(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dich, int32_t counted,
                int32_t rangeMin, int32_t members, int32_t variables, int32_t p) {
  if (!loaded(p)) return;
  int32_t low = 0, high = 0;
  if (rangeMin != 0 && radioChecked(p, dich + 1) && !readRange(p, rangeMin, low, high)) return;
  const ListCtl sets(p, setsList);
  if (!sets.valid()) return;
  const std::string text = "$" + valueText(p, nameEdit);

  NewSet made;
  made.element = _NEWVLELEMENT(0, radioChecked(p, dich) ? kMrDichotomiesKind : kMrCategoriesKind);
  made.record = made.element != nullptr ? newRecord() : nullptr;
  made.node = made.record != nullptr ? _NEWVLATTRIBUTE(_FREEMRSETRECORD, _COPYMRSETRECORD, nullptr, kMrSetAttribute)
                                     : nullptr;
  const ListCtl memberList(p, members);
  if (made.node != nullptr) made.record->members = _COPYVLSLIST(memberList.list());
  // Testing the node covers the element and the record too, because each is made only after the
  // one before it.
  if (made.node == nullptr || made.record->members == 0) {
    QUORMGR_31();
    return;  // the member list stays as it is
  }
  made.node->data = made.record;
  // Comes after the copy: the move empties the members list, which would leave nothing to store in
  // the record.
  membersBack(p, members, variables);

  const int32_t c[8] = {nameEdit, setsList, labelEdit, dich, counted, rangeMin, members, variables};
  takeValues(p, c, *made.record, *made.element, low, high);
  resetForm(p, dich, counted, rangeMin);

  RefusedLines note;
  const ListCtl target(p, setsList);  // looked up again: the ops run meanwhile may have replaced it
  if (!target.valid()) return;
  // Released only once the target is known to be valid, so the return above still frees everything
  // through NewSet. After this line a refused append has to free the element by hand.
  const SLIST_DATA data = made.release();
  if (target.append(text.c_str(), data, note) == 0) {
    dict::freeElement(reinterpret_cast<VlElementHeader*>(data));
    QUORMGR_31();
    return;
  }
  target.syncCount();
}

// Changes the selected set's record in place, where an add builds a new one. The range, the
// selection, the name and the member copy are all checked before the record is altered, so each of
// these early returns leaves the set unchanged.
void _VCHGMRDEF(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dich, int32_t counted,
                int32_t rangeMin, int32_t members, int32_t variables, int32_t p) {
  if (!loaded(p)) return;
  int32_t low = 0, high = 0;
  if (rangeMin != 0 && radioChecked(p, dich + 1) && !readRange(p, rangeMin, low, high)) return;
  const ListCtl sets(p, setsList);
  const int32_t i = sets.firstSelected();
  if (i < 0) return;
  const SLIST l = sets.list();
  SLIST_DATA data = 0;
  SLIST_GET(l, SLIST_ELT_AT(l, i), &data);
  auto* h = reinterpret_cast<VlElementHeader*>(data);
  MrSetRecord* r = _MRSETOF(h);
  if (r == nullptr) return;
  // Kept in a local because takeValues empties the name edit, while the new item text is built
  // from it further down.
  const std::string name = valueText(p, nameEdit);
  if (otherSetNamed(sets, name, i) >= 0) {
    QUORMGR_36(kMrDuplicateNameAlert, 0, 0, name.c_str());
    return;
  }
  const SLIST fresh = _COPYVLSLIST(ListCtl(p, members).list());
  if (fresh == 0) {
    QUORMGR_31();
    return;
  }
  // The old members go only now that the new copy exists; a refused copy has already returned with
  // the old list intact.
  if (r->members != 0) _DELETESLIST(r->members, 1);
  r->members = fresh;
  membersBack(p, members, variables);
  const int32_t c[8] = {nameEdit, setsList, labelEdit, dich, counted, rangeMin, members, variables};
  takeValues(p, c, *r, *h, low, high);
  resetForm(p, dich, counted, rangeMin);

  // the item is replaced in place; its element data moves to the new item
  const ListCtl target(p, setsList);
  const SLIST tl = target.list();
  if (tl == 0 || i >= target.count()) return;
  const SLIST_ELT old = SLIST_ELT_AT(tl, i);
  SLIST_DATA oldData = 0;
  SLIST_GET(tl, old, &oldData);
  // The element data pointer identifies the set: if line i now carries another one, replacing it
  // would rename the wrong item.
  if (oldData != data) return;  // the ops run meanwhile changed the list
  const std::string text = "$" + name;
  // The new item goes in behind the old one before that is removed, so a refused add loses
  // nothing. Both carry the same data pointer for a moment, and SLIST_REM takes out the old item
  // while the data lives on in the new one.
  if (SLIST_ADD(tl, old, text.c_str(), data) == 0) {
    QUORMGR_31();
    return;
  }
  SLIST_REM(tl, old);
  if (target.win != 0) {
    WIN_LIST_DELETE(target.win, i);
    RefusedLines note;
    // The count is taken after the delete. With three lines and i = 2 two are left, so -1 appends
    // at the end; with i = 1 the line goes back in at 1.
    if (WIN_LIST_ADD(target.win, i >= WIN_LIST_COUNT_ALL(target.win) ? -1 : i, text.c_str()) == 0) note.refused();
  }
}

void _VRMVMRDEF(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dich, int32_t counted,
                int32_t rangeMin, int32_t members, int32_t variables, int32_t p) {
  if (!loaded(p)) return;
  const ListCtl sets(p, setsList);
  const int32_t i = sets.firstSelected();
  if (i < 0) return;
  _DELETEVLISTELTBYINDEX(sets.list(), i);
  if (sets.win != 0) WIN_LIST_DELETE(sets.win, i);
  sets.syncCount();
  // The count is brought up to date before the event runs. When the event reports failure, the
  // form is not touched any further.
  if (!runEvent(p, setsList, 8)) return;
  membersBack(p, members, variables);
  if (rangeMin != 0) {
    for (int32_t id : {rangeMin, rangeMin + 1}) {
      enable(p, id, true);
      setEdit(p, id, "");
    }
  }
  _CHECKRADIO(words({dich}), p);
  for (int32_t id : {counted, nameEdit, labelEdit}) setEdit(p, id, "");
}

void _VFILLMRFORM(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dich, int32_t counted,
                  int32_t rangeMin, int32_t members, int32_t variables, int32_t p) {
  if (!loaded(p)) return;
  const ListCtl sets(p, setsList);
  const int32_t i = sets.firstSelected();
  if (i < 0) return;
  SLIST_DATA data = 0;
  const std::string text = textOf(sets.list(), SLIST_ELT_AT(sets.list(), i), &data);
  const MrSetRecord* r = _MRSETOF(reinterpret_cast<VlElementHeader*>(data));
  if (r == nullptr) return;
  // copied now: the moves below run ops that may change the sets list
  const std::vector<std::string> names = memberNames(r->members);
  // Made before the form changes, so a refusal leaves it as it was. This copy becomes the members
  // list itself, not just a source for it.
  const SLIST shown = _COPYVLSLIST(r->members);
  if (shown == 0) {
    QUORMGR_31();
    return;
  }
  // Copied field by field, without the member list: that handle belongs to the record in the sets
  // list. The later steps use these values because r may no longer be valid after the moves.
  const MrSetRecord values = [&] {
    MrSetRecord v;
    v.label = r->label;
    v.radioId = r->radioId;
    v.first = r->first;
    v.second = r->second;
    return v;
  }();

  setEdit(p, nameEdit, text.size() > 1 ? text.substr(1) : std::string());
  {
    const WINDOW mw = _GETCTLWINDOW(p, members), vw = _GETCTLWINDOW(p, variables);
    if (mw != 0) WIN_LIST_SUSPEND(mw);
    if (vw != 0) WIN_LIST_SUSPEND(vw);
    if (ListCtl(p, members).count() > 0) membersBack(p, members, variables);
    // cleared in any case: a line left selected would be deleted with the members
    if (vw != 0) WIN_LIST_SET_SEL(vw, -1, 0);
    const ListCtl vars(p, variables);
    // The set's variables are selected by name in the variables list and then deleted from it,
    // since the copy in the members list stands for them. The old members had to go back first, or
    // a variable in both sets would not be found here.
    varsets::selectNamedItems(int16_t(variables), vars.list(), names, p);
    _DELETEALLSEL(words({variables}), p);
    const ListCtl memberList(p, members);
    if (memberList.value != nullptr) {
      // The control's value takes ownership of the copy, and the window is then filled from that
      // same list. Without a value record nobody owns it, so the other branch deletes it.
      memberList.value->list = OwnedSList(shown, true);
      memberList.syncCount();
      _QUORFILLLBOX(int16_t(members), shown, p);
    } else {
      _DELETESLIST(shown, 1);
    }
    // Drawing is resumed only on the window that was suspended, and only if it is still the
    // control's window after the moves.
    if (_GETCTLWINDOW(p, variables) == vw && vw != 0) WIN_LIST_RESUME(vw);
    if (_GETCTLWINDOW(p, members) == mw && mw != 0) WIN_LIST_RESUME(mw);
  }
  setEdit(p, labelEdit, values.label);
  if (values.radioId == dich) {
    _CHECKRADIO(words({dich}), p);
    const bool isText = values.second == 1;
    // Set to match the stored value, because takeValues reads this field on a later change: with
    // number validation left on, a text value would be converted to a number.
    setValidation(p, counted, isText ? 0 : kNumberValidation);
    setEdit(p, counted, _MRFIRSTVALUETEXT(values));
    if (rangeMin != 0) {
      showInWindow(p, rangeMin, "");
      showInWindow(p, rangeMin + 1, "");
    }
  } else {
    _CHECKRADIO(words({dich + 1}), p);
    if (p == kMrDefineProc && rangeMin != 0) {
      setEdit(p, rangeMin, _MRFIRSTVALUETEXT(values));
      setEdit(p, rangeMin + 1, std::to_string(values.second));
    }
    showInWindow(p, counted, "");
  }
  _SETFOCUSTOCONTROL(p, setsList);
}

int16_t _CHECKPENDINGMRDEF() {
  constexpr int32_t p = kMrDefineProc;
  const ProcImage* img = imageOf(p);
  if (img == nullptr) return 1;
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, kAdd);
  const bool working = vi >= 0 && img->vectors[size_t(vi)].workingInUse != 0;
  // An enabled Add or Change means the form holds a definition not yet put into the list. The
  // question is asked only while the working copy is in use; answer 1 sets the stop flag and gives
  // 0, any other answer lets the OK go on.
  if (working && (isEnabled(p, kAdd) || isEnabled(p, kChange))) {
    if (QUORMGR_34(1105, 1, 0) == 1) {
      _PROCEDUREVECTOR[p].stop = 1;
      return 0;
    }
  }
  return 1;
}

void _UPDATEMRMENUS() {
  const ListCtl sets(kMrDefineProc, kSetsList);
  const auto analysisWindow = [](int32_t proc) -> WINDOW {
    // The dialog number is the procedure number plus 100: procedure 92 has dialog 192, 93 has 193.
    // The menu item ids are formed the same way.
    return loaded(proc) ? _GETDIALOGWINDOW(proc, 100 + proc) : 0;
  };
  if (sets.count() > 0) {
    _ENABLEPROCMENUITEM(int16_t(100 + kMrFrequenciesProc), 1);
    _ENABLEPROCMENUITEM(int16_t(100 + kMrCrosstabsProc), 1);
    if (const WINDOW w = analysisWindow(kMrFrequenciesProc)) QUORMGR_43(w, 75);
    if (const WINDOW w = analysisWindow(kMrCrosstabsProc)) QUORMGR_43(w, 70);
    return;
  }
  _ENABLEPROCMENUITEM(int16_t(100 + kMrFrequenciesProc), 0);
  _ENABLEPROCMENUITEM(int16_t(100 + kMrCrosstabsProc), 0);
  const WINDOW freq = analysisWindow(kMrFrequenciesProc), cross = analysisWindow(kMrCrosstabsProc);
  // Picks the alert by which analysis dialogs are open: frequencies alone gives 1102, crosstabs
  // alone 1103, both 1104. With neither open there is nothing to ask about.
  const int16_t mask = int16_t((freq != 0 ? 1 : 0) | (cross != 0 ? 2 : 0));
  if (mask == 0) return;
  if (QUORMGR_34(int16_t(1101 + mask), 1, 0) == 1) {
    _PROCEDUREVECTOR[kMrDefineProc].stop = 1;
    return;
  }
  if (freq != 0) QUORMGR_43(freq, 2);
  if (cross != 0) QUORMGR_43(cross, 2);
}

}  // extern "C"
