// Dialogs at run time: the event handler of every procedure dialog, the
// decoder that turns a control's toolkit event into one of its numbered
// events, the validation of edit texts, and the routines that read and
// replace an edit's selection.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/records.h"

extern "C" {

// ---- event handler ---------------------------------------------------------------
// The procedure whose OK, Continue or Cancel is being processed, or whose
// pending-edit alert is up; 0 when none.  While it is nonzero every event of
// every procedure dialog is ignored.
extern int32_t g_dialogBusy;

// _EVENTMAPPER_CB itself is declared in quordlg/engine.h.

// Cancel of the window's dialog (button 2, or 1 for a dialog without a
// Cancel button): runs the button's ops, restores the values the dialog had
// when it opened and, for a first opening, unloads the procedure.  *first is
// set to 1 when this was the procedure's first opening.  0: the dialog is to
// close (the caller closes the window); 1: the button's ops refused and the
// dialog stays open.
int16_t _CANCELDIALOG(WINDOW win, int32_t* busy, ProcRecord* rec, int32_t proc, int16_t* first, int16_t button);

// Per-window application data of a procedure dialog: which dialog record the
// window shows.  Set at E_CREATE and freed whenever the dialog closes.
void _SETDIALOGAPPDATA(WINDOW win, DialogRecord* dialog);
// The dialog record the window's app data names (also stored through slot
// when it is given); null when the window has none or its procedure's image
// was unloaded or reloaded since.
DialogRecord* _GETDIALOGRECORDOFWINDOW(WINDOW win, DialogRecord** slot);
void _FREEDIALOGAPPDATA(WINDOW win);

// Raises event 8 on every string and variable list of the current dialog
// whose window has a selection.
void _RUNLISTSELECTIONEVENTS(int32_t proc);
// Brings the procedure's source lists in step with the dialog dictionary and
// the variable sets (nothing while the lists were never filled).
void _REFRESHDLGLISTS(int32_t proc);
// Redraws every source list's window from its working item list.
void _REFILLSOURCELISTS(int32_t proc);
// Gives the keyboard focus to the first source list and raises its events 6
// and 7.
void _FOCUSFIRSTSOURCELIST(int32_t proc);
// The procedure's stop flag: 1 after its main dialog was cancelled.
int16_t _BWASPROCDLGCANCELLED(int32_t proc);

// ---- control events ---------------------------------------------------------------
// Turns the toolkit event of control id into the control's event number,
// updates its working value and runs that event's ops.  A negative id forces
// the focus-out of that edit.  1, or 0 when a text buffer cannot be had.
int16_t _DECODECTLEVENT(int16_t id, WINDOW win, EVENT* ev, DialogRecord* dialog, int32_t proc);

// ---- edit validation --------------------------------------------------------------
// Whether a text may stand in an edit of that validation kind while typing.
int16_t _VALIDATESTRING(const char* text, int32_t kind);
int16_t _ISVALIDVARNAME(const char* text);
// Checks a variable name of *length bytes (never read past the text's end):
// 0 valid; 1 starts with '#'; 2 starts with '$'; 3 bad length; 4 bad
// character (its position through position, when given; -1 otherwise);
// 5 reserved word; 6 bad first character; 7 bad last character.
int16_t _DIVART(const int16_t* length, const char* name, int16_t* position);
// 0 when the text, after one optional sign, is empty or exactly "."; else 1.
int16_t _HASNUMBERPART(const char* text);
// Every edit of the dialog against its format, range and partner rules; stops
// at the first that fails (its alert shown, its text selected): 0; else 1.
int16_t _CHECKREQUIREDEDITS(DialogRecord* dialog, int32_t proc);
int16_t _CHECKEDITVALUE(DialogRecord* dialog, ControlVector* edit, ControlVector* partner, int32_t proc);
void _VALIDATERANGE(const OpWords& w, int32_t proc);  // 147: p1 edit, p2 guard, p3 kind, p4 low, p5 high
void _VERIFYFORMAT(const OpWords& w, int32_t proc);   // 117: p1 text control, p2 guard, p3 format family

// ---- edit selection ---------------------------------------------------------------
// The edit's selection (start, end) and, with a buffer, its selected text:
// 0 done; 1 no such item; 2 the selection does not fit the buffer.
int16_t _GET_EDIT_SELECT(WINDOW dialog, int16_t id, char* buffer, int16_t size, int16_t* start, int16_t* end);
// Replaces the selection with text and puts the caret after it: 1 when there
// is no such item, else 0.
int16_t _REPLACE_EDIT_SELECT(WINDOW dialog, int16_t id, const char* text, int32_t proc, int16_t raise);
LRESULT _EDIT_SET_SEL(WINDOW dialog, int16_t id, int32_t selection);  // start low word, end high word
LRESULT _SET_EDIT_LIMIT(WINDOW dialog, int16_t id, int16_t limit);
LRESULT _SETEDITCARET(WINDOW dialog, int16_t id, int16_t position);

// ---- routines of other families that the handler calls -------------------------------
// Variable lists: follow the dictionary's additions and deletions and the
// variable sets; check the variables of the target lists before a run (1 may
// run, 0 refused with an alert).
void _ADDNEWDICTVARSTOLISTS(int32_t proc);
void _REMOVEDELETEDVARSFROMLISTS(int32_t proc);
void _APPLYSETSVISIBILITYTOLISTS(int32_t proc);
int16_t _CHECKSELECTEDVARSBEFORERUN(int32_t proc);
// Rule chaining, action 96: p1p2 guard, p3p4 target, p5 event, p6 flag, p7p8 procedure menu id.
void _EXECBEHRULES(const OpWords& w, int32_t proc);
// List reordering from the system menu (commands 901 move up and 902 move
// down).  The items are added grayed at the dialog's creation.
void _ADDREORDERMENUITEMS(WINDOW dialog);
// Enables each item when the selected block can move that way.
void _UPDATEREORDERMENUITEMS(WINDOW dialog, int32_t proc, DialogRecord* record);
// Grays both items in the procedure's current dialog.
void _DISABLEREORDERMENUITEMS(int32_t proc);
// The first list of the dialog that the commands may move (reorder field 0
// or more, not a source list) and that has a selected line; -1 when none.
int32_t _FINDSELECTEDLISTCTL(DialogRecord* record);
// 1 when the list's selection is one block of consecutive lines.
int16_t _ISSELECTIONCONTIGUOUS(int32_t listId, int32_t proc);
// Moves the selected block one line (down 1, up 0), in the window, the item
// list and a partner's item list: 0 moved; 1 not a list; 2 nothing selected;
// 3 not reorderable; 4 cannot move; 5 not one block.
int16_t _MOVELISTSELECTION(int32_t listId, int32_t proc, int16_t down);
// Moves element `from` of the list to position `to` (counted without it),
// keeping its text and data: 0 moved; 1 out of range or refused by the heap,
// nothing lost.
int16_t _MOVESLISTELEMENT(SLIST list, int16_t from, int16_t to);
// Expression edits: drops the registrations of a closing dialog's edits (1
// when one was removed).
int16_t _CLOSEEXPRESSIONEDITS(int32_t proc, int32_t dialogId);
// The variable-set stamp: grows by one whenever the sets in use change.
int32_t _VARSETSTAMP();
// The edit id the latest expression check of the procedure recorded (its
// text is selected by command 903); -1 when none.
int32_t _EXPRESSIONCHECKEDIT(int32_t proc);

}  // extern "C"

// The same check of a name as _DIVART, for a name given with its length.
int16_t _DIVART(std::string_view name, int16_t* position);

// What a user sees of the control: "key=value" fields separated by blanks,
// read through the current-value rule: enabled=0|1 for every kind; value=N
// (push, check, radio, drop-down), text="..." (edit, static), items=[...]
// and selected=[...] (lists), items=[...] (drop-down).  Empty when the
// window shows no control of a procedure with that id.
std::string describeControl(WINDOW dialog, int32_t controlId);
