// Value copies of a procedure: the working pool of an open dialog, commit of
// working values into the kept pool, the Cancel snapshots (PermI for the
// main dialog, WorkI for a sub-dialog), their restore and destruction, and
// Reset.  Every copy follows the kinds: deep copies for snapshots, moves for
// commit and restore; no record that owns a list is ever copied bytewise.
#pragma once
#include <cstdint>

#include "quordlg/records.h"

extern "C" {

int16_t _ALLOCWORKINGPOOL(int32_t proc);    // 1 allocated (empty records); 0 when the heap refuses
int16_t _FREEWORKINGPOOL(int32_t proc);     // deletes the working lists and the pool; ends the first opening
// Makes the working copies of a dialog's vectors (index 0: every vector of
// the procedure) and shows them.  Without a working pool it fills nothing,
// reports out of memory (QUORMGR 31) and returns 0.
int16_t _FILLDIALOGFROMVALUES(int32_t proc, int32_t dialogId, int32_t dialogIndex);
void _BEGINDIALOGVALUES(int32_t proc, DialogRecord* dialog);
void _ENDDIALOGVALUES(DialogRecord* dialog, int16_t mode);  // mode 2: layer states back from the kept records
int16_t _COMMITDIALOGVALUES(DialogRecord* dialog);          // vectors handled

// 1 take WorkI (alert 3380), 2 restore and destroy PermI, 3 destroy PermI,
// 4 restore and destroy WorkI, 5 destroy WorkI, 6 take PermI (alert 3379).
int16_t _PROCIMAGEOP(int32_t proc, int16_t operation);
int16_t _BIMAGEPROC(int32_t proc, int16_t which);          // which: 0 PermI, 1 WorkI; 1 taken, 0 failed
void _VRESTOREPROCIMAGE(int32_t proc, int16_t which);
void _VDESTROYIMAGE(int32_t proc, int16_t which);
int16_t _CLEARMEM(int32_t proc);                            // Reset; the result of the new PermI

// The list slot of a control's record in the given pool or snapshot (one of
// the procedure's), the control given by its dialog's index and its index
// within that dialog; null when out of range or when the pool is null.
OwnedSList* _GETVALUESLIST(int32_t proc, ValuePool* base, int16_t dialogIndex, int16_t controlIndex);

// 1 while the opening under way is the loaded image's first: its main dialog
// has not closed since the load.  Cancel unloads only such an opening, and
// only when it has no PermI snapshot.
int16_t _BISFIRSTOPENING(int32_t proc);

// Redraws a variable list's window from a string list and sets the counts of
// its working value (built with the variable lists).
void _QUORFILLLBOX(int16_t listId, SLIST list, int32_t proc);

}  // extern "C"
