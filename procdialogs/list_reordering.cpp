// Reordering the items of a dialog's lists from the system menu (commands
// 901 move up and 902 move down).
#include "quordlg/events.h"

extern "C" {

// Not built yet: the system menu gets no reorder items.
void _ADDREORDERMENUITEMS(WINDOW dialog) { (void)dialog; }

// Not built yet: there are no reorder items to gray or enable.
void _UPDATEREORDERMENUITEMS(WINDOW dialog, int32_t proc, DialogRecord* record) {
  (void)dialog;
  (void)proc;
  (void)record;
}

// Not built yet: no list is looked at, so none is reported.
int32_t _FINDSELECTEDLISTCTL(DialogRecord* record) {
  (void)record;
  return -1;
}

// Not built yet: no item moves.
void _MOVELISTSELECTION(int32_t listId, int32_t proc, int16_t down) {
  (void)listId;
  (void)proc;
  (void)down;
}

}  // extern "C"
