// List transfer and arrow buttons: the selected items of one list moved,
// copied or added to another within the target's type mask and item
// maximum; the arrow and push buttons kept enabled only while a transfer
// would succeed; and the small list actions.  Each action takes the op's ten
// words and the procedure.
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"
#include "quordlg/records.h"

extern "C" {

void _CLEARLIST(const OpWords& w, int32_t proc);             // 2: p1p2 list
void _ADDSELECTTOLIST(const OpWords& w, int32_t proc);       // 3: p1p2 source, p3p4 target
void _DELETEALLSEL(const OpWords& w, int32_t proc);          // 4: p1p2 list, p3p4 list selected afterwards
void _SELECTLISTITEM(const OpWords& w, int32_t proc);        // 5: p1p2 list, p3 line
void _CLEARSELECT(const OpWords& w, int32_t proc);           // 7: p1p2 list
void _MOVESELECTTOLIST(const OpWords& w, int32_t proc);      // 8: p1p2 source, p3p4 target, p5p6, p7p8 mode, p9
void _COPYSELECTTOLIST(const OpWords& w, int32_t proc);      // 9: p1p2 source, p3p4 target, p5p6
void _CATLIST(const OpWords& w, int32_t proc);               // 12: p1p2 receives, p3p4 appended
void _SELTOEDIT(const OpWords& w, int32_t proc);             // 14: p1p2 edit, p3p4 list, p5, p6, p7p8, p9p10
void _FILTERRIGHT(const OpWords& w, int32_t proc);           // 26: p1p2 source, p3p4 arrow, p5p6 target
void _FILTERLEFT(const OpWords& w, int32_t proc);            // 27: p1p2 list, p3p4 arrow
void _FILTERBUTTON(const OpWords& w, int32_t proc);          // 42: p1p2 source, p3p4 push button, p5p6 target
void _CHECKSELECTIONNUMBER(const OpWords& w, int32_t proc);  // 102: p1p2 list, p3 most, p5p6.. controls
void _SCANLIST(const OpWords& w, int32_t proc);              // 104: p1p2 list, p3 resource, p5p6.. controls

// Selected source lines whose items fit the mask (in 8-byte segments with
// the segment flag); -1 when the mask's bit 64 forbids mixing what is
// selected with what the target holds.  Counted in 32 bits.
int32_t _COUNTCOMPATIBLESEL(int16_t sourceId, SLIST sourceList, SLIST targetList, int16_t mask, int16_t segments,
                            int32_t proc);
// The capacity question for a target with that maximum (5105 with the
// segment flag, 1072 for one item, else 1073); its answer, 0 = go on with
// what fits.
int16_t _LISTLIMITALERT(int16_t maximum, int16_t present, int16_t selected, int16_t segments);
// Moves (copy 0) or copies (1) the selected lines of the source window.
void _TRANSFERSELECTION(int16_t sourceId, int16_t targetId, SLIST sourceList, SLIST targetList, int16_t mask,
                        int16_t targetIsSource, int16_t copy, int32_t proc);
// The same with the new texts made from a format resource applied to the
// item's text and a text resource (twice).
void _TRANSFERSELWITHTEXT(int16_t sourceId, int16_t targetId, SLIST sourceList, SLIST targetList, int16_t mask,
                          int16_t targetIsSource, int16_t copy, int16_t formatRes, int16_t textRes, int32_t proc);
// Adds an element before every other element of the list.
SLIST_ELT _QUORSLISTADDATTOP(SLIST list, const char* text, SLIST_DATA data);
// 0 when an open dialog of the procedure holds an item with that id, 1 when none does.
int16_t _ISCTLABSENTFROMDIALOGS(int32_t proc, int16_t id);

}  // extern "C"

// A printf-style format that knows only %s (the arguments in turn; none left:
// empty) and %%; every other % is copied as it stands.
std::string formatWithTexts(const std::string& format, const std::string& a, const std::string& b,
                            const std::string& c);
