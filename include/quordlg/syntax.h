// Command text: generation and submission of a procedure's command text,
// rendering of its control-syntax entries, and the quoting, range-text and
// number routines that every generator and action shares.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "quordlg/control_support.h"
#include "quordlg/records.h"

// The whole command text, its NUL included, must stay below this size.
constexpr int32_t kSyntaxTextLimit = 65000;
// Growth step of the command text's block.
constexpr int32_t kSyntaxTextStep = 1000;
// A single rendered piece, its NUL included, may not exceed kBlockLimit
// (65,396 bytes, records.h): past that the generation stops with alert 3376.

extern "C" {

// Stop marker of a generation: 1 once any piece found the text too long.
// Cleared when a generation starts; stays set afterwards until the next one.
extern int16_t _BABORT;

// ---- generation and submission ----------------------------------------------------
// Generates the procedure's command text and submits it (paste 0) or pastes
// it into the syntax window (paste nonzero), then sends the EXECUTE line and
// brings a window forward. Procedure 180 sends its template block instead.
// Always 1.
int16_t _GENERATEPROCSYNTAX(int32_t proc, int16_t paste);
// One subcommand at the running indices; moves *entryIndex past its entries.
// 0 = go on, nonzero = stop the generation. Only valid during a generation.
int16_t _SUBCOMMANDSYNTAX(int32_t proc, int16_t* subIndex, int16_t* entryIndex);
// Appends a piece to the command text of the running generation:
// 0 appended (or nothing to append), 1 out of memory, 2 too long (_BABORT set).
int16_t _APPENDSYNTAX(const char* piece);
// The text of special generator `type`, allocated in _SYNTAXPOOL; null for none.
char* _SPECIALSYNTAX(int32_t proc, int16_t type);
// The EXECUTE line and the window brought forward after a submission.
void _AFTERSUBMIT(int32_t proc, int16_t paste);
int16_t _BWASLASTCMDGRAPHPROC();
void _VSETLASTCMDNOTGRAPHPROC();

// ---- special generators served by other parts of the library ------------------------
// Each returns a text allocated in _SYNTAXPOOL (the caller appends and frees
// it) or null. Until a generator is linked into the library its type yields
// nothing.
using SpecialSyntaxFn = char* (*)();
// Registers the generator of special type 1 to 9 (a null generator removes
// it); 1 when registered, 0 for a type outside 1..9.  A registered generator
// takes precedence over one linked by name.  The procedure dialogs register
// theirs (REPORT rows: types 2 to 4, columns: 5 to 7) from static initialisers.
int16_t _REGISTERSPECIALSYNTAX(int16_t type, SpecialSyntaxFn generator);
char* _RECODELABELSSYNTAX();               // type 1
char* _NLRDEFINESYNTAX(int32_t proc);      // type 8 (always procedure 36)
char* _NLRBOUNDSSYNTAX(int32_t proc);      // type 9 (always procedure 36)

// ---- constraints of nonlinear regression -------------------------------------------------
// 1 when the expression is linear in the parameters: it starts with a
// parameter character (host text 4651), a digit, "-" or "+"; its operator
// runs (between operands, the runs of host text 4650's characters) hold
// only "+", "-" and single "*"; and in each term (split at runs without "*")
// at most one factor starts with a parameter character.  0 otherwise, and
// when memory runs out.
int16_t _NLRISLINEAR(const char* expression);
// A constraint's record, the type-10 attribute of an item of procedure 36's
// list 280: its expression (the left side), relation code (host text 4553
// plus the code is the relation's text) and bound.
struct ConstraintRecord {
  std::string expression;
  int16_t relation = 0;
  std::string bound;
};
void _FREECONSTRAINT(void* record);
void* _COPYCONSTRAINT(void* record);   // null when the heap refuses
// Gives the element a new constraint record as its type-10 attribute; null
// when the heap refuses (nothing attached then).
VlAttributeNode* _ATTACHCONSTRAINT(VlElementHeader* element, const char* expression, int16_t relation,
                                   const char* bound);
// The element's constraint record: its first type-10 attribute when that
// holds one; null otherwise.
const ConstraintRecord* _CONSTRAINTOF(const VlElementHeader* element);

// ---- quoting and numbers ---------------------------------------------------------------
// Writes the quoted form of text into buffer (when not null) and returns the
// bytes it needs, NUL included: call with a null buffer to size it first.
int32_t _SMARTQUOTE(const char* text, char* buffer);
// Strict decimal reading for range checks: 1 and the value when the text
// holds a number that fits in 32 bits (leading blanks and one sign allowed,
// reading stops at the first non-digit); 0 when it holds no digit or the
// number is out of range. _SAFEATOL (engine.h) keeps its own mapping.
int16_t _BPARSEINT32(const char* text, int32_t* value);
// 1 when name occurs in expression as a whole token outside quoted texts.
// caseFlag 0 compares without regard to case. An empty name gives 0.
int16_t _BISVARINEDITSTRING(const char* expression, const char* name, int16_t caseFlag);

}  // extern "C"

