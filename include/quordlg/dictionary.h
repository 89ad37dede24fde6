// The dialog dictionary: the library's table of the active file's variables,
// in the order every variable list shows them.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"

extern "C" {

// One variable of the dictionary (or a pseudo entry).
struct DlgDictEntry {
  char name[9] = {};       // at most 8 characters and a NUL
  int32_t position = 0;    // display position, 1-based; minus the old position once deleted
  int32_t index = 0;       // 1-based working-file index; minus the old index once deleted
  int16_t type = 0;        // 1 numeric, 2 short string, 4 long string; 16 x procedure or 1025 for
                           // pseudo entries; 0 once deleted
  int16_t visible = 0;     // 1 shown, 0 hidden by the variable sets, 0x7FFF newly shown
  int16_t width = 0;       // the variable's width; 0 for pseudo entries
};

struct DlgDict {
  int16_t blocks = 0;       // entry blocks allocated
  int16_t entriesUsed = 0;  // entries reserved, deleted and pseudo entries included
  int16_t added = 0;        // entries added since the last build
  int16_t deleted = 0;      // entries deleted since the last build
  int16_t built = 0;        // entries present right after the last build
  int32_t stamp = 0;        // tick count when the dictionary was last emptied
  HEAP pool = 0;            // the heap "DlgDict"; 0 until first created
  std::vector<DlgDictEntry> entries;  // entry number -> entry
  // Settings of the dictionary: 1 alphabetical, 0 file order.
  int16_t orderPreference = 1;  // takes effect at the next build
  int16_t orderInForce = 1;     // copied from the preference at each build
};

extern DlgDict _DLGDICT;

void _SETDLGDICTORDER(int16_t order);   // stores the order preference
void _CLOSEDLGDICT();                   // the dictionary's step of shut-down

}  // extern "C"
