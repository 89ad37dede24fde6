// The REPORT dialogs (procedure 178, summaries in rows; procedure 179,
// summaries in columns): the control routines their callbacks and
// generators share, the settings records kept on variable-list elements, the
// layout rules, and the command text of both reports.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/quoripc.h"
#include "platform/types.h"
#include "quordlg/control_support.h"

constexpr int32_t kReportRowsProc = 178;
constexpr int32_t kReportColsProc = 179;

// ---- settings records (attribute types 1, 2, 3, 11, 12, 13) -------------------------
// A text that was never stored is nullopt; an empty edit gives "".
using RecordText = std::optional<std::string>;

struct ColumnFormatRecord {            // type 1: data and break column formats
  RecordText title;                    // column heading, lines separated by CR LF
  int16_t alignment = 0;               // drop-down item 0, 1 or 2
  int16_t offsetGiven = 0;
  RecordText offsetText;               // only when offsetGiven is 1
  RecordText widthText;
  int16_t valuesOnly = 0;              // 1 values, 0 value labels
};

struct BreakSummaryRecord {            // type 2: statistics of a break
  std::array<int16_t, 10> stat{};      // statistics 0 to 9
  RecordText stat9Arg;
  int16_t stat10 = 0;
  RecordText stat10Arg;
  int16_t stat11 = 0;
  RecordText stat11Arg1, stat11Arg2;
};

struct BreakOptionsRecord {            // type 3 of the rows dialog
  int16_t choice = 0;                  // radio 420, 421, 422
  RecordText firstNumberText, secondNumberText;
};

struct ColsBreakOptionsRecord {        // type 3 of the columns dialog
  int16_t totalFlag = 0;
  RecordText breakTitleText;
  int16_t choice = 0;                  // radio 350, 351, 352
  RecordText firstNumberText, secondNumberText;
};

struct SummaryFunctionRecord {         // type 11
  int16_t code = 0;                    // radio 250 + code; 12 when none is checked
  RecordText firstArg;                 // codes 9 and 10
  RecordText secondArg, thirdArg;      // code 11
};

struct TotalComponentArrays {
  int32_t* columnIds = nullptr;        // capacity entries, composition order
  int16_t* words = nullptr;            // kept in step with columnIds; carries nothing
};

struct TotalColumnRecord {             // type 12
  TotalComponentArrays* arrays = nullptr;
  int16_t capacity = 0;
  int16_t count = 0;
  int16_t function = 0;                // item of drop-down 585
};

struct ColumnIdRecord {                // type 13
  int32_t number = 0;
};

// The record of an element's attribute of that layout; null when the element
// has no such attribute, or its attribute of that type holds another layout
// (type 3 has a rows and a columns form).
const ColumnFormatRecord* _COLUMNFORMATOF(const VlElementHeader* element);
const BreakSummaryRecord* _BREAKSUMMARYOF(const VlElementHeader* element);
const BreakOptionsRecord* _BREAKOPTIONSOF(const VlElementHeader* element);
const ColsBreakOptionsRecord* _COLSBREAKOPTIONSOF(const VlElementHeader* element);
const SummaryFunctionRecord* _SUMMARYFUNCTIONOF(const VlElementHeader* element);
const TotalColumnRecord* _TOTALCOLUMNOF(const VlElementHeader* element);
const ColumnIdRecord* _COLUMNIDOF(const VlElementHeader* element);
// The radio button id of the element's marker attribute (type 0); 0 without one.
int32_t _MARKERRADIOOF(const VlElementHeader* element);

