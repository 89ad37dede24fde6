// Dialogs with logic of their own: variable sets, the variables window, ...
#pragma once
#include <cstdint>

#include "platform/quoripc.h"
#include "platform/quorxvtw.h"
#include "quordlg/records.h"

extern "C" {

// ---- variable sets ----------------------------------------------------------------
void _INITSETSTABLE();                  // empties the variable-set table (start-up)
int16_t _LOADBUILTINSETNAMES();         // loads the all- and new-variables names; 1
// Reads the sets file unless it was read since the sets were last cleared;
// the set count.
int16_t _READSETSFILE();
// Writes the sets of the procedure's set list 110 to the sets file and tells
// the engine: 1; 0 when nothing was written (no list, or the write failed:
// the old file and the set count stay, and a failed write shows its alert).
int16_t _WRITESETSFILE(int32_t proc);
void _CLEARSETSINFO();                  // forgets every set; the file is read again at next use
void _APPLYUSEDSETS();                  // the dictionary's visible words from the sets in use
void _REFRESHOPENDIALOGS();             // refreshes the variable lists of every loaded procedure
// Closes both set dialogs, forgets the sets and, when sets hid variables,
// rebuilds the dictionary.
void _NEWSETSNOTIFY();
// The custom callbacks of the define-sets (173) and use-sets (174)
// procedures; the code in p1p2: 0 fill, 1 OK, else a control's id.
void _CBDEFINESETS(const OpWords& w, int32_t proc, int32_t dialog);
void _CBUSESETS(const OpWords& w, int32_t proc, int32_t dialog);
// Selects, in the list's window, the lines whose texts are among the names.
void _SELECTNAMEDITEMS(int16_t listId, SLIST items, SLIST names, int32_t proc);

// ---- preferences (procedure 169) ------------------------------------------------
// Its custom callback; the code in p3p4: 0 fill every page, 1 compose the
// selected currency's definition, 7 show the journal path (main dialog) or
// the selected currency (currency page), 8 arm the defaults refill, 9002
// refill from the defaults when armed, 13 store the pages (OK).
void _CBPREFERENCES(const OpWords& w, int32_t proc, int32_t dialog);
// Action 153: p1p2 list, p3p4 font-kind control; fills the list with the
// chart module's fonts of that kind.
void _FILLFONTLBOX(const OpWords& w, int32_t proc);
// 0-based index k - first of the first built-in text k in first..last equal
// to the text, ASCII letters compared without case; -1 for an empty text or
// none.
int16_t _GETINDEXOPTION(const char* text, int16_t first, int16_t last);

// ---- variables window (dialog 13006) -------------------------------------------
long _CBVARSWIN(WINDOW win, EVENT* ev); // its event handler
void _CLOSEVARSWIN();                   // closes the window if there is one
WINDOW _GETVARSWINDOW();                // the open variables window; 0 when none
void _VINITVARSWIN();                   // fills the variables and then the details
void _VSHOWVARINFO();                   // the buttons and details for the selection
// The missing-values text of a variable as a block of the library heap
// (free it with _DLGFREE); null when the heap refuses.
char* _PSZMISSINGVALUES(const VarDescriptor* descriptor);
void _VGOTOVARIABLE(int32_t listId);    // the data editor goes to the first selected variable
// Shows a note of the host while marking it as this window's; its result.
int16_t _IVARSWINNOTE(int16_t number, int16_t flag);

}  // extern "C"