// ---- quoting (C++ forms) -----------------------------------------------------------------
// The quoted form of text: one piece in the quote that the text does not
// start with, or, when it holds both quote characters, pieces joined by '+'.
std::string _SMARTQUOTE(std::string_view text);
// Length of _SMARTQUOTE(text), without the NUL.
size_t _QUOTEDLENGTH(std::string_view text);
// The content of the quoted text at the start of text (every piece joined,
// quotes and '+' removed); nullopt when text does not start with a quote.
std::optional<std::string> _COPYQUOTEDSTRING(std::string_view text);
// Offset just after the quoted text at the start of text (after the closing
// quote of its last piece; the end for an unterminated piece); nullopt when
// text does not start with a quote.
std::optional<size_t> _SKIPQUOTEDSTRING(std::string_view text);

// ---- range texts -------------------------------------------------------------------------------
// Splits a range item into its low and high values. Quoted items carry the
// range keyword (resource 3013) between the two quoted values; with sepFlag
// set the separator is as long as resource 3402 instead. Unquoted items are
// split by _SPLITNUMERICRANGE. Failures leave both values empty.
void _PARSERANGETEXT(const char* text, std::string& low, std::string& high, int16_t sepFlag);
// "1.5 THRU 20)" gives "1.5" and "20", with _CDECIMAL in place of '.'.
void _SPLITNUMERICRANGE(const char* text, std::string& low, std::string& high);
// Puts a value text into an edit: its current value's text when the value is
// enabled (cut to the edit's capacity), and its window's text when the window
// exists, also when the control is disabled.
void _SETRANGETEXT(int32_t proc, int16_t editId, const char* text);
// Index of the first ASCII digit, or the text's length when it has none.
int32_t _FINDFIRSTDIGIT(const char* text);

// ---- control-syntax entries --------------------------------------------------------------------
// The piece of command text that one entry renders from the control at
// vectorIndex (a layer copy) of the procedure's image; nullopt for none.
// Sets _BABORT (alert 3376) when the piece would exceed kBlockLimit.
std::optional<std::string> _CTLSYNTAXTEXT(const ControlSyntaxEntry& entry, int32_t vectorIndex, int32_t proc);
// A new string list whose item i is field n of the list's item i (fields
// separated by `separator`; the character after each separator is skipped)
// with trailing blanks removed. The items share the source items' element
// data: dispose of the result with SLIST_DISPOSE only, never with a routine
// that frees element data. 0 when the list cannot be made.
SLIST _NTHFIELDOFSLIST(SLIST list, int32_t n, const char* separator);
// Copies text into a new block of _SYNTAXPOOL tagged `tag`; null when no
// generation runs or the heap refuses (alert 3375 in that case).
char* _SYNTAXPIECE(std::string_view text, const char* tag);