extern "C" {

// ---- attribute construction and the routine pairs --------------------------------------
// A new node (heap "DlgMisc"); null when the heap refuses.
VlAttributeNode* _NEWVLATTRIBUTE(AttrFreeFn free, AttrCopyFn copy, void* data, int16_t type);
void _FREEPLAINATTRIBUTE(void* data);
void* _COPYPLAINATTRIBUTE(void* data);
void _FREEMARKERATTRIBUTE(void* data);
void* _COPYMARKERATTRIBUTE(void* data);
void _FREEDATACOLFORMAT(void* record);
void* _COPYDATACOLFORMAT(void* record);
void _FREEBREAKCOLFORMAT(void* record);
void* _COPYBREAKCOLFORMAT(void* record);
void _FREEBREAKSUMMARIES(void* record);
void* _COPYBREAKSUMMARIES(void* record);
void _FREEBREAKOPTIONS(void* record);
void* _COPYBREAKOPTIONS(void* record);
void _FREECOLSBREAKOPTIONS(void* record);
void* _COPYCOLSBREAKOPTIONS(void* record);
void _FREESUMMARYFUNCTION(void* record);
void* _COPYSUMMARYFUNCTION(void* record);
void _FREETOTALCOLUMN(void* record);
void* _COPYTOTALCOLUMN(void* record);
void _FREECOLUMNID(void* record);
void* _COPYCOLUMNID(void* record);

// ---- store and fill of the sub-dialogs --------------------------------------------------
// Continue of sub-dialog 1430, 1435, 1440 or 1445 (rows) / 1470, 1475, 1480,
// 1485 or 1510 (columns): the settings go into the attribute of the list's
// first selected item.  The new record, or null when nothing was stored.
void* _STOREROWSSPECS(int32_t proc, int32_t listId, int32_t subDialog);
void* _STORECOLSSPECS(int32_t proc, int32_t listId, int32_t subDialog);
// Opening of the same sub-dialogs: their controls from the attribute, or the defaults.
void _FILLROWSSUBDLG(int32_t proc, int32_t listId, int32_t subDialog);
void _FILLCOLSSUBDLG(int32_t proc, int32_t listId, int32_t subDialog);

// ---- total-column arrays -----------------------------------------------------------------
// 1 appended; 0 when the record is null or the heap refuses (nothing changes then).
int16_t _APPENDTOTALCOMPONENT(TotalColumnRecord* record, int32_t columnNumber);
TotalComponentArrays* _COPYTOTALARRAYS(const TotalComponentArrays* arrays, int16_t capacity);
void _FREETOTALARRAYS(TotalComponentArrays* arrays);

// ---- list-element routines ------------------------------------------------------------------
int16_t _DELETEVLISTELT(SLIST list, SLIST_ELT element);
int16_t _DELETEVLISTELTBYINDEX(SLIST list, int32_t index);
SLIST _COPYSLISTTOSPECS(SLIST list, int16_t withData);

// ---- control routines -------------------------------------------------------------------------
int16_t _QUERYCHECKBOXSTATUS(int32_t proc, int32_t controlId);
int32_t _GETCTLNUMBER(int32_t proc, int32_t controlId);
int32_t _GETCTLNUMBERALT(int32_t proc, int32_t unused, int32_t controlId);
int32_t _GETCTLNUMBERALT2(int32_t proc, int32_t unused, int32_t controlId);
// The current text of an edit or static text; null for other kinds and unknown controls.
const char* _GETCTLTEXTPTR(int32_t proc, int32_t controlId);
void _SETEDITCTLTEXT(int32_t controlId, const char* text, int32_t proc);
void _SETTEXTCTLTEXT(int32_t controlId, const char* text, int32_t proc);
VlElementHeader* _GETFIRSTSELVLNODE(int32_t proc, int32_t listId);
void _SETDLGTITLEFROMCTL(int32_t proc, int32_t dialogId, int32_t controlId, int32_t formatResource);
void _SETEDITFROMLISTSEL(int32_t listId, int32_t targetId, int32_t prefixResource, int32_t guardId, int32_t proc);
void _INSERTTITLEVARIABLE(int32_t editId, int32_t firstList, int32_t secondList, int32_t proc);
void _UNMARKEDITCURSOR(int32_t dialogId, int32_t editId, int32_t proc);
void _SETLISTSELMARKER(int32_t listId, int32_t guardId, int32_t mode, int32_t markerResource, int32_t radioId,
                       int32_t proc);
void _SETPAGELENGTHDEFAULT(int32_t proc, int32_t editId);

// ---- layout rules ---------------------------------------------------------------------------------
int16_t _WRAPPEDLINECOUNT(const char* text, int16_t width);
int16_t _COUNTWRAPPEDLINES(const char* text, int16_t width);
int16_t _LONGESTWORDLEN(const char* text);
int16_t _LONGESTWORDINTEXT(const char* text);
int16_t _TITLEPRINTLENGTH(const char* line);
int16_t _WIDESTVALUELABEL(const VarDescriptor* descriptor);
int16_t _SUMFNRESULTWIDTH(int32_t proc, const VlElementHeader* element, const VarDescriptor* descriptor);
int16_t _BREAKSUMMARYWIDTH(int32_t proc, const VarDescriptor* descriptor, int32_t breakListId);
int16_t _REPORTCOLUMNWIDTH(int32_t proc, const VlElementHeader* element, const VarDescriptor* descriptor);
int16_t _BREAKVARWIDTH(int32_t proc, const VlElementHeader* element, const VarDescriptor* descriptor);
int16_t _BREAKCOLUMNWIDTH(int32_t proc, int32_t breakListId);
int16_t _TOTALCOMPONENTSWIDTH(const VlElementHeader* element);
int16_t _TOTALCOLWIDTH(const VlElementHeader* element);
int16_t _COLTITLELINES(int32_t proc, const VlElementHeader* element);
int16_t _COLSTITLELINES(int32_t proc, const VlElementHeader* element);
int16_t _SUMFNTITLELINES(const VarDescriptor* descriptor, const VlElementHeader* element, int16_t width);
int16_t _LAYERCOUNTFROMTITLE(const char* text);
int16_t _ISTITLELINEEMPTY(int32_t proc, int32_t leftId, int32_t centerId, int32_t rightId, int16_t line,
                          int16_t kept);
int16_t _TITLESOVERLAP(int32_t proc, int16_t rightMargin, int16_t leftMargin, int32_t titleId, int32_t leftId,
                       int32_t centerId, int32_t rightId);
void _DECIMALTOPOINT(char* text);

// ---- dialog callbacks ------------------------------------------------------------------------------
// Action 13 of procedures 178 and 179: the op's ten words, the procedure and
// its current dialog.  They answer only through the procedure's stop flag.
void _CBREPORTDIALOGS(const OpWords& words, int32_t proc, int32_t dialog);
void _CBREPORTROWS(const OpWords& words, int32_t proc, int32_t dialog);
void _CBREPORTCOLS(const OpWords& words, int32_t proc, int32_t dialog);

// ---- rows command text -------------------------------------------------------------------------
// Texts in _SYNTAXPOOL (the caller appends and frees them), or null.
char* _PSZGENERATETITLESORFOOTNOTES(int32_t proc, int32_t titleId, int32_t leftId, int32_t centerId,
                                    int32_t rightId, int16_t keywordResource);
char* _GENREPORTROWSFORMAT();    // special type 2
char* _GENREPORTROWSBREAKS();    // special type 3
char* _GENREPORTROWSSUMMARY();   // special type 4

// ---- columns command text ----------------------------------------------------------------------
char* _GENREPORTCOLSFORMAT();    // special type 5
char* _GENREPORTCOLSBREAKS();    // special type 6
char* _GENREPORTCOLSSUMMARY();   // special type 7

}  // extern "C"

// The name token after a ")" at `position` of the line: its characters go
// into name (at most 8); the name rule's code, or 6 when the character at
// position is not a letter or "@".
int16_t _TITLENAMETOKEN(std::string_view line, size_t position, std::string& name);
// The decimal character turned into "." in a copy of the text.
std::string _DECIMALTOPOINTCOPY(std::string_view text);
