// String lists whose items carry element data that copies and frees itself.
#include <cstring>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"

namespace {

// The data word is taken as a pointer to a record that carries its own copy and free routines, so
// data of any other shape must not reach the copying or freeing calls below.
const ElementData* elementOf(SLIST_DATA data) { return reinterpret_cast<const ElementData*>(data); }

bool usable(SLIST list) { return list != 0 && SLIST_VALID(list) != 0; }

// Copies list's texts; with deep set, each item's data through its copy
// routine.  A copy routine that fails discards the whole copy.
SLIST copyList(SLIST list, bool deep) {
  if (!usable(list)) return 0;
  const SLIST copy = SLIST_NEW();
  if (copy == 0) return 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(list, e, &data);
    SLIST_DATA copied = 0;
    if (deep && data != 0) {
      const ElementData* el = elementOf(data);
      // Data without a copy routine counts as a failed copy, since sharing the record would have
      // both lists free it.
      copied = el->copy != nullptr ? el->copy(list, e) : 0;
      if (copied == 0) {
        _DELETESLIST(copy, 1);
        return 0;
      }
    }
    if (SLIST_ADD(copy, 0, text != nullptr ? text : "", copied) == 0) {
      if (copied != 0) {
        // the new record is not in any list yet: free it through a one-item list
        const SLIST orphan = SLIST_NEW();
        if (orphan != 0 && SLIST_ADD(orphan, 0, "", copied) != 0) _DELETESLIST(orphan, 1);
        else if (orphan != 0) SLIST_DISPOSE(orphan);
      }
      // A texts-only copy holds no data, so there is nothing to free in its items.
      _DELETESLIST(copy, deep ? 1 : 0);
      return 0;
    }
  }
  return copy;
}

}  // namespace

extern "C" {

SLIST _COPYSLIST(SLIST list) { return copyList(list, true); }
SLIST _COPYVLSLIST(SLIST list) { return copyList(list, true); }
SLIST _COPYSLISTTEXTS(SLIST list) { return copyList(list, false); }

// Moves ownership: the list in first is freed with its data, first takes over second's list and
// second becomes 0. An empty second therefore leaves first empty too.
int16_t _REPLACESLIST(SLIST* first, SLIST* second) {
  if (first == nullptr || second == nullptr) return 1;
  if (*first == *second) {  // one list named twice: keep it, in the first variable only
    *second = 0;
    return 1;
  }
  if (usable(*first)) _DELETESLIST(*first, 1);
  *first = *second;
  *second = 0;
  return 1;
}

void _DELETESLIST(SLIST list, int16_t freeData) {
  if (!usable(list)) return;
  if (freeData != 0) {
    // The free routines take the list and the item, so they must all run before the list itself is
    // disposed of.
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
      SLIST_DATA data = 0;
      SLIST_GET(list, e, &data);
      if (data == 0) continue;
      const ElementData* el = elementOf(data);
      if (el->free != nullptr) el->free(list, e);
    }
  }
  SLIST_DISPOSE(list);
}

int16_t _DELETESLISTELT(SLIST list, SLIST_ELT item) {
  if (item == 0 || !usable(list)) return 0;
  SLIST_DATA data = 0;
  SLIST_GET(list, item, &data);
  if (data != 0) {
    const ElementData* el = elementOf(data);
    if (el->free != nullptr) el->free(list, item);
    // Zeroed before the removal, so that the item does not still point to the freed record.
    if (SLIST_DATA* slot = SLIST_DATA_OF(list, item)) *slot = 0;
  }
  SLIST_REM(list, item);
  return 1;
}

int16_t _DELETESLISTELTBYINDEX(SLIST list, int32_t index) {
  // An index out of range raises the alert in the lookup and comes back as item 0, which the
  // deletion turns into a result of 0.
  return _DELETESLISTELT(list, _SLISTELTFROMINDEX(list, index));
}

SLIST_ELT _SLISTELTFROMINDEX(SLIST list, int32_t index) {
  const int32_t count = usable(list) ? SLIST_COUNT(list) : 0;
  if (index < 0 || index >= count) {
    QUORMGR_36(3346, 0, 0, "UTL006");
    return 0;
  }
  return SLIST_ELT_AT(list, index);
}

SLIST_ELT _SLISTELTFROMSTRING(SLIST list, const char* text) {
  if (!usable(list) || text == nullptr) return 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    SLIST_DATA data = 0;
    const char* t = SLIST_GET(list, e, &data);
    if (t != nullptr && std::strcmp(t, text) == 0) return e;
  }
  return 0;
}

// The data words are handed over as they are, so both lists then point to the same records. Only
// one of them may be deleted with freeData set; _CLEARSLISTDATA can detach the other first.
int16_t _APPENDSLIST(SLIST target, SLIST source) {
  if (!usable(target)) return 0;
  if (!usable(source)) return 1;
  // counted first, so that a list appended to itself doubles once
  int32_t n = SLIST_COUNT(source);
  for (SLIST_ELT e = SLIST_FIRST(source); e != 0 && n > 0; e = SLIST_NEXT(source, e), --n) {
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(source, e, &data);
    SLIST_ADD(target, 0, text != nullptr ? text : "", data);
  }
  return 1;
}

// Forgets the records without freeing them; another holder must still free them.
int16_t _CLEARSLISTDATA(SLIST list) {
  if (!usable(list)) return 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e))
    if (SLIST_DATA* slot = SLIST_DATA_OF(list, e)) *slot = 0;
  return 1;
}

// Returns 1 when the text is absent and 0 when it is found, with index set to the first match: "b"
// in a, b, b gives 0 and index 1. Without a match index stays untouched.
int16_t _LBOX_UNIQUE(SLIST list, const char* text, int32_t* index) {
  if (!usable(list) || text == nullptr) return 1;
  int32_t i = 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e), ++i) {
    SLIST_DATA data = 0;
    const char* t = SLIST_GET(list, e, &data);
    if (t != nullptr && std::strcmp(t, text) == 0) {
      if (index != nullptr) *index = i;
      return 0;
    }
  }
  return 1;
}

}  // extern "C"
