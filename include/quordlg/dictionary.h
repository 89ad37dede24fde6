// The dialog dictionary: the library's table of the active file's variables,
// in the order every variable list shows them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

extern "C" {

// Type bits of an entry.  Pseudo entries carry 16 x procedure (string-table
// entries of a procedure's lists) or kReportTotalType (REPORT total columns).
enum : int16_t { kTypeNumeric = 1, kTypeShortString = 2, kTypeLongString = 4, kReportTotalType = 1025 };
constexpr int32_t kDictMaxEntries = 32768;   // 128 blocks of 256 entries
constexpr int32_t kDictBlockEntries = 256;
constexpr int16_t kNewlyVisible = 0x7FFF;    // visible word: shown, and newly made visible

// One variable of the dictionary (or a pseudo entry).
struct DlgDictEntry {
  std::string name;        // a variable's name, at most 8 characters; pseudo names whole
  int32_t position = 0;    // display position, 1-based; minus the old position once deleted
  int32_t index = 0;       // 1-based working-file index; minus the old index once deleted
  int16_t type = 0;        // 1 numeric, 2 short string, 4 long string; 16 x procedure or 1025 for
                           // pseudo entries; 0 once deleted
  int16_t visible = 0;     // 1 shown, 0 hidden by the variable sets, 0x7FFF newly shown
  int16_t width = 0;       // the variable's width; 0 for pseudo entries
  bool live() const { return position >= 0; }
};

// Counts are 32-bit: the dictionary holds up to 32,768 entries.
struct DlgDict {
  int32_t blocks = 0;       // entry blocks allocated
  int32_t entriesUsed = 0;  // entries reserved, deleted and pseudo entries included
  int32_t added = 0;        // entries added since the last build
  int32_t deleted = 0;      // entries deleted since the last build
  int32_t built = 0;        // entries present right after the last build
  int32_t stamp = 0;        // grows with every emptying; never 0, -1 or -2 once set
  HEAP pool = 0;            // the heap "DlgDict"; 0 until first created
  std::vector<DlgDictEntry> entries;  // entry number -> entry (entriesUsed of them)
  std::vector<void*> blockCharges;    // the blocks of 256 entries taken from the pool
  // Settings of the dictionary: 1 alphabetical, 0 file order.
  int16_t orderPreference = 1;  // takes effect at the next build
  int16_t orderInForce = 1;     // copied from the preference at each build
};

extern DlgDict _DLGDICT;
// 1-based working-file indexes of the weight and filter variables, 0 for none;
// a negative value is minus the variable's identifier, turned back into an
// index by the next build.  Both are written by the host as well.
extern int32_t _WEIGHTVARINDEX;
extern int32_t _FILTERVARINDEX;

// ---- host operations ------------------------------------------------------------------
void _INITDLGDICT();
void _BUILDDLGDICT();
void _ADDTODLGDICT(int32_t index, int16_t quiet);
void _UPDATEDLGDICT(int32_t index);
void _DELETEFROMDLGDICT(int32_t first, int32_t last);
// A new string list of variable-list elements for the live entries whose type
// lies in the mask, in display order; with all = 0 only visible ones.  0 when
// no list can be had.
SLIST _FILTERDLGDICT(int16_t mask, int32_t all);
int16_t _TESTFILTERDLGDICT(int16_t mask);

// ---- library-internal ---------------------------------------------------------------------
void _SETDLGDICTORDER(int16_t order);   // stores the order preference
void _CLOSEDLGDICT();                   // the dictionary's step of shut-down
// Reserves the next entry number; -1 when no entry can be had (alert shown).
int32_t _NEWDLGDICTENTRY();
// Fills an entry; the type bit comes from the engine's type code (2 gives 2,
// 3 gives 4, any other gives 1).
void _SETDLGDICTENTRY(int32_t entry, const char* name, int32_t position, int32_t index, int16_t visible,
                      int16_t typeCode, int16_t width);
// Appends string resources first..first+count-1 as pseudo entries of that type.
void _ADDSTRTABDICTENTRIES(int32_t first, int16_t count, int16_t type);

// ---- variable lists ---------------------------------------------------------------------------
struct OpWords;
struct VlElementHeader;
void _FILLFROMDICT(const OpWords& words, int32_t proc);    // action 1
void _FILLFROMSTRTAB(const OpWords& words, int32_t proc);  // action 99
// Inserts an element at its display place (before the first element whose
// entry's position is not smaller; an element of equal position is
// replaced); the index at which it went, or -1 when its entry is deleted or
// the list refuses it (nothing inserted).
int32_t _INSERTVLNODEINORDER(SLIST list, const char* text, VlElementHeader* header);

// The variable sets' hooks of an addition (the variable-sets family provides
// them): the name enters the new-variables list; whether the sets in use
// show it (1) or hide it (0).
void _ADDNEWVARTOSETS(const char* name);
int16_t _ISVARINUSEDSETS(const char* name);

}  // extern "C"
