// Variable sets: the table of defined sets, the sets in use and the sets file.
#include "quordlg/procdialogs.h"

extern "C" {

// The variable-set table is not built yet: there is nothing to empty.
void _INITSETSTABLE() {}

}  // extern "C"
