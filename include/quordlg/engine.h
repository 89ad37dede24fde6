// Exported routines and variables of the dialog engine: start-up, menu
// commands, dialog opening, shut-down, the procedure table and its lookups.
#pragma once
#include <cstdint>

#include "quordlg/cbf.h"
#include "quordlg/records.h"
#include "platform/quorxvtw.h"

extern "C" {

// ---- library-wide state -------------------------------------------------------
extern ProcRecord _PROCEDUREVECTOR[kProcCount];
extern HEAP _SYNTAXPOOL;                 // heap of command text, for one generation
extern char _CDECIMAL;                   // decimal character of edits: '.' or ','
extern char _CNUMIDCHAR, _CSSTRIDCHAR, _CLSTRIDCHAR;           // type marks
extern char _CNUMIDCHARALT, _CSSTRIDCHARALT, _CLSTRIDCHARALT;  // type marks with type bit 8
extern int32_t _IPERIODICITY;            // set by the package's other modules
extern const uint8_t* _PDATEVAR;         // date description, set by the package's other modules

// ---- start-up, menus, opening, shut-down ------------------------------------------
int16_t _DIALOGFACILINIT();
int16_t _ISDIALOGFACILINIT();
int32_t _BSTATSDIALOG(int32_t commandId);
int16_t _EVENTMAPPERNEWDIALOG(int32_t proc, int16_t type, int32_t dialogId);
int16_t _SETQUORDIALOGSMODALITY(int16_t flag);
int16_t _BISDATEINVALIDFORX11A(int32_t proc);
void _ENABLEDIALOGSUBWINDOWS(int16_t enable, int32_t proc);
void _VDISABLEDLGMENUS(int16_t flag);
void _VENABLEDLGMENUS();
void _ENABLEPROCMENUITEM(int16_t commandId, int16_t enable);
void _DELETEPROCMENUITEM(int16_t commandId);
void _TIDYPROCMENUS();
void _SUBDIALOG(const OpWords& words, int32_t proc);   // action 69
void _PROCDLG(const OpWords& words, int32_t proc);     // action 116
void _VDIALOGCLOSE();
// Closes every open dialog of the procedure at once, sub-dialogs first, without
// running any op: frees the working pool, both snapshots and each window's
// app data, ends the main dialog's registration, closes the windows and
// forgets them in the dialog records.  The image stays loaded.
void _CLOSEPROCDIALOGS(int32_t proc);
// Store the type mark through the pointer (which may be null); return 0.
int16_t _GETNUMVARDISPLAYCHAR(char* mark);
int16_t _GETSSTRVARDISPLAYCHAR(char* mark);
int16_t _GETLSTRVARDISPLAYCHAR(char* mark);

// ---- procedure images and lookups ---------------------------------------------------
int16_t _LOADPROCIMAGE(int32_t proc);
int16_t _UNLOADPROCIMAGE(int32_t proc);
int16_t _CLEARPROCRECORD(int32_t proc);
void* _DLGMALLOC(uint16_t size, const char* tag);
void _DLGFREE(void* block);
int16_t _OPENDLGMISCHEAP();
int16_t _CLOSEDLGMISCHEAP();
int32_t _LGETCTLINDEXINPROCVEC(int32_t proc, int32_t controlId);
int32_t _FINDCTLDIALOG(int32_t proc, int32_t controlId);
WINDOW _GETCTLWINDOW(int32_t proc, int32_t controlId);
WINDOW _GETDIALOGWINDOW(int32_t proc, int32_t dialogId);
WINDOW _SETDIALOGWINDOW(int32_t proc, int32_t dialogId, WINDOW window);
int32_t _FINDPROCOFWINDOW(WINDOW window);
int32_t _FINDDIALOGINDEX(int32_t proc, int32_t dialogId);
int32_t _GETCURRENTDIALOG(int32_t proc);

// ---- command text --------------------------------------------------------------------
void _SUBMITCOMMANDTEXT(const char* text);   // fixed commands; output window forward
int32_t _SAFEATOL(const char* text);         // decimal text to a 32-bit long

// ---- event handler ----------------------------------------------------------------------
long _EVENTMAPPER_CB(WINDOW win, EVENT* ev);

}  // extern "C"
