// Toolkit QUORXVTW: resource dialogs with event handlers, control windows,
// string lists, list windows, resource strings, memory and far-string
// routines.  One window object stands behind both a toolkit WINDOW and the
// native HWND of the same window (see win16.h).
#pragma once
#include "platform/types.h"

// ---- events ------------------------------------------------------------------
enum : int16_t { E_CREATE = 0, E_DESTROY = 1, E_FOCUS = 2, E_CLOSE = 5, E_CONTROL = 15 };
enum : int16_t { WD_MODAL = 8, WD_MODELESS = 9 };
enum : int32_t { ATTR_NATIVE_WINDOW = 602, ATTR_APP_INSTANCE = 10001 };

// Kind of the control that raised an E_CONTROL.
enum class CtlClass : int16_t { None = 0, Button, CheckBox, Radio, Edit, ListBox, Static, ComboBox, Other };

struct EVENT {
  int16_t type = 0;
  struct {
    int16_t id = 0;                 // control id
    CtlClass cls = CtlClass::None;
    struct { bool focusChange = false; bool gained = false; } edit;   // edits: focus change, gained
    struct { bool dblClick = false; } list;                         // lists: double click
  } ctl;
  struct { bool gained = false; } focus;                            // E_FOCUS: focus gained
};
using EVENT_HANDLER = long (*)(WINDOW win, EVENT* ev);

// type WD_MODAL runs a nested loop and returns only after the dialog closed
// (still nonzero); WD_MODELESS returns after E_CREATE.  E_CREATE reaches the
// handler inside the call.  0 when the dialog cannot be created.
WINDOW CREATE_RES_DIALOG(int16_t type, int32_t resourceId, long eventMask, EVENT_HANDLER handler, long appData);
void CLOSE_WINDOW(WINDOW win);                 // sends E_DESTROY; safe from inside the handler
WINDOW GET_CTL_WINDOW(WINDOW dialog, int32_t controlId);  // 0 when absent
char* GET_TITLE(WINDOW win, char* buffer, int32_t size);
void SET_TITLE(WINDOW win, const char* text);
void ENABLE_WINDOW(WINDOW win, int16_t enable);
void WIN_CHECK_BOX(WINDOW win, int16_t check);
void WIN_CHECK_RADIO_BUTTON(WINDOW win, const WINDOW* group, int32_t count);
void WIN_SELECT_ITEM_TEXT(WINDOW win, int32_t first, int32_t last);
void MOVE_WINDOW(WINDOW win, const RCT* rect);
void SET_FRONT_WINDOW(WINDOW win);
HWND GET_MDICLIENT_HWND();
long GET_VALUE(WINDOW win, int32_t attribute);  // 602: native window; 10001 (win 0): app instance
void SET_APP_DATA(WINDOW win, long data);
long GET_APP_DATA(WINDOW win);

// ---- string lists: each item has a text and pointer-sized data --------------
SLIST SLIST_NEW();                                  // 0 on failure
SLIST_ELT SLIST_ADD(SLIST list, SLIST_ELT after, const char* text, SLIST_DATA data);  // after 0: append
SLIST_ELT SLIST_ADD_FIRST(SLIST list, const char* text, SLIST_DATA data);  // at the head
SLIST_ELT SLIST_ADD_SORTED(SLIST list, const char* text, SLIST_DATA data);  // byte order, after equals
SLIST_ELT SLIST_FIRST(SLIST list);
SLIST_ELT SLIST_NEXT(SLIST list, SLIST_ELT elt);
// Reads up to room elements in order from the one after `after` (0: from
// the first) into elts and their data into datas (either may be null); the
// number read, 0 at the end or when `after` is no element of the list.
int32_t SLIST_READ(SLIST list, SLIST_ELT after, int32_t room, SLIST_ELT* elts, SLIST_DATA* datas);
char* SLIST_GET(SLIST list, SLIST_ELT elt, SLIST_DATA* data);  // writable text of the element
SLIST_ELT SLIST_ELT_AT(SLIST list, int32_t index);  // SLIST_ELT in the toolkit's own naming
SLIST_DATA* SLIST_DATA_OF(SLIST list, SLIST_ELT elt);  // writable data slot (SLIST_DATA)
void SLIST_REM(SLIST list, SLIST_ELT elt);          // removes it without touching the data
int32_t SLIST_COUNT(SLIST list);
int16_t SLIST_VALID(SLIST list);
void SLIST_DISPOSE(SLIST list);                     // frees the list, not the data

