// The action table: every op of a procedure is bound through it when the
// procedure's image loads.
#pragma once
#include <array>
#include <cstdint>

#include "quordlg/records.h"

struct ActionSlot {
  int32_t number;        // action number, 0 to 162
  ActionFn fn;           // routine; null for an empty slot or one not built yet
  const char* name;      // routine's name
  const char* words;     // what its ten words mean
};

// Slot n holds action number n; 124 slots are named, 39 numbers are empty.
using ActionTable = std::array<ActionSlot, kActionSlots>;

// The whole table, read-only.
const ActionTable& _ACTIONTABLE();
// The routine of action n; null for an empty slot or a number outside 0..162.
ActionFn _ACTIONROUTINE(int32_t n);
const ActionSlot* _ACTIONSLOT(int32_t n);

extern "C" {

// ---- custom callbacks (action 13) -------------------------------------------------
// A procedure's own callback: the op's ten words, the procedure and the id of
// its current dialog.  It answers only through the procedure's stop flag.
using CustomCallbackFn = void (*)(const OpWords& words, int32_t proc, int32_t dialog);
// Registers the callback of a procedure (a null callback removes it); 1 when
// registered, 0 for a number outside the procedure table.  The procedure
// dialogs register theirs from static initialisers.
int16_t _REGISTERCUSTOMCALLBACK(int32_t proc, CustomCallbackFn callback);
// Action 13: offers the op to the hook module, then hands it to the
// procedure's registered callback; a procedure without one gets a beep.
void _CUSTOMCALLBACK(const OpWords& words, int32_t proc);

}  // extern "C"
