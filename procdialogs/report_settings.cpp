// REPORT settings kept on variable-list elements: the attribute records with
// their copy and free routines, the stores of the sub-dialogs' Continue, the
// fills at their opening, the total-column arrays and the list-element
// routines the multiple-response dialogs use.
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "procdialogs/report_common.h"
#include "quordlg/control_state.h"
#include "quordlg/engine.h"
#include "quordlg/report.h"

namespace {

using report::currentOf;

// ---- records in the library heap ----------------------------------------------------------

template <class T>
T* newRecord() {
  // The cast narrows the size to the allocator's 16-bit argument. T() then builds the record in
  // place with every member initialized, so a reader such as readFormat may leave fields
  // untouched. Null comes back when no block could be had; the store routines answer that with
  // QUORMGR_31.
  void* block = _DLGMALLOC(uint16_t(sizeof(T)), "REPSPEC");
  return block == nullptr ? nullptr : new (block) T();
}

// The block comes from _DLGMALLOC, so delete must not be used on it: the destructor runs first to
// release what the members own, such as the strings, and then the block goes back through
// _DLGFREE.
template <class T>
void freeRecord(void* record) {
  if (record == nullptr) return;
  static_cast<T*>(record)->~T();
  _DLGFREE(record);
}

// Copies by member assignment, which duplicates strings but would merely share a raw pointer. A
// record that owns memory through a pointer needs its own routine, as _COPYTOTALCOLUMN shows.
template <class T>
void* copyRecord(void* record) {
  if (record == nullptr) return nullptr;
  T* copy = newRecord<T>();
  if (copy == nullptr) return nullptr;
  *copy = *static_cast<const T*>(record);
  return copy;
}

// ---- the attribute of a type on an element -------------------------------------------------

template <class T>
const T* recordOf(const VlElementHeader* element, int16_t type, AttrFreeFn a, AttrFreeFn b = nullptr) {
  // The attribute type alone does not fix the layout: type 3 holds a BreakOptionsRecord in the
  // rows dialog and a ColsBreakOptionsRecord in the columns dialog. The node's free routine serves
  // as the tag, so the cast below happens when it matches a or b. A node without data, such as a
  // new total column's type-12 node, counts as having no record.
  const VlAttributeNode* n = _LOCATEVLNODE(element, type);
  if (n == nullptr || n->data == nullptr) return nullptr;
  if (n->free != a && (b == nullptr || n->free != b)) return nullptr;  // another layout
  return static_cast<const T*>(n->data);
}

// Puts a complete new record into the element's attribute of the type (the
// node's previous record freed only then), or pushes a new node for it.
// False when no node could be had; the record is freed then.
bool putRecord(VlElementHeader* element, int16_t type, AttrFreeFn free, AttrCopyFn copy, void* record) {
  VlAttributeNode* n = element->head != nullptr ? _LOCATEVLNODE(element, type) : nullptr;
  if (n != nullptr) {
    // Data and both routines change together, because the new record may have another layout than
    // the old one. The old record is released last and through its own routine; using the new one
    // could run the wrong destructor.
    void* old = n->data;
    const AttrFreeFn oldFree = n->free;
    n->data = record;
    n->free = free;
    n->copy = copy;
    if (old != nullptr && oldFree != nullptr) oldFree(old);
    return true;
  }
  n = _NEWVLATTRIBUTE(free, copy, record, type);
  if (n == nullptr) {
    // _NEWVLATTRIBUTE does not take over the data when it fails, so the record is released here.
    // Callers must not touch it after a false result, nor raise QUORMGR_31 again.
    free(record);
    QUORMGR_31();
    return false;
  }
  _INSERTVLNODE(element, n);
  return true;
}

// ---- controls of the sub-dialogs ---------------------------------------------------------------

void notFound(int32_t id) { QUORMGR_36(1068, 0, 0, id); }

// The current text of an edit or static text; nullopt (after alert 1068) when
// the control is missing.
RecordText textOf(int32_t proc, int32_t id) {
  ValueRecord* v = currentOf(proc, id);
  if (v == nullptr) {
    notFound(id);
    return std::nullopt;
  }
  return v->text.s;
}

// The value word of a check box, radio button or drop-down; 0 (after alert
// 1068) when the control is missing.
int16_t wordOf(int32_t proc, int32_t id) {
  ValueRecord* v = currentOf(proc, id);
  if (v == nullptr) {
    notFound(id);
    return 0;
  }
  return v->value;
}

// Index of the first checked radio button of ids first..first+count-1;
// `none` when none is checked.
int16_t checkedIndex(int32_t proc, int32_t first, int16_t count, int16_t none) {
  // For example, with first 420 and count 3, a checked button 421 gives 1. The scan stops at the
  // first hit, so later buttons are not read. A missing button raises its alert and counts as not
  // checked.
  for (int16_t i = 0; i < count; ++i)
    if (wordOf(proc, first + i) != 0) return i;
  return none;
}

OpWords idWords(int32_t id) { return OpWords::fromParams({id, 0, 0, 0, 0}); }
void checkRadio(int32_t proc, int32_t id) { _CHECKRADIO(idWords(id), proc); }
void setCheck(int32_t proc, int32_t id, bool on) {
  if (on) _CHECKCHECKBOX(idWords(id), proc);
  else _CLEARCHECKBOX(idWords(id), proc);
}
void enable(int32_t proc, int32_t id, bool on) {
  if (on) _ENABLECTL(idWords(id), proc);
  else _DISABLECTL(idWords(id), proc);
}
// An absent text shows as an empty edit, so a field that was not read needs no special case in the
// fills.
void setEdit(int32_t proc, int32_t id, const RecordText& text) {
  _SETEDITCTLTEXT(id, text ? text->c_str() : "", proc);
}
void selectDropDown(int32_t proc, int32_t id, int16_t item) {
  _SELECTDROPDOWNITEM(OpWords::fromParams({id, item, _FINDCTLDIALOG(proc, id), 0, 0}), proc);
}

// ---- column formats (1430, 1445, 1475, 1485) -------------------------------------------------

struct FormatControls {
  int32_t title, alignment, offsetRadio, offsetPartner, offset, width;
  int32_t valuesRadio, labelsRadio;  // 0: the sub-dialog has no such choice
  int32_t defaultRadio;              // of the pair, checked by the defaults
};

// Rows data columns default to the values radio 310, while both break formats default to their
// labels radio.
constexpr FormatControls kRowsData{250, 260, 270, 271, 290, 300, 310, 311, 310};
constexpr FormatControls kRowsBreak{430, 435, 440, 441, 455, 460, 465, 466, 466};
// The zeros switch off the values/labels choice: readFormat then leaves valuesOnly at its initial
// value, and the fills touch no radio button for it.
constexpr FormatControls kColsData{300, 305, 310, 311, 320, 325, 0, 0, 0};
constexpr FormatControls kColsBreak{370, 375, 380, 381, 390, 400, 405, 406, 406};

// Builds a detached record from the controls; the caller has to hand it to putRecord, which takes
// over ownership. Null means the allocation failed and nothing has been reported yet.
ColumnFormatRecord* readFormat(int32_t proc, const FormatControls& c) {
  ColumnFormatRecord* r = newRecord<ColumnFormatRecord>();
  if (r == nullptr) return nullptr;
  r->title = textOf(proc, c.title);
  r->alignment = wordOf(proc, c.alignment);
  r->offsetGiven = wordOf(proc, c.offsetRadio) != 0 ? 1 : 0;
  // The offset text counts only with the offset radio checked. Otherwise it stays absent, whatever
  // the edit still shows.
  if (r->offsetGiven != 0) r->offsetText = textOf(proc, c.offset);
  r->widthText = textOf(proc, c.width);
  if (c.valuesRadio != 0) r->valuesOnly = wordOf(proc, c.valuesRadio);
  return r;
}

// The counterpart of readFormat for a stored record. With no offset given, the partner radio is
// checked and the offset edit is left as it stands.
void fillFormat(int32_t proc, const FormatControls& c, const ColumnFormatRecord* r) {
  setEdit(proc, c.title, r->title);
  selectDropDown(proc, c.alignment, r->alignment);
  if (r->offsetGiven != 0) {
    checkRadio(proc, c.offsetRadio);
    setEdit(proc, c.offset, r->offsetText);
    enable(proc, c.offset, true);
  } else {
    checkRadio(proc, c.offsetPartner);
  }
  setEdit(proc, c.width, r->widthText);
  if (c.valuesRadio != 0) checkRadio(proc, r->valuesOnly != 0 ? c.valuesRadio : c.labelsRadio);
}

// Shows the state of an element that has no format record yet: empty title and width, and an
// offset of 0 with its edit enabled. Nothing is stored on the element until the store routine
// runs.
void fillFormatDefaults(int32_t proc, const FormatControls& c, int16_t alignment) {
  setEdit(proc, c.title, std::string());
  selectDropDown(proc, c.alignment, alignment);
  checkRadio(proc, c.offsetRadio);
  setEdit(proc, c.offset, std::string("0"));
  enable(proc, c.offset, true);
  setEdit(proc, c.width, std::string());
  if (c.defaultRadio != 0) checkRadio(proc, c.defaultRadio);
}

// Break-column rule of 1445 (rows) and 1485 (columns).
void breakColumnRule(int32_t proc, int32_t shareBox, const FormatControls& c, std::initializer_list<int32_t> more) {
  bool shared = false;
  // currentOf is used instead of wordOf so that a sub-dialog without this box raises no alert; the
  // columns then count as not shared.
  if (ValueRecord* box = currentOf(proc, shareBox); box != nullptr && box->value != 0) {
    const int32_t vi = report::vectorOf(proc, 160);
    const WINDOW win = _GETCTLWINDOW(proc, 160);
    const int32_t first = win != 0 ? WIN_LIST_GET_SEL_INDEX(win) : -1;
    // Index 0, the first item of list 160, does not share a column, and neither does a missing
    // selection or window (-1). With the box checked, sharing starts at index 1.
    shared = vi >= 0 && first > 0;
  }
  for (int32_t id : {c.title, c.alignment, c.width}) enable(proc, id, !shared);
  for (int32_t id : more) enable(proc, id, !shared);
  // A shared column has no title, alignment or width of its own to set, so those are disabled
  // above. The offset radio is forced on because its partner becomes unavailable; in the other
  // case both radios are enabled and the current choice stays.
  if (shared) {
    checkRadio(proc, c.offsetRadio);
    enable(proc, c.offsetPartner, false);
  } else {
    enable(proc, c.offsetRadio, true);
    enable(proc, c.offsetPartner, true);
  }
}

// ---- break summaries (1435) ----------------------------------------------------------------------

constexpr int32_t kStatBoxes[10] = {320, 325, 330, 335, 340, 345, 350, 355, 360, 365};

// The argument texts are read whether or not their boxes are checked, so an entry typed for an
// unchecked summary is stored and shown again by fillSummaries.
BreakSummaryRecord* readSummaries(int32_t proc) {
  BreakSummaryRecord* r = newRecord<BreakSummaryRecord>();
  if (r == nullptr) return nullptr;
  for (size_t i = 0; i < 10; ++i) r->stat[i] = wordOf(proc, kStatBoxes[i]);
  r->stat9Arg = textOf(proc, 375);
  r->stat10 = wordOf(proc, 380);
  r->stat10Arg = textOf(proc, 390);
  r->stat11 = wordOf(proc, 395);
  r->stat11Arg1 = textOf(proc, 400);
  r->stat11Arg2 = textOf(proc, 401);
  return r;
}

void fillSummaries(int32_t proc, const BreakSummaryRecord* r) {
  // A default record stands in for a missing one, so new and stored elements go through the same
  // statements.
  const BreakSummaryRecord none;
  const BreakSummaryRecord& s = r != nullptr ? *r : none;
  for (size_t i = 0; i < 10; ++i) setCheck(proc, kStatBoxes[i], s.stat[i] != 0);
  setCheck(proc, 380, s.stat10 != 0);
  setCheck(proc, 395, s.stat11 != 0);
  setEdit(proc, 375, s.stat9Arg);
  setEdit(proc, 390, s.stat10Arg);
  setEdit(proc, 400, s.stat11Arg1);
  setEdit(proc, 401, s.stat11Arg2);
  // Each argument edit follows its own box: 375 belongs to the tenth box (365, stat[9]), 390 to
  // 380, and both 400 and 401 to 395.
  enable(proc, 375, s.stat[9] != 0);
  enable(proc, 390, s.stat10 != 0);
  enable(proc, 400, s.stat11 != 0);
  enable(proc, 401, s.stat11 != 0);
}

// ---- the rows dialog -----------------------------------------------------------------------------

void* storeRows(int32_t proc, VlElementHeader* h, int32_t sub) {
  // A break out of this switch means an allocation failed and leads to the QUORMGR_31 call at the
  // end. The direct null returns skip it, because putRecord has already reported its failure or
  // the sub-dialog is not handled here.
  switch (sub) {
    case 1430:
    case 1445: {
      ColumnFormatRecord* r = readFormat(proc, sub == 1430 ? kRowsData : kRowsBreak);
      if (r == nullptr) break;
      const bool data = sub == 1430;
      // Both formats use attribute type 1, so storing one replaces the other on the same element.
      // The routine pair records which of the two it was.
      if (!putRecord(h, 1, data ? _FREEDATACOLFORMAT : _FREEBREAKCOLFORMAT,
                     data ? _COPYDATACOLFORMAT : _COPYBREAKCOLFORMAT, r))
        return nullptr;
      return r;
    }
    case 1435: {
      BreakSummaryRecord* r = readSummaries(proc);
      if (r == nullptr) break;
      return putRecord(h, 2, _FREEBREAKSUMMARIES, _COPYBREAKSUMMARIES, r) ? r : nullptr;
    }
    case 1440: {
      BreakOptionsRecord* r = newRecord<BreakOptionsRecord>();
      if (r == nullptr) break;
      // With none of 420, 421 and 422 checked, the choice falls back to 0, so a record stored here
      // holds 0 to 2.
      r->choice = checkedIndex(proc, 420, 3, 0);
      r->firstNumberText = textOf(proc, 423);
      r->secondNumberText = textOf(proc, 424);
      return putRecord(h, 3, _FREEBREAKOPTIONS, _COPYBREAKOPTIONS, r) ? r : nullptr;
    }
    default: return nullptr;
  }
  QUORMGR_31();
  return nullptr;
}

// Reads the element without changing it. Each look-up returns null when there is no record of the
// expected layout, and the defaults are shown instead.
void fillRows(int32_t proc, const VlElementHeader* h, int32_t sub) {
  switch (sub) {
    case 1430:
      if (const ColumnFormatRecord* r = _COLUMNFORMATOF(h)) fillFormat(proc, kRowsData, r);
      else fillFormatDefaults(proc, kRowsData, report::isNumeric(report::descriptorOf(h)) ? 2 : 0);
      enable(proc, 20, true);
      break;
    case 1435: fillSummaries(proc, _BREAKSUMMARYOF(h)); break;
    case 1440: {
      const BreakOptionsRecord* r = _BREAKOPTIONSOF(h);
      const int16_t choice = r != nullptr ? r->choice : 0;
      checkRadio(proc, 420 + (choice >= 0 && choice <= 2 ? choice : 0));
      enable(proc, 423, choice == 0);
      // A stored record is shown as it is, even if its text is absent; the defaults 1 and 0 appear
      // when there is no record at all.
      setEdit(proc, 423, r != nullptr ? r->firstNumberText : RecordText("1"));
      setEdit(proc, 424, r != nullptr ? r->secondNumberText : RecordText("0"));
      enable(proc, 424, true);
      enable(proc, 22, true);
      break;
    }
    case 1445:
      if (const ColumnFormatRecord* r = _COLUMNFORMATOF(h)) fillFormat(proc, kRowsBreak, r);
      else fillFormatDefaults(proc, kRowsBreak, 0);
      // This must follow the fill: fillFormat may have checked the partner radio, which the rule
      // overrides for a shared break column.
      breakColumnRule(proc, 640, kRowsBreak, {428, 432, 457});
      enable(proc, 23, true);
      break;
    default: break;
  }
}

// ---- the columns dialog ---------------------------------------------------------------------------

void markers(int32_t proc, int32_t addResource, int32_t radio) {
  // Both calls pass the same radio id. For a summary function it is 250 + code, for a total column
  // 586 + function, and 0 stands for no radio button.
  _SETLISTSELMARKER(120, 0, 2, 5136, radio, proc);
  _SETLISTSELMARKER(120, 0, 1, addResource, radio, proc);
}

// Follows the same error scheme as storeRows. The summary function and total column cases also
// update the markers of list 120, but after putRecord has succeeded, so a failed store leaves them
// alone.
void* storeCols(int32_t proc, VlElementHeader* h, int32_t sub) {
  switch (sub) {
    case 1470: {
      SummaryFunctionRecord* r = newRecord<SummaryFunctionRecord>();
      if (r == nullptr) break;
      // Buttons 250 to 261 give the codes 0 to 11, and 12 means none is checked. Codes 9 and 10
      // take one argument from 275 and code 11 takes two from 290 and 291; arguments of other
      // codes stay absent.
      r->code = checkedIndex(proc, 250, 12, 12);
      if (r->code == 9 || r->code == 10) r->firstArg = textOf(proc, 275);
      if (r->code == 11) {
        r->secondArg = textOf(proc, 290);
        r->thirdArg = textOf(proc, 291);
      }
      const int16_t code = r->code;
      if (!putRecord(h, 11, _FREESUMMARYFUNCTION, _COPYSUMMARYFUNCTION, r)) return nullptr;
      // No function checked: no radio button stands for the choice.
      markers(proc, 5120 + code, code < 12 ? 250 + code : 0);
      return r;
    }
    case 1475:
    case 1485: {
      const bool data = sub == 1475;
      ColumnFormatRecord* r = readFormat(proc, data ? kColsData : kColsBreak);
      if (r == nullptr) break;
      if (!putRecord(h, 1, data ? _FREEDATACOLFORMAT : _FREEBREAKCOLFORMAT,
                     data ? _COPYDATACOLFORMAT : _COPYBREAKCOLFORMAT, r))
        return nullptr;
      return r;
    }
    case 1480: {
      // This record shares attribute type 3 with the rows dialog's break options but has another
      // layout. The pair _FREECOLSBREAKOPTIONS and _COPYCOLSBREAKOPTIONS is what lets the look-ups
      // tell them apart.
      ColsBreakOptionsRecord* r = newRecord<ColsBreakOptionsRecord>();
      if (r == nullptr) break;
      r->totalFlag = wordOf(proc, 335);
      r->breakTitleText = textOf(proc, 345);
      r->choice = checkedIndex(proc, 350, 3, 0);
      r->firstNumberText = textOf(proc, 360);
      r->secondNumberText = textOf(proc, 365);
      return putRecord(h, 3, _FREECOLSBREAKOPTIONS, _COPYCOLSBREAKOPTIONS, r) ? r : nullptr;
    }
    case 1510: {
      TotalColumnRecord* r = newRecord<TotalColumnRecord>();
      if (r == nullptr) break;
      r->function = wordOf(proc, 585);
      ValueRecord* comps = currentOf(proc, 575);
      const SLIST list = comps != nullptr ? comps->list.get() : 0;
      // The composition is taken from the components list in its current order. An empty or
      // missing list stores a total without arrays, which is a valid state.
      if (list != 0 && SLIST_COUNT(list) > 0) {
        void* block = _DLGMALLOC(uint16_t(sizeof(TotalComponentArrays)), "REPSPEC");
        if (block == nullptr) {
          _FREETOTALCOLUMN(r);
          break;
        }
        r->arrays = new (block) TotalComponentArrays();
        for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e))
          if (const ColumnIdRecord* id = _COLUMNIDOF(report::headerOf(list, e)))
            if (_APPENDTOTALCOMPONENT(r, id->number) == 0) {
              _FREETOTALCOLUMN(r);
              // The inner break leaves just the loop, so the null pointer carries the failure to
              // the test after it. _FREETOTALCOLUMN has already released the record together with
              // its partly filled arrays.
              r = nullptr;
              break;
            }
        if (r == nullptr) break;
      }
      const int16_t function = r->function;
      if (!putRecord(h, 12, _FREETOTALCOLUMN, _COPYTOTALCOLUMN, r)) return nullptr;
      // Function 0 passes resource 5139 and radio 586, function 1 passes 5140 and 587.
      markers(proc, 5139 + function, 585 + 1 + function);
      return r;
    }
    default: return nullptr;
  }
  QUORMGR_31();
  return nullptr;
}

