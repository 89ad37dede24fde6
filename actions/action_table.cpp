// The action table: action number to routine, with what each op's ten
// words mean for it.  Ops are bound through it when a procedure loads.  A row
// with a name and no routine belongs to an action not linked into the
// library yet; a row without a name is an empty number.  Either binds to
// nothing, and the interpreter skips such an op.
#include "quordlg/actions.h"
#include "quordlg/callbacks.h"
#include "quordlg/compute_actions.h"
#include "quordlg/control_queries.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/expression_edit.h"
#include "quordlg/file_actions.h"
#include "quordlg/layers.h"
#include "quordlg/list_transfer.h"
#include "quordlg/pair_range_lists.h"
#include "quordlg/procdialogs.h"
#include "quordlg/recode_actions.h"
#include "quordlg/rule_actions.h"
#include "quordlg/summary_actions.h"
#include "quordlg/text_actions.h"

namespace {

// Turns an action number into the routine that carries it out by plain array indexing, with no
// search. The constant table is private to the translation unit and reachable only through three
// accessors: one gives the whole table, one a routine, one a complete row. The two that take a
// number check its range first and answer null outside it. The routines work on an op's words and
// a procedure index, and the word text in a row tells how to read those words. Nothing here runs
// an action or changes state, so the accessors need no order of calls.
const ActionTable kTable = {{
    {0, nullptr, nullptr, nullptr},
    {1, _FILLFROMDICT, "_FILLFROMDICT", "p1p2 list; p3p4 type mask (0 no test); p5p6 nonzero: hidden variables too"},
    {2, _CLEARLIST, "_CLEARLIST", "p1p2 list"},
    {3, _ADDSELECTTOLIST, "_ADDSELECTTOLIST", "p1p2 source list; p3p4 target list"},
    {4, _DELETEALLSEL, "_DELETEALLSEL", "p1p2 list; p3p4 list to select in afterwards (0 none)"},
    {5, _SELECTLISTITEM, "_SELECTLISTITEM", "p1p2 list; p3 item index"},
    {6, nullptr, nullptr, nullptr},
    {7, _CLEARSELECT, "_CLEARSELECT", "p1p2 list"},
    {8, _MOVESELECTTOLIST, "_MOVESELECTTOLIST", "p1p2 source; p3p4 target; p5p6 list checked on removal (0 none); p7p8 mode (0 plain, 1 with text); p9 format resource for mode 1"},
    {9, _COPYSELECTTOLIST, "_COPYSELECTTOLIST", "p1p2 source; p3p4 target; p5p6 list checked on removal (0 none)"},
    {10, _APPENDEDITTOLIST, "_APPENDEDITTOLIST", "p1p2 list; p3p4 edit; p5p6 decimal flag; p7p8 list whose first variable decides the decimal conversion (0 none)"},
    {11, _APPENDSTRINGTOLIST, "_APPENDSTRINGTOLIST", "p1p2 list; p3 string resource"},
    {12, _CATLIST, "_CATLIST", "p1p2 list that receives; p3p4 list whose items are appended"},
    {13, _CUSTOMCALLBACK, "_CUSTOMCALLBACK", "all ten words handed to the procedure's own callback"},
    {14, _SELTOEDIT, "_SELTOEDIT", "p1p2 edit; p3p4 list; p5 mode; p6 mode override; p7p8 decimal flag; p9p10 first string resource"},
    {15, _COPYSELTOPAIREDSTATIC, "_COPYSELTOPAIREDSTATIC", "p1p2 variable list; p3p4 first pair static; p5p6 second pair static; p7p8 control disabled below two selected"},
    {16, _PAIREDSTATICTOLIST, "_PAIREDSTATICTOLIST", "p1p2 pair list; p3p4 variable list of origin; p5p6 first pair static; p7p8 second pair static"},
    {17, _MOVESELTORANGELIST, "_MOVESELTORANGELIST", "p1p2 source list; p3p4 range list; p5 item format resource; p6 passed on"},
    {18, _COPYSELTORANGELIST, "_COPYSELTORANGELIST", "p1p2 source list; p3p4 range list; p5 item format resource; p7 text resource"},
    {19, _REPLACESELFROMRANGE, "_REPLACESELFROMRANGE", "p1p2 keep numeric controls for a string variable; p3p4 range list; p5p6 first value control (+9000: two-value form); p7p8 first radio button (0 none)"},
    {20, _SETRANGEFROMSEL, "_SETRANGEFROMSEL", "p1p2 range list; p3p4 first value control; p5p6 first radio button (0 none); p7p8 first resource for \"?\" values (0 none)"},
    {21, _FILLDIR, "_FILLDIR", "p1p2 pattern edit; p3p4 directory static; p7p8 file list"},
    {22, _LOADDIR, "_LOADDIR", "p1p2 directory list (0 none); p3p4 directory static"},
    {23, _LOADFILES, "_LOADFILES", "p1p2 name edit (+9000 save mode); p3p4 file list; p5 option bits (1 check the name, 2 select the first file); p7p8 directory static; p9p10 directory list"},
    {24, _SUMMARYFNTOSEL, "_SUMMARYFNTOSEL", "p1p2 gate control (0 none); p3p4 chart summary list (+9000: plain mode); p5p6 keyword static; p7p8 single-argument edit; p9p10 first of two argument edits (it and the next id)"},
    {25, _FILLFUNCTIONLISTBOX, "_FILLFUNCTIONLISTBOX", "p1p2 list; p3p4 first string resource; p7 number of resources"},
    {26, _FILTERRIGHT, "_FILTERRIGHT", "p1p2 source; p3p4 arrow button; p5p6 target"},
    {27, _FILTERLEFT, "_FILTERLEFT", "p1p2 list whose selection may go back; p3p4 arrow button"},
    {28, _SETBUTTONDIRECTION, "_SETBUTTONDIRECTION", "p1p2 arrow button; p3p4 0 points right, nonzero left"},
    {29, nullptr, nullptr, nullptr},
    {30, nullptr, nullptr, nullptr},
    {31, nullptr, nullptr, nullptr},
    {32, nullptr, nullptr, nullptr},
    {33, nullptr, nullptr, nullptr},
    {34, nullptr, nullptr, nullptr},
    {35, nullptr, nullptr, nullptr},
    {36, _CHECKCHECKBOX, "_CHECKCHECKBOX", "p1p2 check box"},
    {37, _CLEARCHECKBOX, "_CLEARCHECKBOX", "p1p2 check box"},
    {38, nullptr, nullptr, nullptr},
    {39, nullptr, nullptr, nullptr},
    {40, nullptr, nullptr, nullptr},
    {41, _CHECKRADIO, "_CHECKRADIO", "p1p2 radio button"},
    {42, _FILTERBUTTON, "_FILTERBUTTON", "p1p2 source; p3p4 push button; p5p6 target"},
    {43, _SETVARTYPERB, "_SETVARTYPERB", "p1p2 name edit; p3p4 list; p5p6 first type radio button; p7p8 second type radio button"},
    {44, nullptr, nullptr, nullptr},
    {45, nullptr, nullptr, nullptr},
    {46, _CLEARTEXT, "_CLEARTEXT", "p1p2 edit"},
    {47, _COPYEDITTEXT, "_COPYEDITTEXT", "p1p2 source; p3p4 target"},
    {48, _MOVEEDITTEXT, "_MOVEEDITTEXT", "p1p2 source edit; p3p4 target edit"},
    {49, _EDITTOSELECTION, "_EDITTOSELECTION", "p1p2 edit; p3p4 list; p7p8 decimal flag"},
    {50, _SETFOCUSTOEDIT, "_SETFOCUSTOEDIT", "p1p2 edit"},
    {51, _SETVALUEFOREDIT, "_SETVALUEFOREDIT", "p1p2 edit; p3 number"},
    {52, _SETEDITRANGE, "_SETEDITRANGE", "none used"},
    {53, nullptr, nullptr, nullptr},
    {54, nullptr, nullptr, nullptr},
    {55, nullptr, nullptr, nullptr},
    {56, _NEXTLAYER, "_NEXTLAYER", "p1p2 layered control; p3p4 title static"},
    {57, _PREVIOUSLAYER, "_PREVIOUSLAYER", "p1p2 layered control; p3p4 title static"},
    {58, _INCREMENTLAYERTITLE, "_INCREMENTLAYERTITLE", "p1p2 title static; p3p4, p5p6, p7p8, p9p10 layered controls (0 none)"},
    {59, _DECREMENTLAYERTITLE, "_DECREMENTLAYERTITLE", "p1p2 title static; p3p4, p5p6, p7p8, p9p10 layered controls (0 none)"},
    {60, _QUALIFYNEXT, "_QUALIFYNEXT", "p1p2 layered Next button; p3p4 title static; p5p6 list (0 none); p7p8 mode; p9p10 flag"},
    {61, _QUALIFYPREVIOUS, "_QUALIFYPREVIOUS", "p1p2 layered Previous button"},
    {62, _COLLAPSELAYERS, "_COLLAPSELAYERS", "p1p2 title static; p3p4, p5p6, p7p8, p9p10 layered controls (0 none)"},
    {63, _INITLAYERTITLE, "_INITLAYERTITLE", "p1p2 title static"},
    {64, nullptr, nullptr, nullptr},
    {65, nullptr, nullptr, nullptr},
    {66, _SETTEXT, "_SETTEXT", "p1p2 control; p3p4 string resource (0 empty text); p5p6 insert flag"},
    {67, _ENABLECTL, "_ENABLECTL", "p1p2 control (negative: closes a bracket); p3p4, p5p6, p7p8, p9p10 guard controls (0 none)"},
    {68, _DISABLECTL, "_DISABLECTL", "p1p2 control (negative: opens a bracket); p3p4 nonzero: every layer copy"},
    {69, _SUBDIALOG, "_SUBDIALOG", "p1 sub-dialog id"},
    {70, _SWAPPAIRINLIST, "_SWAPPAIRINLIST", "p1p2 pair list"},
    {71, _FORMATLISTSELWITHRES, "_FORMATLISTSELWITHRES", "p1p2 list; p3p4 guard control (0 none); p5p6 mode (0 show, 1 add, 2 strip); p7 string resource of the marker; p9p10 radio button of the choice (0 none)"},
    {72, _RESIZEDLG, "_RESIZEDLG", "p1p2 condition control; p3p4 dialog; p5 height percent; p7 width percent"},
    {73, _GETFILESELECTIONFIELD, "_GETFILESELECTIONFIELD", "none used"},
    {74, _VALIDATEDATAFILEFROMFIELD, "_VALIDATEDATAFILEFROMFIELD", "none used"},
    {75, _BROWSEFILETOTEXT, "_BROWSEFILETOTEXT", "p1p2 target edit or static; p3 string resource of the file types; p5 string resource of the title; p7 file-dialog kind (p7p8 also chooses the help topic)"},
    {76, nullptr, "(nameless: does nothing)", "none used"},
    {77, nullptr, nullptr, nullptr},
    {78, nullptr, nullptr, nullptr},
    {79, nullptr, nullptr, nullptr},
    {80, nullptr, nullptr, nullptr},
    {81, nullptr, nullptr, nullptr},
    {82, nullptr, nullptr, nullptr},
    {83, nullptr, nullptr, nullptr},
    {84, nullptr, nullptr, nullptr},
    {85, nullptr, nullptr, nullptr},
    {86, nullptr, nullptr, nullptr},
    {87, nullptr, nullptr, nullptr},
    {88, nullptr, nullptr, nullptr},
    {89, nullptr, nullptr, nullptr},
    {90, nullptr, nullptr, nullptr},
    {91, nullptr, nullptr, nullptr},
    {92, nullptr, nullptr, nullptr},
    {93, nullptr, nullptr, nullptr},
    {94, nullptr, nullptr, nullptr},
    {95, _INFOALERT, "_INFOALERT", "p1p2 condition control (0 none); p3 message number; p5p6 question flag; p7p8 refuse flag"},
    {96, _EXECBEHRULES, "_EXECBEHRULES", "p1p2 guard control; p3p4 target control; p5 event; p6 flag; p7p8 procedure menu id (0 this one)"},
    {97, _SUMLISTBOXINTOTEXT, "_SUMLISTBOXINTOTEXT", "p1p2 list; p3p4 text control; p5 decimals"},
    {98, _REPLACESTRING, "_REPLACESTRING", "p1p2 target control; p3p4 old-text source; p5p6 new-text source"},
    {99, _FILLFROMSTRTAB, "_FILLFROMSTRTAB", "p3p4 first string resource; p5 number of resources"},
    {100, _VALIDATEEDITFROMLISTCOUNT, "_VALIDATEEDITFROMLISTCOUNT", "p1p2 edit; p3p4 list (0 the active file's variables); p5 alert number; p7p8 addend; p9p10 direction flag"},
    {101, nullptr, nullptr, nullptr},
    {102, _CHECKSELECTIONNUMBER, "_CHECKSELECTIONNUMBER", "p1p2 list; p3 largest selection; p5p6, p7p8, p9p10 controls to disable (0 none)"},
    {103, nullptr, nullptr, nullptr},
    {104, _SCANLIST, "_SCANLIST", "p1p2 list; p3 resource of a search text; p5p6, p7p8, p9p10 controls (0 none)"},
    {105, _CATEDIT, "_CATEDIT", "p1p2 first text control; p3p4 second; p5p6 target; p7p8 format resource (0 plain concatenation)"},
    {106, _SETCONDITIONTEXT, "_SETCONDITIONTEXT", "p1p2 static; p3p4 check box or radio button; p5p6 edit; p7p8 list (0 none)"},
    {107, _MARKTHECURSOR, "_MARKTHECURSOR", "p1p2 edit"},
    {108, _UNMARKTHECURSOR, "_UNMARKTHECURSOR", "p1p2 edit"},
    {109, _TOKENEDIT, "_TOKENEDIT", "p1p2 name edit; p3p4 width edit; p5p6 text with name and format; p7p8 numeric radio button; p9p10 control focused for strings"},
    {110, _VARVALIDATION, "_VARVALIDATION", "p1p2 edit with the new name; p3p4 list; p5 leading characters to skip; p7p8 change-mode control; p9p10 control disabled on a duplicate"},
    {111, _SETVALIDATION, "_SETVALIDATION", "p1p2 edit; p3 validation kind"},
    {112, _INSERTPARENSINEDIT, "_INSERTPARENSINEDIT", "p1 expression edit; p3 string resource put in when nothing is selected; p5 string resource put before the selection (p5 + 1 after it)"},
    {113, _INSERTFUNCTIONINEDIT, "_INSERTFUNCTIONINEDIT", "p1p2 expression edit; p3p4 function list; p5 string resource of the first function's template"},
    {114, _SETVARTYPEFIELD, "_SETVARTYPEFIELD", "p1p2 name edit; p3p4 static text showing the type; p5p6 numeric type radio button"},
    {115, _SETDLGTITLE, "_SETDLGTITLE", "p1p2 dialog; p3 string resource"},
    {116, _PROCDLG, "_PROCDLG", "p1 menu command id; p2 condition control (0 or negative none); p3 same-procedure flag"},
    {117, _VERIFYFORMAT, "_VERIFYFORMAT", "p1 text control; p2 guard control (0 none); p3 format family 1 to 10"},
    {118, _CHNGDIR, "_CHNGDIR", "p1p2 directory list; p3p4 directory static; p5p6 name edit; p7p8 above 0 compose a relative name, else change directory"},
    {119, _COPYCTLDATA, "_COPYCTLDATA", "p1p2 source procedure; p3p4 source control; p5p6 target procedure; p7p8 target control"},
    {120, _SELECTDROPDOWNITEM, "_SELECTDROPDOWNITEM", "p1p2 drop-down; p3p4 item index (negative: the window's selection); p5p6 dialog that holds it"},
    {121, _COMBINEFIELDS, "_COMBINEFIELDS", "p1p2 first of four edits; p3p4 format drop-down; p5p6 control receiving the item text; p9p10 control holding the allowed widths"},
    {122, _SPLITFIELD, "_SPLITFIELD", "p1p2 first of four edits; p3p4 format drop-down; p5p6 control holding the item text; p7p8 control set; p9p10 first string resource"},
    {123, _MAXREC_DLFX, "_MAXREC_DLFX", "p1p2 column-field list; p3p4 edit receiving the highest record number"},
    {124, _VALIDATECOMPUTEEXPRESSION, "_VALIDATECOMPUTEEXPRESSION", "p1p2 expression edit; p3p4 0: the expression alone, else the id before the radio button that makes it a check only; p5p6 button pressed after a good answer; p7p8 target edit (with p3p4)"},
    {125, _VERIFYCOMPUTEOVERWRITE, "_VERIFYCOMPUTEOVERWRITE", "p1p2 name edit; p5p6 nonzero: the target must be numeric; p7p8 label edit (0 none); p9p10 first of two type radio buttons (0 none)"},
    {126, _MOVESELTORECODELIST, "_MOVESELTORECODELIST", "p1p2 source variable list; p3p4 pair list; p5p6 label list (0 none); p7 placeholder resource (0: 3001); p9 separator resource (0: 3324)"},
    {127, _DELETERECODELABEL, "_DELETERECODELABEL", "p1p2 pair list; p3p4 label list (0 none); p5p6 source variable list"},
    {128, _ADDRECODEVALUETOLIST, "_ADDRECODEVALUETOLIST", "p1p2 first old-form radio button; p3p4 first new-form radio button (0: values only); p5p6 first of six value edits; p7p8 value list (+9000: replaces the selected item); p9p10 strings check box (0 none)"},
    {129, _KILLRECODEVALLISTSEL, "_KILLRECODEVALLISTSEL", "p1p2 value list"},
    {130, _SETRECODEVALUEFROMLIST, "_SETRECODEVALUEFROMLIST", "p1p2 first old-form radio button; p3p4 first new-form radio button (0: values only); p5p6 first of six value edits; p7p8 value list; p9p10 nonzero: reset the controls instead"},
    {131, _REPLACESELFROMRECODENAMELABEL, "_REPLACESELFROMRECODENAMELABEL", "p1p2 pair list; p3p4 output-name edit; p5p6 label edit (0 none); p7p8 label list (with a label edit); p9 separator resource (0: 3324)"},
    {132, _SETRECODENEWNAMELABEL, "_SETRECODENEWNAMELABEL", "p1p2 pair list (its selection); p3p4 output-name edit; p5p6 label edit (0 none); p7 separator resource (0: 3324); p9p10 list whose item is read (0: p1p2)"},
    {133, _SETUPRECODEVALDLG, "_SETUPRECODEVALDLG", "p1p2 list whose first item names the variable; p3p4 first old-form radio button (0: only the empty-list case); p5p6 first value edit; p7p8 control enabled only for string variables with numeric new values, the strings check box just before it (0 none)"},
    {134, _BUILDCOMPUTEAUTOLABEL, "_BUILDCOMPUTEAUTOLABEL", "p1p2 label control (less 9000: the automatic-label check box); p3p4 expression edit; p5p6 target edit; p7p8 the id before the condition radio button; p9p10 condition text control"},
    {135, _SETRECODELABEL, "_SETRECODELABEL", "p1p2 output-name edit; p3p4 first of two radio buttons (0 none); p5p6 label edit"},
    {136, _CLEARRECODEVALUELIST, "_CLEARRECODEVALUELIST", "p1p2 list that must be empty; p3p4 variable list of the chosen variable; p5p6 strings check box (0: nothing to do); p7p8 value list; p9 notice shown before clearing"},
    {137, _PRUNERECODEVALLIST, "_PRUNERECODEVALLIST", "p1p2 value list; p3p4 a control that must exist; p5p6 strings check box"},
    {138, _AGGREGATEFNTOSEL, "_AGGREGATEFNTOSEL", "p1p2 gate control (0 none); p3p4 aggregate list (+9000: plain mode); p5p6 keyword static (0: name mode); p7p8 single-argument edit, or name edit; p9p10 first of two argument edits (it and the next id), or label edit"},
    {139, _VALIDATEEDITVARNAME, "_VALIDATEEDITVARNAME", "p1p2 name edit; p3p4 list of names taken (0 none); p5 first column of the name in an item; p7 column after the name (0 up to the first blank); p9p10 edit holding the name before editing (0 none)"},
    {140, _AGGRPARSESELTOEDIT, "_AGGRPARSESELTOEDIT", "p1p2 aggregate list; p3p4 static of the function part (name mode; 0 none); p5p6 name edit; p7p8 label edit; p9p10 0: name mode, else any control of the function sub-dialog"},
    {141, _SETGLOBALTEXT, "_SETGLOBALTEXT", "p1p2 what to show (1 split-file variables, 2 weight variable); p3p4 static; p5p6 string resource"},
    {142, _RECODESETEDITTYPE, "_RECODESETEDITTYPE", "p1p2 edit; p3p4 nonzero: numeric"},
    {143, _GRAPHPARSESELINLIST, "_GRAPHPARSESELINLIST", "p1p2 chart summary list; p3p4 first radio button of the function group; p5 single-argument edit; p7p8 first of two argument edits (it and the next id); p9p10 radio button checked when the selected items disagree (0: p3p4)"},
    {144, _SUBDLGFROMSELVAR, "_SUBDLGFROMSELVAR", "p1p2 variable list; p3p4 sub-dialog for a numeric variable; p5p6 for a string variable"},
    {145, _ENABLEXFORMTYPERADIOBUTTONS, "_ENABLEXFORMTYPERADIOBUTTONS", "p1p2 name edit; p3p4 numeric type radio button; p5p6 string type radio button; p7p8 width edit (0 none)"},
    {146, _QUERYSAVEACTIVEFILE, "_QUERYSAVEACTIVEFILE", "p1 control whose value word decides (0 always offer); p3 nonzero: stop when the offer is cancelled"},
    {147, _VALIDATERANGE, "_VALIDATERANGE", "p1 edit; p2 guard control (0 none); p3 temporary validation kind (0 keep); p4 low; p5 high"},
    {148, _SENDDEFILEINFO, "_SENDDEFILEINFO", "p1p2 edit; p3p4 check box (0 none)"},
    {149, _SETLBOXTYPELABEL, "_SETLBOXTYPELABEL", "p1p2 pair list; p3p4 static text; p5 resource for an empty list; p7 for a numeric input; p9 for a string input"},
    {150, _RECODELENGTHWARNING, "_RECODELENGTHWARNING", "p1p2 pair list; p3p4 output-width edit (0 none); p5p6 value list; p7 question number (and the next); p9 separator resource (0: 3324)"},
    {151, _CHANGEEDITFILENAMEIFWILD, "_CHANGEEDITFILENAMEIFWILD", "p1p2 edit; p3p4 string resource of the default name (0 empty)"},
    {152, _CHECKNUMTABLESREQ, "_CHECKNUMTABLESREQ", "p1p2 list A; p3p4 layered list B; p5 limit"},
    {153, _FILLFONTLBOX, "_FILLFONTLBOX", "p1p2 list; p3p4 font-kind control"},
    {154, _TRIGGERCTLBRACKET, "_TRIGGERCTLBRACKET", "none used"},
    {155, _RECODETYPEMISMATCHWARNING, "_RECODETYPEMISMATCHWARNING", "p1p2 pair list; p3p4 strings check box; p5 alert number; p7 separator resource (0: 3324)"},
    {156, _DISABLEINSHUTDOWN, "_DISABLEINSHUTDOWN", "p1p2 control"},
    {157, _TEMPDIRECTORYTOEDIT, "_TEMPDIRECTORYTOEDIT", "p1p2 target edit or static; p3 string resource of the file name"},
    {158, _RANGEDLGGOTORBEDIT, "_RANGEDLGGOTORBEDIT", "p1p2 first value control; p3p4 first radio button"},
    {159, _CHECKVALUEFORSELVARTYPE, "_CHECKVALUEFORSELVARTYPE", "p1p2 value edit; p3p4 variable list; p5 alert number; p7p8 control enabled or disabled (0 none)"},
    {160, _FITPATHTOCONTROL, "_FITPATHTOCONTROL", "p1p2 edit or static"},
    {161, _COMPOSELIMITEDTEXT, "_COMPOSELIMITEDTEXT", "p1p2 target text control; p3p4 source text control"},
    {162, _CONFIRMOUTPUTFILE, "_CONFIRMOUTPUTFILE", "p1p2 check box (set: confirm replacing the file, clear: offer to save the working file); p3p4 file-name edit or static"},
}};

}  // namespace

