// Read-only questions about a control's value and windows, and the
// expression-check lock: one expression at a time goes to the statistical
// engine for checking while its dialog stays disabled.
#pragma once
#include <cstdint>
#include <string>

#include "platform/quorxvtw.h"
#include "quordlg/records.h"

extern "C" {

// The engine's number of the pending expression check; -1 when none.
extern int32_t _LVALIDATEREQNUM;

// 1 and the edit's text when its current value is active; 0 and an empty
// text when it is not (0 and alert 1068 when the procedure lacks it).
int16_t _GETTEXTCONTROLVALUE(int32_t proc, int16_t editId, std::string* text);
// 1 when the control's current value is active and set (alert 1068 when absent).
int16_t _ISRADIOBTNCHECKED(int32_t proc, int16_t controlId);
void _VPOINTTEXTRIGHT(WINDOW dialog, int16_t arrowId);
void _VPOINTTEXTLEFT(WINDOW dialog, int16_t arrowId);
// The layer count a layered control's title static shows; -1 when the id is
// absent (alert 1068) or names no text control.
int32_t _IGETLYRDEPTH(int32_t controlId, int32_t proc);
// The text sent to the engine to check the expression of the edit at vector
// index exprIndex: with flag set resources 3382, 3383 and 3384 around it,
// else resource 3388, the target edit's text and " = " before it and "."
// after it.  A block of the library heap (stored through *result too); null
// when the heap refuses.
char* _BUILDCOMPUTECHECKTEXT(int32_t proc, int32_t exprIndex, int32_t targetIndex, char** result, int16_t flag);

// Takes the lock for the procedure's current dialog: 1, or 0 with note 3381
// when the engine is busy or a check is pending (also 0 for button 0 or a
// procedure without an open dialog).  A negative button marks a check-only
// request.
int16_t _BLOCKPROCEDURE(int32_t proc, int32_t button, int32_t edit);
// The engine's answer to the pending check: 1 when handled, 0 when no check
// was pending (or its dialog has gone, which frees the lock).
int16_t _BUNLOCKPROCEDURE(int32_t length, const char* text);
// Frees the lock after a refused submission: the dialog is enabled again,
// nothing is pressed, and the procedure's stop flag is set.
void _RELEASEEXPRESSIONLOCK();
// The procedure holding the lock; -1 when it is free.
int32_t _LOCKEDPROCEDURE();

// Actions of the family: 52, 73 and 74 do nothing; 144 opens the sub-dialog
// that fits the type of a variable list's first item.
void _SETEDITRANGE(const OpWords& words, int32_t proc);
void _GETFILESELECTIONFIELD(const OpWords& words, int32_t proc);
void _VALIDATEDATAFILEFROMFIELD(const OpWords& words, int32_t proc);
void _SUBDLGFROMSELVAR(const OpWords& words, int32_t proc);

}  // extern "C"

// The engine's answer: the message number of its first line (through
// number; 0 when there is none) and the message text after it, each line end
// made one blank.  Never reads past length.
std::string _PARSEENGINEANSWER(const char* text, int32_t length, int32_t* number);