void fillCols(int32_t proc, const VlElementHeader* h, int32_t sub) {
  switch (sub) {
    case 1470: {
      const SummaryFunctionRecord* r = _SUMMARYFUNCTIONOF(h);
      // A stored "no function" (code 12) shows the default choice.
      const int16_t code = r != nullptr && r->code >= 0 && r->code < 12 ? r->code : 0;
      checkRadio(proc, 250 + code);
      // code was clamped above, so a stored 12 counts as 0 here and shows empty arguments. The
      // argument edits and their companion controls are enabled just for the codes that use them.
      const bool one = r != nullptr && (code == 9 || code == 10);
      const bool two = r != nullptr && code == 11;
      setEdit(proc, 275, one ? r->firstArg : RecordText());
      setEdit(proc, 290, two ? r->secondArg : RecordText());
      setEdit(proc, 291, two ? r->thirdArg : RecordText());
      if (one) {
        enable(proc, 275, true);
        enable(proc, 270, true);
      }
      if (two)
        for (int32_t id : {290, 280, 291, 285}) enable(proc, id, true);
      break;
    }
    case 1475:
      if (const ColumnFormatRecord* r = _COLUMNFORMATOF(h)) {
        fillFormat(proc, kColsData, r);
      } else {
        fillFormatDefaults(proc, kColsData, 2);
        enable(proc, 21, true);
      }
      break;
    case 1480: {
      const ColsBreakOptionsRecord* r = _COLSBREAKOPTIONSOF(h);
      if (r != nullptr) {
        setCheck(proc, 335, r->totalFlag != 0);
        setEdit(proc, 345, r->breakTitleText);
      } else {
        setCheck(proc, 335, false);
        const std::string name = report::variableName(h);
        // A new break title is proposed by putting the variable's name into resource text 5167. A
        // stored title is shown unchanged, even an empty one.
        setEdit(proc, 345, report::format(report::resourceOr(5167), {std::string_view(name)}));
      }
      const int16_t choice = r != nullptr && r->choice >= 0 && r->choice <= 2 ? r->choice : 0;
      checkRadio(proc, 350 + choice);
      // The first number edit is usable with choice 0 alone; 365 is enabled for every choice.
      enable(proc, 360, choice == 0);
      setEdit(proc, 360, r != nullptr ? r->firstNumberText : RecordText("1"));
      setEdit(proc, 365, r != nullptr ? r->secondNumberText : RecordText("0"));
      enable(proc, 365, true);
      break;
    }
    case 1485:
      if (const ColumnFormatRecord* r = _COLUMNFORMATOF(h)) fillFormat(proc, kColsBreak, r);
      else fillFormatDefaults(proc, kColsBreak, 0);
      breakColumnRule(proc, 481, kColsBreak, {368, 372, 392});
      enable(proc, 23, true);
      break;
    case 1510: {
      const TotalColumnRecord* r = _TOTALCOLUMNOF(h);
      // The composition is not shown from here: _FILLTOTALCOMPONENTLISTS builds the two column
      // lists.
      selectDropDown(proc, 585, r != nullptr ? r->function : 0);
      break;
    }
    default: break;
  }
}