// Hands out the table itself by reference, without a copy. It has static storage, so the reference
// stays good until the program ends and the caller has nothing to free. A caller that indexes it
// directly bypasses the range checks of _ACTIONROUTINE and _ACTIONSLOT and has to keep its index
// from 0 to kActionSlots - 1 itself.
const ActionTable& _ACTIONTABLE() { return kTable; }

// Gives the routine alone, for a caller that needs no name or word text. Null has two meanings
// here: the number lies outside the table, or its row has no routine. So 25 yields
// _FILLFUNCTIONLISTBOX, while 29 (an empty row), 76 (a row with a name only) and -1 all yield
// null. The result must be tested before it is called; a caller that has to tell these cases apart
// needs _ACTIONSLOT.
ActionFn _ACTIONROUTINE(int32_t n) {
  // Both ends are tested while n is still signed. The order matters, because the conversion to
  // size_t in the next step would turn -1 into a huge index far beyond the table. The upper test
  // uses >=, since the rows count from 0 and kActionSlots itself is already one past the last.
  if (n < 0 || n >= kActionSlots) return nullptr;
  // The pointer is passed on as the row holds it, so a null routine comes back as null with no
  // alert. This lets a number without a routine be treated just like one out of range.
  return kTable[size_t(n)].fn;
}

// Gives the whole row, so that a caller can also read the action's name and the meaning of its
// words. Unlike _ACTIONROUTINE, it answers null only for a number out of range: 29 yields a valid
// pointer to a row whose routine and texts are null, and 76 one whose routine is null but whose
// name is set. A caller therefore checks the pointer first and then the member it wants to use.
const ActionSlot* _ACTIONSLOT(int32_t n) {
  // The same bounds as in _ACTIONROUTINE, so both accept exactly the same numbers. A change to the
  // limit in one has to be made in the other, or a number could have a routine but no row, or the
  // reverse.
  if (n < 0 || n >= kActionSlots) return nullptr;
  // The address points into the constant table and not to a copy. It stays valid for the life of
  // the program, must not be freed, and is the same for each call with the same number.
  return &kTable[size_t(n)];
}
