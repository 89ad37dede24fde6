// Total columns of the REPORT dialog with summaries in columns (procedure
// 179): the pseudo variable every total column stands for, inserting and
// removing total columns in the column list 120, the numbers of the columns
// that can take part in a total, keeping the totals' compositions in step,
// the limit on repeated and total columns, and the two lists of the
// total-column sub-dialog 1510 (available columns 565, components 575).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "quordlg/control_support.h"

extern "C" {

// The pseudo dictionary entry of that type named by the resource's first 8
// characters, made when the dictionary has none since its last build; -1
// when the resource cannot be read (alert 1078) or no entry can be had.
int32_t _TOTALCOLUMNDICTENTRY(int32_t resource, int16_t type);
// Inserts one total column into list 120 after the last selected item (at
// the end when none is selected) and selects only it, then runs list 120's
// event 7.  1 inserted, 0 not (resource, dictionary or heap refused).
int16_t _INSERTTOTALCOLUMN(int32_t proc);
// Numbers the selected items of the list that have no column number yet,
// counting on from the number in the counter edit, which shows the last one.
void _ASSIGNCOLUMNIDS(int32_t listId, int32_t counterId, int32_t proc);
// Extra columns of list 120 of procedure 179: its total columns and the
// items repeating a variable that stands earlier in the list.
int16_t _COUNTEXTRACOLUMNS();
// 1 when moving the selection of list 100 into list 120 (procedure 179)
// keeps the extra columns within 10, else 0.
int16_t _CHECKREPEATEDCOLUMNS();
// Deletes the selected total columns from list 120; other selected items stay selected.
void _REMOVETOTALCOLUMNS(int32_t proc);
// Takes the numbers of the selected items of list 120 out of every composition.
void _PRUNETOTALCOMPONENTS(int32_t proc);
// Fills the available and components lists of the total being edited (the
// source list's first selected item) from the source list's numbered
// columns; both lists are expected empty (_CLEARLIST).
void _MOVESELWITHSPECS(int32_t sourceId, int32_t availableId, int32_t componentsId, int32_t proc);
// The worker of _MOVESELWITHSPECS: appends to the available list's string
// list and returns the components' string list (the one given, or a new one
// when none is given; 0 when none can be had).
SLIST _FILLTOTALCOMPONENTLISTS(int32_t sourceId, int32_t availableId, int32_t componentsId, SLIST sourceList,
                               SLIST availableList, SLIST componentsList, int16_t availableMask, int32_t proc);

}  // extern "C"

namespace report {

// The order in which items with these composition positions stand when each
// is inserted, in turn, before the first item already placed whose position
// is greater (appended when there is none): indexes into `positions`.
std::vector<size_t> compositionOrder(const std::vector<int32_t>& positions);

}  // namespace report