// Guards the entry points: a sub-dialog of the other dialog is refused before any control or
// element is touched, which matters because attribute type 3 differs between the two.
bool ownsRows(int32_t sub) { return sub == 1430 || sub == 1435 || sub == 1440 || sub == 1445; }
bool ownsCols(int32_t sub) { return sub == 1470 || sub == 1475 || sub == 1480 || sub == 1485 || sub == 1510; }

// The element the sub-dialog edits; null when the arguments are not the
// routine's or nothing is selected.
VlElementHeader* elementFor(int32_t proc, int32_t listId, int32_t sub, bool (*owns)(int32_t)) {
  // With several elements selected, the first one alone is edited and filled. The ids are checked
  // before the list is looked up.
  if (!report::shortId(proc) || !report::shortId(listId) || !report::shortId(sub) || !owns(sub)) return nullptr;
  return _GETFIRSTSELVLNODE(proc, listId);
}

void showName(int32_t proc, const VlElementHeader* h) {
  _SETTEXTCTLTEXT(74, report::variableName(h).c_str(), proc);
}

}  // namespace

// ---- record look-ups ------------------------------------------------------------------------------

const ColumnFormatRecord* _COLUMNFORMATOF(const VlElementHeader* e) {
  // Data and break formats have the same layout, so either free routine is accepted. An element
  // that was given a format as a data column still shows it when edited as a break column.
  return recordOf<ColumnFormatRecord>(e, 1, _FREEDATACOLFORMAT, _FREEBREAKCOLFORMAT);
}
const BreakSummaryRecord* _BREAKSUMMARYOF(const VlElementHeader* e) {
  return recordOf<BreakSummaryRecord>(e, 2, _FREEBREAKSUMMARIES);
}
const BreakOptionsRecord* _BREAKOPTIONSOF(const VlElementHeader* e) {
  return recordOf<BreakOptionsRecord>(e, 3, _FREEBREAKOPTIONS);
}
const ColsBreakOptionsRecord* _COLSBREAKOPTIONSOF(const VlElementHeader* e) {
  return recordOf<ColsBreakOptionsRecord>(e, 3, _FREECOLSBREAKOPTIONS);
}
const SummaryFunctionRecord* _SUMMARYFUNCTIONOF(const VlElementHeader* e) {
  return recordOf<SummaryFunctionRecord>(e, 11, _FREESUMMARYFUNCTION);
}
const TotalColumnRecord* _TOTALCOLUMNOF(const VlElementHeader* e) {
  return recordOf<TotalColumnRecord>(e, 12, _FREETOTALCOLUMN);
}
const ColumnIdRecord* _COLUMNIDOF(const VlElementHeader* e) { return recordOf<ColumnIdRecord>(e, 13, _FREECOLUMNID); }