// ---- list windows ---------------------------------------------------------------
int16_t WIN_LIST_ADD(WINDOW win, int32_t index, const char* text);   // FALSE when refused; -1 = end
int16_t WIN_LIST_ADD_SLIST(WINDOW win, int32_t index, SLIST list);   // appends every item
// Adds count texts laid one after another, each ended by its zero byte, from
// line index on (-1 = after the last line); the number of lines added, fewer
// when the list is full.
int32_t WIN_LIST_ADD_PACKED(WINDOW win, int32_t index, const char* texts, int32_t count);
void WIN_LIST_CLEAR(WINDOW win);
int32_t WIN_LIST_COUNT_ALL(WINDOW win);
int32_t WIN_LIST_COUNT_SEL(WINDOW win);
int16_t WIN_LIST_DELETE(WINDOW win, int32_t index);
// Deletes the lines at the given ascending indexes (as they are before any
// goes) as one deletion after another would; the number deleted, 0 for
// indexes out of range or out of order.
int32_t WIN_LIST_DELETE_LINES(WINDOW win, const int32_t* lines, int32_t count);
SLIST WIN_LIST_GET_ALL(WINDOW win);                 // new list, data = line index; caller disposes
int16_t WIN_LIST_GET_ELT(WINDOW win, int32_t index, char* buffer, int32_t size);
char* WIN_LIST_GET_FIRST_SEL(WINDOW win, char* buffer, int32_t size);
SLIST WIN_LIST_GET_SEL(WINDOW win);                 // new list of the selected lines, data = index
int32_t WIN_LIST_GET_SEL_INDEX(WINDOW win);         // -1 = none
// Writes the indexes of up to room selected lines from line `from` on, in
// ascending order; the number written.
int32_t WIN_LIST_GET_SEL_LINES(WINDOW win, int32_t from, int32_t* lines, int32_t room);
int16_t WIN_LIST_IS_SEL(WINDOW win, int32_t index);
// The lines whose selection changed since the caller's stamp, oldest first
// (a line may come more than once); the stamp is brought up to now.  -1
// when they cannot be told: more changes than room or than the window
// keeps, a change of every line, lines added or removed, no such window.
int32_t WIN_LIST_SEL_CHANGES(WINDOW win, uint32_t* stamp, int32_t* lines, int32_t room);
void WIN_LIST_SET_SEL(WINDOW win, int32_t index, int16_t select);  // index -1 = every line
void WIN_LIST_SUSPEND(WINDOW win);
void WIN_LIST_RESUME(WINDOW win);

// ---- directories and file listings ---------------------------------------------------
// Directories of the host's DOS file system (see win16.h): each drive has its
// own current directory, and one drive is current.  The process's own working
// directory is never used or changed.
struct DIRECTORY { char path[260] = {}; };         // "C:\" or "C:\DIR\SUB"
int16_t GET_DIR(DIRECTORY* dir);                    // the current directory; 0 on failure
int16_t DIR_TO_STR(const DIRECTORY* dir, char* buffer, int32_t size);  // 0 when it does not fit
int16_t STR_TO_DIR(const char* text, DIRECTORY* dir);  // absolute form of the text; 0 when not a path
int16_t CHG_DIR(const DIRECTORY* dir);              // makes it current (and its drive); 0 on failure
// A new list of the current directory's entries, sorted, names upper case;
// null on failure.  directories 0: the files whose names match the pattern
// (DOS wildcards; empty matches all).  directories 1: the subdirectories
// (pattern as for files); with the brackets flag set each in "[...]", headed
// by the parent item "[..]" (a drive root too: callers drop it there), and
// with the drives flag set followed by one "[-x-]" item per drive.  The type
// text names file types of other systems and is not used here.
SLIST LIST_FILES(const char* type, const char* pattern, int16_t directories);
// Where the two listing flags that LIST_FILES reads are kept: the dialog
// library exports them and tells the toolkit once, when it loads.
void SET_LIST_FILES_FLAGS(const int16_t* brackets, const int16_t* drives);

// ---- resources, memory, strings, misc ------------------------------------------------
char* GET_RES_STR(int32_t number, char* buffer, int32_t capacity);  // null when missing; cut to capacity-1
SLIST LIST_RES_STR(int32_t first, int32_t last);   // list of the resources that exist
void* XVT_RMALLOC(size_t size);                     // null on failure (injectable)
void XVT_FREE(void* block);
void XVT_BEEP();
void XVT_NOTE(const char* format, ...);
char* GSTRCPY(char* dest, const char* src);
char* GSTRCAT(char* dest, const char* src);
int32_t GSTRLEN(const char* s);
int32_t GSTRCMP(const char* a, const char* b);
