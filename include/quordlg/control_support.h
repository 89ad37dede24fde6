// Control support for the actions: string lists whose items own element
// data, the element data of variable-list items with their attribute chains,
// recode value items, list editing, insert positions, and the current-value
// rule of the procedure table.
#pragma once
#include <cstdint>

#include "platform/types.h"
#include "quordlg/records.h"

extern "C" {

// ---- element data ---------------------------------------------------------------
// Every element-data record begins with these two routines.  The list
// routines call them and know nothing else of the record.
using ElementFreeFn = void (*)(SLIST list, SLIST_ELT item);      // frees what the record owns and the record
using ElementCopyFn = SLIST_DATA (*)(SLIST list, SLIST_ELT item);  // a deep copy of the item's data; 0 = failed

struct ElementData {
  ElementFreeFn free = nullptr;
  ElementCopyFn copy = nullptr;
};

// One attribute of a variable-list item.  Types: 0 marker radio value; 1, 2,
// 3, 11, 12, 13 report settings; 4 multiple-response set; 10 syntax attribute.
using AttrFreeFn = void (*)(void* data);
using AttrCopyFn = void* (*)(void* data);   // null = failed (for non-null data)
struct VlAttributeNode {
  AttrFreeFn free = nullptr;
  AttrCopyFn copy = nullptr;
  VlAttributeNode* next = nullptr;
  void* data = nullptr;
  int16_t type = 0;
};

// Element data of a variable-list item (the item's text is the name shown).
// Kind word: 0 a dictionary variable, >0 copies made by copy transfers, -1 a
// report total column, -2/-3 multiple-response set items.
struct VlElementHeader : ElementData {
  int32_t index = 0;                 // dialog-dictionary entry
  int16_t kind = 0;
  VlAttributeNode* head = nullptr;   // attribute chain
};

// Element data of a recode old-to-new value item.  Class: 0 for forms 0 to 2
// (value, system-missing, missing), 3 for forms 3 to 5 (ranges), 6 for form 6
// (all other values).
struct RecodeValueData : ElementData {
  int16_t* cls = nullptr;
};

// ---- string lists ---------------------------------------------------------------------
SLIST _COPYSLIST(SLIST list);                  // deep copy; null for a null/invalid list or a failed copy
SLIST _COPYVLSLIST(SLIST list);
SLIST _COPYSLISTTEXTS(SLIST list);             // texts only, data 0
int16_t _REPLACESLIST(SLIST* first, SLIST* second);
void _DELETESLIST(SLIST list, int16_t freeData);
int16_t _DELETESLISTELT(SLIST list, SLIST_ELT item);
int16_t _DELETESLISTELTBYINDEX(SLIST list, int32_t index);
SLIST_ELT _SLISTELTFROMINDEX(SLIST list, int32_t index);   // "UTL006" when out of range
SLIST_ELT _SLISTELTFROMSTRING(SLIST list, const char* text);
// Appends the source's items to the target, sharing their data records: only
// one of the two lists may later be deleted with its data.
int16_t _APPENDSLIST(SLIST target, SLIST source);
int16_t _CLEARSLISTDATA(SLIST list);
// 0 when an item's text equals the text (its index stored through index), 1 when none does.
int16_t _LBOX_UNIQUE(SLIST list, const char* text, int32_t* index);

// ---- insert positions -------------------------------------------------------------------
int32_t _FINDNUMERICINSERTPOS(WINDOW listWindow, const char* text);
int32_t _FINDTRIPLEINSERTPOS(WINDOW listWindow, const char* text);
void _PARSENUMBERTRIPLE(const char* text, int32_t* first, int32_t* second, int32_t* third);
void _VREMOVEVARSFROMLIST(int32_t listId, int32_t secondListId, int32_t proc);

// ---- variable-list element data --------------------------------------------------------------
void _DLGFREEVLSLISTNODE(SLIST list, SLIST_ELT item);
SLIST_DATA _DLGCOPYVLSLISTNODE(SLIST list, SLIST_ELT item);
VlAttributeNode* _INSERTVLNODE(VlElementHeader* element, VlAttributeNode* node);
VlAttributeNode* _LOCATEVLNODE(const VlElementHeader* element, int16_t type);
// A new variable-list element (heap "DlgMisc") with the two routines set and
// an empty chain; null when the heap refuses.  Freed by _DLGFREEVLSLISTNODE.
VlElementHeader* _NEWVLELEMENT(int32_t dictIndex, int16_t kind);

// ---- recode value items ----------------------------------------------------------------------
// Index at which a new item with this old value goes; -1 when the old value is
// already there, or when nothing can be inserted (list control or separator
// resource missing, both alerted).
int32_t _ADDRECODEVALUEITEM(int16_t form, int32_t listId, const char* oldText, int32_t proc, int16_t replace);
void _FREERECODEVALUEITEM(SLIST list, SLIST_ELT item);
SLIST_DATA _COPYRECODEVALUEITEM(SLIST list, SLIST_ELT item);
// A new recode item record of the form's class; null when the heap refuses.
RecodeValueData* _NEWRECODEVALUEITEM(int16_t form);

// ---- current value ----------------------------------------------------------------------------
// The value record every routine reads and writes for vector vi: the working
// record while the vector's working copy is in use, else the kept record.
// Null when the procedure is not loaded or vi is out of range.
ValueRecord* _CURRENTVALUERECORD(int32_t proc, int32_t vi);

}  // extern "C"
