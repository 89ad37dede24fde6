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
