// Multiple-response sets: sets of variables that together record one
// question with several answers.  Procedure 98 defines them (dialog 198,
// its sets list 250 holding one item "$NAME" per set, the definition kept on
// the item as an attribute of type 4); procedures 92 (frequencies, dialog
// 192) and 93 (crosstabs, dialog 193) offer them and, at their OK, copy the
// chosen sets' definitions into hidden layered controls that their command
// tables read.  All three reach this code through their custom callback.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "platform/types.h"
#include "quordlg/control_support.h"
#include "quordlg/records.h"

constexpr int32_t kMrDefineProc = 98;
constexpr int32_t kMrFrequenciesProc = 92;
constexpr int32_t kMrCrosstabsProc = 93;
constexpr int16_t kMrSetAttribute = 4;     // attribute type of a set's definition
constexpr int16_t kMrDichotomiesKind = -3;  // kind word of a dichotomies set item
constexpr int16_t kMrCategoriesKind = -2;   // kind word of a categories set item
constexpr int32_t kMrMaxSets = 20;
constexpr int32_t kMrMaxMembers = 100;      // members of the chosen sets at one OK
constexpr size_t kMrLabelMax = 120;         // bytes of a label
constexpr size_t kMrCountedTextMax = 8;     // bytes of a counted value given as text
// The alert of a change that would give a set the name of another set (the
// name its argument).
constexpr int16_t kMrDuplicateNameAlert = 3412;

// A set's definition.  For dichotomies the counted value is `first` (a
// number, or a text when `second` is 1); for categories `first` and `second`
// are the range's minimum and maximum.
struct MrSetRecord {
  SLIST members = 0;                         // variable-list items, owned with their element data
  std::string label;
  int32_t radioId = 0;                       // the dichotomies radio id, or that id + 1 for categories
  std::variant<int32_t, std::string> first;  // a text holds at most 8 bytes
  int32_t second = 0;
};

// The definition on a set item's element data; null when it has none.
MrSetRecord* _MRSETOF(const VlElementHeader* element);
// The first value as the commands give it: the text itself, or the number in decimal.
std::string _MRFIRSTVALUETEXT(const MrSetRecord& record);

extern "C" {

// The attribute's routines: the free deletes the member list with its
// element data; the copy deep-copies it (null when the heap refuses).
void _FREEMRSETRECORD(void* record);
void* _COPYMRSETRECORD(void* record);

// Action 13 of procedures 98, 92 and 93.
void _CBMULTRESPONSE(const OpWords& w, int32_t proc);
void _CBMRDEFINESETS(int32_t code);
void _CBMRFREQUENCIES(int32_t code, int32_t second, int32_t third);
void _CBMRCROSSTABS(int32_t code, int32_t second, int32_t third);

// The define dialog's routines (name edit, sets list, label edit, dichotomies
// radio button, counted-value edit, range-minimum edit (0: none), members
// list, variables list, procedure).
void _VADDMRDEF(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dichotomiesRadio, int32_t countedEdit,
                int32_t rangeMinEdit, int32_t membersList, int32_t variablesList, int32_t proc);
void _VCHGMRDEF(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dichotomiesRadio, int32_t countedEdit,
                int32_t rangeMinEdit, int32_t membersList, int32_t variablesList, int32_t proc);
void _VRMVMRDEF(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dichotomiesRadio, int32_t countedEdit,
                int32_t rangeMinEdit, int32_t membersList, int32_t variablesList, int32_t proc);
void _VFILLMRFORM(int32_t nameEdit, int32_t setsList, int32_t labelEdit, int32_t dichotomiesRadio, int32_t countedEdit,
                  int32_t rangeMinEdit, int32_t membersList, int32_t variablesList, int32_t proc);
void _UPDATEMRDEFBUTTONS();
int16_t _CHECKPENDINGMRDEF();
void _UPDATEMRMENUS();

// The analysis dialogs' list routines.
void _SYNCMRSETLIST(SLIST copy, int32_t targetList, int32_t proc);
void _MOVEMRSETS(int32_t sourceList, int32_t targetList);
void _EXPANDMRLIST(int32_t targetList, int32_t* layer, int32_t namesList, int32_t variablesList);

}  // extern "C"
