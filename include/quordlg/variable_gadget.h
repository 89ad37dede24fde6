// Routines the package's procedure modules call from their own dialogs in
// place of op lists: a variable gadget that wires a source variable list to
// up to five target lists with their arrow buttons, and an enable tree that
// enables child controls by the state of their parents.
#pragma once
#include <cstdint>

// One target of a gadget: its arrow button (0: the entry takes no part), its
// list, and an extra control that follows it (0 none).
struct VarGadgetTarget {
  int32_t button = 0;
  int32_t target = 0;
  int32_t extra = 0;
};
// The gadget's descriptor, as the caller lays it out.
struct VarGadget {
  int32_t source = 0;
  VarGadgetTarget targets[5] = {};
};
// One row of an enable tree: parent and child control.  A row whose child is
// 0 ends the table; a child may be the parent of later rows.
struct EnableTreeEntry {
  int32_t parent = 0;
  int32_t child = 0;
};

extern "C" {

// The gadget's reaction to one event of one of its controls (events 2 and
// 3 of an arrow button, 6 to 9 of a list); nothing for other controls and
// events.
void _VARGADGETEVENT(int32_t proc, const VarGadget* gadget, int32_t controlId, int32_t event);
// Enables or disables the children of the parent, and theirs in turn.
void _ENABLECONTROLS(const EnableTreeEntry* table, int32_t proc, int32_t parentId);
// The enabled flag of the control's current value; 0 when it is absent.
int16_t _ISCTLENABLED(int32_t proc, int32_t controlId);

}  // extern "C"

// The table from row `start` on, for that parent (0: every row).
void _APPLYENABLETREE(const EnableTreeEntry* table, int16_t start, int32_t proc, int32_t parentId);
// The value word of the control's current value (checked state, arrow
// direction); 0 when it is absent.
int16_t _GETCTLVALUEWORD(int32_t proc, int32_t controlId);
// In procedures 28, 29 and 181: the reserved names selected in the list's
// window are deselected, with alert 6605 once.
void _DESELECTRESERVEDNAMES(int32_t listId, int32_t proc);
