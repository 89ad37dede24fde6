// Dialogs with logic of their own: variable sets, the variables window, ...
#pragma once
#include <cstdint>

#include "platform/quorxvtw.h"

extern "C" {

// ---- variable sets ----------------------------------------------------------------
void _INITSETSTABLE();                  // empties the variable-set table (start-up)

// ---- variables window (dialog 13006) -------------------------------------------
long _CBVARSWIN(WINDOW win, EVENT* ev); // its event handler
void _CLOSEVARSWIN();                   // closes the window if there is one
WINDOW _GETVARSWINDOW();                // the open variables window; 0 when none

}  // extern "C"