// The data pointer of a type-0 node is itself the number and points to nothing, so it is converted
// and must not be dereferenced. 0 means there is no such node.
int32_t _MARKERRADIOOF(const VlElementHeader* e) {
  const VlAttributeNode* n = _LOCATEVLNODE(e, 0);
  return n == nullptr ? 0 : int32_t(reinterpret_cast<intptr_t>(n->data));
}

extern "C" {

// ---- attributes and routine pairs -----------------------------------------------------------------

VlAttributeNode* _NEWVLATTRIBUTE(AttrFreeFn free, AttrCopyFn copy, void* data, int16_t type) {
  // The node takes over data on success; on null the caller still owns it. The node is not linked
  // to an element until _INSERTVLNODE is called.
  void* block = _DLGMALLOC(uint16_t(sizeof(VlAttributeNode)), "VLATTR");
  if (block == nullptr) return nullptr;
  auto* n = new (block) VlAttributeNode();
  n->free = free;
  n->copy = copy;
  n->data = data;
  n->type = type;
  return n;
}

// For attributes whose data word owns no memory: freeing does nothing and copying hands on the
// same word. Using this pair for a heap record would leak it and leave two nodes pointing to one
// block.
void _FREEPLAINATTRIBUTE(void*) {}
void* _COPYPLAINATTRIBUTE(void* data) { return data; }
void _FREEMARKERATTRIBUTE(void*) {}
void* _COPYMARKERATTRIBUTE(void* data) { return data; }

// These routines also act as layout tags for recordOf, which compares their addresses. A record
// must therefore be stored with the free routine its look-up expects, even where two routines do
// the same work.
void _FREEDATACOLFORMAT(void* r) { freeRecord<ColumnFormatRecord>(r); }
void* _COPYDATACOLFORMAT(void* r) { return copyRecord<ColumnFormatRecord>(r); }
void _FREEBREAKCOLFORMAT(void* r) { freeRecord<ColumnFormatRecord>(r); }
void* _COPYBREAKCOLFORMAT(void* r) { return copyRecord<ColumnFormatRecord>(r); }
void _FREEBREAKSUMMARIES(void* r) { freeRecord<BreakSummaryRecord>(r); }
void* _COPYBREAKSUMMARIES(void* r) { return copyRecord<BreakSummaryRecord>(r); }
void _FREEBREAKOPTIONS(void* r) { freeRecord<BreakOptionsRecord>(r); }
void* _COPYBREAKOPTIONS(void* r) { return copyRecord<BreakOptionsRecord>(r); }
void _FREECOLSBREAKOPTIONS(void* r) { freeRecord<ColsBreakOptionsRecord>(r); }
void* _COPYCOLSBREAKOPTIONS(void* r) { return copyRecord<ColsBreakOptionsRecord>(r); }
void _FREESUMMARYFUNCTION(void* r) { freeRecord<SummaryFunctionRecord>(r); }
void* _COPYSUMMARYFUNCTION(void* r) { return copyRecord<SummaryFunctionRecord>(r); }
void _FREECOLUMNID(void* r) { freeRecord<ColumnIdRecord>(r); }
void* _COPYCOLUMNID(void* r) { return copyRecord<ColumnIdRecord>(r); }

// The arrays hang on a raw pointer, so they are released first, while the record can still be
// read.
void _FREETOTALCOLUMN(void* r) {
  if (r == nullptr) return;
  _FREETOTALARRAYS(static_cast<TotalColumnRecord*>(r)->arrays);
  freeRecord<TotalColumnRecord>(r);
}

// A deep copy: each record gets its own arrays and can be freed independently. If any part cannot
// be allocated, nothing is left behind and null is returned.
void* _COPYTOTALCOLUMN(void* r) {
  if (r == nullptr) return nullptr;
  const auto* src = static_cast<const TotalColumnRecord*>(r);
  TotalColumnRecord* copy = newRecord<TotalColumnRecord>();
  if (copy == nullptr) return nullptr;
  *copy = *src;
  // The assignment above copied the source's pointer. It is cleared at once so that the two
  // records do not end up freeing the same arrays; count and capacity stay as copied.
  copy->arrays = nullptr;
  if (src->arrays != nullptr) {
    copy->arrays = _COPYTOTALARRAYS(src->arrays, src->capacity);
    if (copy->arrays == nullptr) {
      freeRecord<TotalColumnRecord>(copy);
      return nullptr;
    }
  }
  return copy;
}

// ---- total-column arrays ----------------------------------------------------------------------------

void _FREETOTALARRAYS(TotalComponentArrays* a) {
  if (a == nullptr) return;
  _DLGFREE(a->columnIds);
  _DLGFREE(a->words);
  a->~TotalComponentArrays();
  _DLGFREE(a);
}

// Copies all capacity entries, not just the used ones, so the copied record's capacity remains
// true for its new arrays. A missing source array is replaced by zeros. Null reports a failed
// allocation, a null source or a negative capacity.
TotalComponentArrays* _COPYTOTALARRAYS(const TotalComponentArrays* a, int16_t capacity) {
  if (a == nullptr || capacity < 0) return nullptr;
  void* block = _DLGMALLOC(uint16_t(sizeof(TotalComponentArrays)), "REPSPEC");
  if (block == nullptr) return nullptr;
  auto* copy = new (block) TotalComponentArrays();
  // Both pointers stay null in this copy; the first append then allocates them, since count is not
  // below capacity.
  if (capacity == 0) return copy;  // no entries to hold
  copy->columnIds = static_cast<int32_t*>(_DLGMALLOC(uint16_t(size_t(capacity) * sizeof(int32_t)), "REPSPEC"));
  copy->words = static_cast<int16_t*>(_DLGMALLOC(uint16_t(size_t(capacity) * sizeof(int16_t)), "REPSPEC"));
  if (copy->columnIds == nullptr || copy->words == nullptr) {
    _FREETOTALARRAYS(copy);
    return nullptr;
  }
  for (int16_t i = 0; i < capacity; ++i) {
    copy->columnIds[i] = a->columnIds != nullptr ? a->columnIds[i] : 0;
    copy->words[i] = a->words != nullptr ? a->words[i] : 0;
  }
  return copy;
}

// Adds a column number at the end of the composition and returns 1, or 0 on failure. The caller
// must have created the arrays object first, as storeCols does. Duplicates are not filtered out.
int16_t _APPENDTOTALCOMPONENT(TotalColumnRecord* r, int32_t number) {
  if (r == nullptr || r->arrays == nullptr) return 0;
  TotalComponentArrays& a = *r->arrays;
  // A free slot needs no allocation. The word beside the number is not set here; slots made by the
  // growth below start with a word of 0.
  if (r->count < r->capacity && a.columnIds != nullptr) {
    a.columnIds[r->count++] = number;
    return 1;
  }
  if (r->capacity > 0x7FFF - 10) return 0;
  // Room grows in steps of ten. With count and capacity both 10, the eleventh number leads to
  // capacity 20: entries 0 to 9 are carried over, 10 to 19 are zeroed, the number goes to index 10
  // and count becomes 11.
  const int16_t bigger = int16_t(r->capacity + 10);
  auto* ids = static_cast<int32_t*>(_DLGMALLOC(uint16_t(size_t(bigger) * sizeof(int32_t)), "REPSPEC"));
  auto* words = static_cast<int16_t*>(_DLGMALLOC(uint16_t(size_t(bigger) * sizeof(int16_t)), "REPSPEC"));
  // Both blocks must exist before the old ones are given up, so a failed growth leaves the
  // record's numbers, count and capacity as they were.
  if (ids == nullptr || words == nullptr) {
    _DLGFREE(ids);
    _DLGFREE(words);
    QUORMGR_31();
    return 0;
  }
  for (int16_t i = 0; i < bigger; ++i) {
    ids[i] = (i < r->capacity && a.columnIds != nullptr) ? a.columnIds[i] : 0;
    words[i] = (i < r->capacity && a.words != nullptr) ? a.words[i] : 0;
  }
  _DLGFREE(a.columnIds);
  _DLGFREE(a.words);
  a.columnIds = ids;
  a.words = words;
  r->capacity = bigger;
  a.columnIds[r->count++] = number;
  return 1;
}

// ---- store and fill -------------------------------------------------------------------------------------

void* _STOREROWSSPECS(int32_t proc, int32_t listId, int32_t sub) {
  // The pointer returned still belongs to the element's attribute, so the caller must not free it.
  // It is valid until the next store of that attribute or the element's removal. Null means
  // nothing was stored.
  VlElementHeader* h = elementFor(proc, listId, sub, ownsRows);
  return h == nullptr ? nullptr : storeRows(proc, h, sub);
}

void* _STORECOLSSPECS(int32_t proc, int32_t listId, int32_t sub) {
  VlElementHeader* h = elementFor(proc, listId, sub, ownsCols);
  return h == nullptr ? nullptr : storeCols(proc, h, sub);
}

// Leaves the sub-dialog untouched when the arguments do not fit or nothing is selected; otherwise
// the variable name is shown first and then the stored or default settings.
void _FILLROWSSUBDLG(int32_t proc, int32_t listId, int32_t sub) {
  const VlElementHeader* h = elementFor(proc, listId, sub, ownsRows);
  if (h == nullptr) return;
  showName(proc, h);
  fillRows(proc, h, sub);
}

void _FILLCOLSSUBDLG(int32_t proc, int32_t listId, int32_t sub) {
  const VlElementHeader* h = elementFor(proc, listId, sub, ownsCols);
  if (h == nullptr) return;
  showName(proc, h);
  fillCols(proc, h, sub);
}

// ---- list elements -----------------------------------------------------------------------------------------

int16_t _DELETEVLISTELT(SLIST list, SLIST_ELT element) {
  if (list == 0 || element == 0) return 0;
  SLIST_DATA data = 0;
  SLIST_GET(list, element, &data);
  if (data != 0) {
    const auto* d = reinterpret_cast<const ElementData*>(data);
    // The element's own routine finds the data through the list and the element, so it has to run
    // while the element is still in the list. Removing it first would leave the data out of reach.
    if (d->free != nullptr) d->free(list, element);
  }
  SLIST_REM(list, element);
  return 1;
}

// If the look-up yields no element, the call returns 0 and the list is unchanged.
int16_t _DELETEVLISTELTBYINDEX(SLIST list, int32_t index) {
  return _DELETEVLISTELT(list, _SLISTELTFROMINDEX(list, index));
}

// Makes a new list that the caller owns. With withData set, each item gets a fresh element
// carrying just the index and kind; attributes such as formats are not copied. Otherwise the items
// hold text and no data. An empty valid list gives an empty list, whereas 0 means an invalid list
// or a failure.
SLIST _COPYSLISTTOSPECS(SLIST list, int16_t withData) {
  if (list == 0 || SLIST_VALID(list) == 0) return 0;
  SLIST out = SLIST_NEW();
  if (out == 0) return 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(list, e, &data);
    SLIST_DATA copy = 0;
    if (withData != 0) {
      const VlElementHeader* src = reinterpret_cast<const VlElementHeader*>(data);
      VlElementHeader* h = _NEWVLELEMENT(src != nullptr ? src->index : 0, src != nullptr ? src->kind : 0);
      if (h == nullptr) {
        QUORMGR_31();
        _DELETESLIST(out, 1);
        return 0;
      }
      copy = reinterpret_cast<SLIST_DATA>(h);
    }
    if (SLIST_ADD(out, 0, text != nullptr ? text : "", copy) == 0) {
      // The new element is in no list yet, so deleting the list below would miss it. It was just
      // created and given no attributes, so its destructor and _DLGFREE are enough.
      if (copy != 0) {
        auto* h = reinterpret_cast<VlElementHeader*>(copy);
        h->~VlElementHeader();
        _DLGFREE(h);
      }
      _DELETESLIST(out, 1);
      return 0;
    }
  }
  return out;
}

}  // extern "C"
