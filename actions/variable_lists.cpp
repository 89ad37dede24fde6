// Variable lists: filling them from the dialog dictionary, following the
// dictionary's changes and the variable sets, and the check of the target
// lists' variables before a procedure runs.
#include "quordlg/events.h"

extern "C" {

// Not built yet: the lists do not follow the dictionary's additions.
void _ADDNEWDICTVARSTOLISTS(int32_t proc) { (void)proc; }

// Not built yet: the lists keep the items of deleted variables.
void _REMOVEDELETEDVARSFROMLISTS(int32_t proc) { (void)proc; }

// Not built yet: the variable sets' visibility is not applied to the lists.
void _APPLYSETSVISIBILITYTOLISTS(int32_t proc) { (void)proc; }

// Not built yet: no variable of a target list is checked, so nothing is
// refused here; the procedure's own edit checks still run.
int16_t _CHECKSELECTEDVARSBEFORERUN(int32_t proc) {
  (void)proc;
  return 1;
}

}  // extern "C"
