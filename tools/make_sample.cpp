// Writes the built-in sample into the directory given as the only argument:
//
//   QUORDLG.CBF  a definition file with procedures of the statistics package:
//                FREQUENCIES, DESCRIPTIVES and CROSSTABS, each with a
//                variable picker, the standard button row and a sub-dialog,
//                COMPUTE and TITLE, made of edit texts, EXPORT with its
//                temporary output file, INCLUDE, whose dialog is the
//                common open dialog, REPORT with summaries in rows and
//                in columns, the definition and frequencies of
//                multiple-response sets, and RECODE into new variables,
//                with its old-to-new values and the new variables' labels;
//   dialogs.txt  the host's dialog resources: the window of every control
//                of those procedures' dialogs, and the variables window;
//   strings.txt  the host string resources the library reads at start-up
//                (the type marks shown after variable names);
//   vars.txt     the variables of a small survey data file;
//   settings.txt the engine settings of the sample's package;
//   sample.qs    the script quorhost runs when it is given none.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"

namespace {

using cbfw::op;

// Standard control ids of procedure dialogs.
constexpr int32_t kOk = 1, kCancel = 2, kPaste = 6, kReset = 8, kContinue = 20, kHelp = 900;

// Action numbers used by the sample's ops.
constexpr int32_t kFillFromDict = 1;        // list
constexpr int32_t kMoveSelectToList = 8;    // source, target
constexpr int32_t kFilterRight = 26;        // source, arrow, target
constexpr int32_t kFilterLeft = 27;         // list, arrow
constexpr int32_t kSetButtonDirection = 28; // arrow, direction (0 right)
constexpr int32_t kCheckCheckBox = 36;      // check box
constexpr int32_t kSubDialog = 69;          // dialog id
constexpr int32_t kCheckRadio = 41;         // radio button
constexpr int32_t kEnableCtl = 67;          // control
constexpr int32_t kDisableCtl = 68;         // control
constexpr int32_t kMoveToPairs = 126;       // source, pairs, labels, placeholder, separator
constexpr int32_t kMoveBackFromPairs = 127; // pairs, labels, source
constexpr int32_t kAddRecodeValue = 128;    // old radios, new radios, edits, value list (+9000 change)
constexpr int32_t kRemoveRecodeValue = 129; // value list
constexpr int32_t kRecodeValueBack = 130;   // old radios, new radios, edits, value list
constexpr int32_t kNameRecodePair = 131;    // pairs, name edit, label edit, label list
constexpr int32_t kShowRecodePair = 132;    // pairs, name edit, label edit
constexpr int32_t kCustomCallback = 13;     // the procedure's own callback
constexpr int32_t kSetValueForEdit = 51;    // edit, number

// Slots of a push button's events: event 1 (plain press), 2 (arrow pointing
// right), 3 (arrow pointing left).  Slots of a list's events: 6 (selection
// became non-empty), 7 (selection changed).
constexpr int kPressed = 0, kArrowRight = 1, kArrowLeft = 2;
constexpr int kSelectionStarted = 0, kSelectionChanged = 1;
// Slot of a check box's or radio button's event 4 (checked by the user).
constexpr int kChecked = 0;

int16_t lo(int32_t id) { return int16_t(id & 0xFFFF); }

// OK, Paste, Reset, Cancel and Help of a procedure's main dialog.
void okRow(cbfw::Dialog& d) {
  d.push(kOk).label("OK");
  d.push(kPaste).label("Paste");
  d.push(kReset).label("Reset");
  d.push(kCancel).label("Cancel");
  d.push(kHelp).label("Help");
}

// Continue, Cancel and Help of a sub-dialog.
void continueRow(cbfw::Dialog& d) {
  d.push(kContinue).label("Continue");
  d.push(kCancel).label("Cancel");
  d.push(kHelp).label("Help");
}

// A push button that opens a sub-dialog of the same procedure.
void subDialogButton(cbfw::Dialog& d, int32_t button, int32_t dialogId, const char* caption) {
  d.push(button).label(caption).on(kPressed, {op(kSubDialog, {lo(dialogId)})});
}

// Dictionary types a list takes: every variable, or numeric ones only.
constexpr int16_t kAnyVariable = 7, kNumericOnly = 1;

// A target list with the arrow button that moves variables into it from the
// source list and back.  Selecting in the source points the arrow right;
// selecting in the target points it left.
void targetWithArrow(cbfw::Dialog& d, int32_t source, int32_t arrow, int32_t target, int16_t types = kAnyVariable) {
  d.push(arrow)
      .on(kArrowRight, {op(kMoveSelectToList, {lo(source), 0, lo(target), 0})})
      .on(kArrowLeft, {op(kMoveSelectToList, {lo(target), 0, lo(source), 0})});
  d.varList(target).typeMask(types).on(kSelectionStarted, {op(kFilterLeft, {lo(target), 0, lo(arrow), 0})});
}

// The source list of the active file's variables, whose selection filters
// the given arrows towards their targets.
void sourceList(cbfw::Dialog& d, int32_t source, const std::vector<std::pair<int32_t, int32_t>>& arrowTargets) {
  std::vector<cbfw::Op> filters;
  for (auto [arrow, target] : arrowTargets) filters.push_back(op(kFilterRight, {lo(source), 0, lo(arrow), 0, lo(target), 0}));
  d.varList(source).source().typeMask(kAnyVariable).on(kSelectionStarted, filters).on(kSelectionChanged, filters);
}

// Default ops every picker needs: the source list filled from the
// dictionary and each arrow pointing right.
void pickerDefaults(cbfw::Proc& p, int32_t source, std::initializer_list<int32_t> arrows) {
  p.defaultOp(op(kFillFromDict, {lo(source)}));
  for (int32_t arrow : arrows) p.defaultOp(op(kSetButtonDirection, {lo(arrow), 0, 0, 0}));
}

// A check box whose set state adds " KEYWORD" to the subcommand being built.
struct Keyword { int32_t id; const char* word; const char* caption; };

// Gives the window of control id its caption.
void label(cbfw::Dialog& d, int32_t id, const char* caption) {
  for (cbfw::Control& c : d.controls)
    if (c.id == id) c.label(caption);
}

void keywordChecks(cbfw::Dialog& d, const std::vector<Keyword>& keywords) {
  for (const Keyword& k : keywords) d.check(k.id).label(k.caption);
}

void keywordEntries(cbfw::CommandBuilder& c, const std::vector<Keyword>& keywords) {
  for (const Keyword& k : keywords) c.entry(k.id, " ", "", k.word, "", 1);
}

// FREQUENCIES: variables, the frequency-table switch, and a Statistics
// sub-dialog of check boxes.
//   FREQUENCIES
//     VARIABLES=age educ
//     /FORMAT=NOTABLE
//     /STATISTICS MEAN MEDIAN.
void frequencies(cbfw::File& f) {
  constexpr int32_t kSource = 101, kArrow = 103, kTarget = 102, kTables = 104, kStatsButton = 41;
  constexpr int32_t kStatsDialog = 1201;
  const std::vector<Keyword> stats = {{201, "MEAN", "Mean"},         {202, "MEDIAN", "Median"},
                                      {203, "MODE", "Mode"},         {204, "STDDEV", "Std. deviation"},
                                      {205, "MINIMUM", "Minimum"},   {206, "MAXIMUM", "Maximum"}};
  cbfw::Proc& p = f.proc(20);
  {
    cbfw::Dialog& d = p.dialog(120);
    d.title = "Frequencies";
    sourceList(d, kSource, {{kArrow, kTarget}});
    targetWithArrow(d, kSource, kArrow, kTarget);
    d.check(kTables).label("Display frequency tables");
    subDialogButton(d, kStatsButton, kStatsDialog, "Statistics...");
    okRow(d);
  }
  {
    cbfw::Dialog& d = p.dialog(kStatsDialog);
    d.title = "Frequencies: Statistics";
    keywordChecks(d, stats);
    continueRow(d);
  }
  pickerDefaults(p, kSource, {kArrow});
  p.defaultOp(op(kCheckCheckBox, {lo(kTables)}));

  cbfw::CommandBuilder c = p.command("FREQUENCIES");
  c.entry(kTarget, "VARIABLES=", "", "!", "", 1);
  c.subcommand("/FORMAT").entry(kTables, "=", "", "", "NOTABLE", 1);
  c.subcommand("/STATISTICS");
  keywordEntries(c, stats);
}

// DESCRIPTIVES: numeric variables, saving standardized values, and an
// Options sub-dialog with statistics and the display order.
//   DESCRIPTIVES
//     VARIABLES=age income
//     /SAVE
//     /STATISTICS MEAN STDDEV MIN MAX
//     /SORT=MEAN (D).
void descriptives(cbfw::File& f) {
  constexpr int32_t kSource = 101, kArrow = 103, kTarget = 102, kSave = 104, kOptionsButton = 41;
  constexpr int32_t kOptionsDialog = 1211;
  const std::vector<Keyword> stats = {{211, "MEAN", "Mean"},      {212, "SUM", "Sum"},
                                      {213, "STDDEV", "Std. deviation"}, {214, "VARIANCE", "Variance"},
                                      {215, "RANGE", "Range"},    {216, "MIN", "Minimum"},
                                      {217, "MAX", "Maximum"},    {218, "SEMEAN", "S.E. mean"}};
  // Display order: variable list (the default, no subcommand), then by mean
  // or by name, ascending or descending.
  const std::vector<Keyword> order = {{222, "=MEAN (A)", "Ascending means"},
                                      {223, "=MEAN (D)", "Descending means"},
                                      {224, "=NAME (A)", "Alphabetic"},
                                      {225, "=NAME (D)", "Reverse alphabetic"}};
  cbfw::Proc& p = f.proc(21);
  {
    cbfw::Dialog& d = p.dialog(121);
    d.title = "Descriptives";
    sourceList(d, kSource, {{kArrow, kTarget}});
    targetWithArrow(d, kSource, kArrow, kTarget, kNumericOnly);
    d.check(kSave).label("Save standardized values as variables");
    subDialogButton(d, kOptionsButton, kOptionsDialog, "Options...");
    okRow(d);
  }
  {
    cbfw::Dialog& d = p.dialog(kOptionsDialog);
    d.title = "Descriptives: Options";
    keywordChecks(d, stats);
    d.radioGroup({221, 222, 223, 224, 225});
    label(d, 221, "Variable list");
    for (const Keyword& k : order) label(d, k.id, k.caption);
    continueRow(d);
  }
  pickerDefaults(p, kSource, {kArrow});
  for (int32_t id : {211, 213, 216, 217}) p.defaultOp(op(kCheckCheckBox, {lo(id)}));

  cbfw::CommandBuilder c = p.command("DESCRIPTIVES");
  c.entry(kTarget, "VARIABLES=", "", "!", "", 1);
  c.subcommand("/").entry(kSave, "", "", "SAVE", "", 1);
  c.subcommand("/STATISTICS");
  keywordEntries(c, stats);
  c.subcommand("/SORT");
  for (const Keyword& k : order) c.entry(k.id, "", "", k.word, "", 1);
}

// CROSSTABS: row and column variables, and a Cells sub-dialog.
//   CROSSTABS
//     /TABLES=gender BY region
//     /CELLS COUNT ROW.
void crosstabs(cbfw::File& f) {
  constexpr int32_t kSource = 101, kRowArrow = 103, kRows = 102, kColArrow = 105, kCols = 104;
  constexpr int32_t kCellsButton = 41, kCellsDialog = 1231;
  const std::vector<Keyword> cells = {{231, "COUNT", "Observed"}, {232, "EXPECTED", "Expected"},
                                      {233, "ROW", "Row"},        {234, "COLUMN", "Column"},
                                      {235, "TOTAL", "Total"}};
  cbfw::Proc& p = f.proc(23);
  {
    cbfw::Dialog& d = p.dialog(123);
    d.title = "Crosstabs";
    sourceList(d, kSource, {{kRowArrow, kRows}, {kColArrow, kCols}});
    targetWithArrow(d, kSource, kRowArrow, kRows);
    targetWithArrow(d, kSource, kColArrow, kCols);
    subDialogButton(d, kCellsButton, kCellsDialog, "Cells...");
    okRow(d);
  }
  {
    cbfw::Dialog& d = p.dialog(kCellsDialog);
    d.title = "Crosstabs: Cells";
    keywordChecks(d, cells);
    continueRow(d);
  }
  pickerDefaults(p, kSource, {kRowArrow, kColArrow});
  p.defaultOp(op(kCheckCheckBox, {lo(231)}));

  cbfw::CommandBuilder c = p.command("CROSSTABS");
  c.entry(kRows, "/TABLES=", "", "!", "", 1);
  c.entry(kCols, "BY ", "", "!", "", 1);
  c.subcommand("/CELLS");
  keywordEntries(c, cells);
}

// COMPUTE: a target variable and its numeric expression, both required.
// The engine runs transformations at the next procedure, so an EXECUTE line
// follows when the host runs them at once (engine setting 161).
//   COMPUTE total = income + bonus.
void compute(cbfw::File& f) {
  constexpr int32_t kTarget = 101, kExpression = 102;
  cbfw::Proc& p = f.proc(10);
  cbfw::Dialog& d = p.dialog(110);
  d.title = "Compute Variable";
  d.edit(kTarget, 65);
  d.edit(kExpression, 256);
  okRow(d);
  p.command("COMPUTE")
      .entry(9000 + kTarget, "", " =", "", "", 1)
      .entry(9000 + kExpression, " ", "", "", "", 1);
}

// TITLE: the page title of the output, quoted whatever the user types.
//   TITLE "Quarterly 'sales' report".
// Its button empties the title (a text action).
void title(cbfw::File& f) {
  constexpr int32_t kText = 101, kClear = 42;
  constexpr int32_t kClearText = 46;
  cbfw::Proc& p = f.proc(5);
  cbfw::Dialog& d = p.dialog(105);
  d.title = "Title";
  d.edit(kText, 61);
  d.push(kClear).label("Clear").on(kPressed, {op(kClearText, {lo(kText)})});
  okRow(d);
  p.command("TITLE").entry(9000 + kText, "", "", "~", "", 1);
}

// EXPORT: the output written to a file; its button names a temporary file
// in the engine's temporary directory, which shut-down deletes again.
//   EXPORT OUTFILE='C:\TEMP\EXPORT.TMP'.
void exportOutput(cbfw::File& f) {
  constexpr int32_t kFile = 75, kTemporary = 41;
  constexpr int32_t kTempDirectoryToEdit = 157;
  constexpr int16_t kTempName = 5601;  // string resource of the file name
  cbfw::Proc& p = f.proc(55);
  cbfw::Dialog& d = p.dialog(155);
  d.title = "Export Output";
  d.edit(kFile, 260).label("File");
  d.push(kTemporary).label("Temporary file").on(kPressed, {op(kTempDirectoryToEdit, {lo(kFile), 0, kTempName})});
  okRow(d);
  p.command("EXPORT").entry(9000 + kFile, " OUTFILE=", "", "~", "", 1);
}

// INCLUDE: a syntax file chosen in the common open dialog, with no dialog
// of its own; its file name is kept for the next time.
//   INCLUDE FILE='C:\SYNTAX\START.QSS'.
void include(cbfw::File& f) {
  constexpr int32_t kFile = 100;
  cbfw::Proc& p = f.proc(175);
  p.dialog(275).edit(kFile, 260);
  p.command("INCLUDE").entry(9000 + kFile, " FILE=", "", "~", "", 1);
}

// RECODE into new variables: input variables paired with new ones, named
// and labelled in the main dialog, and one list of old-to-new values in the
// Old and New Values sub-dialog.  The label list holds, pair by pair, the
// input, the new name and its label; the host gives it no window.
//   RECODE
//     age educ (LOWEST THRU 30 = 1) (31 THRU HIGHEST = 2) (ELSE = SYSMIS) INTO agegrp edgrp.
//   VARIABLE LABELS agegrp 'Age group'.
constexpr int32_t kRecodeLabelList = 96;
void recode(cbfw::File& f) {
  constexpr int32_t kSource = 101, kPairs = 102, kArrow = 103, kName = 104, kLabel = 105, kChange = 106;
  constexpr int32_t kValuesButton = 41, kValuesDialog = 1303;
  // old-value forms: value, system-missing, missing, range, lowest through,
  // through highest, all other values; new-value forms: value,
  // system-missing, copy; the six value edits; the value list and its
  // buttons
  constexpr int32_t kOldFirst = 301, kNewFirst = 311, kEditFirst = 321, kValues = 330;
  constexpr int32_t kAdd = 331, kChangeValue = 332, kRemove = 333;
  cbfw::Proc& p = f.proc(103);
  {
    cbfw::Dialog& d = p.dialog(203);
    d.title = "Recode into Different Variables";
    d.varList(kSource).source().typeMask(kAnyVariable).on(kSelectionStarted, {op(kFilterRight, {lo(kSource), 0, lo(kArrow), 0, lo(kPairs), 0})})
        .on(kSelectionChanged, {op(kFilterRight, {lo(kSource), 0, lo(kArrow), 0, lo(kPairs), 0})});
    d.push(kArrow)
        .on(kArrowRight, {op(kMoveToPairs, {lo(kSource), 0, lo(kPairs), 0, lo(kRecodeLabelList), 0})})
        .on(kArrowLeft, {op(kMoveBackFromPairs, {lo(kPairs), 0, lo(kRecodeLabelList), 0, lo(kSource), 0})});
    const cbfw::Op show = op(kShowRecodePair, {lo(kPairs), 0, lo(kName), 0, lo(kLabel), 0, 0, 0, lo(kRecodeLabelList), 0});
    d.varList(kPairs).typeMask(kAnyVariable)
        .on(kSelectionStarted, {op(kFilterLeft, {lo(kPairs), 0, lo(kArrow), 0}), show})
        .on(kSelectionChanged, {op(kFilterLeft, {lo(kPairs), 0, lo(kArrow), 0}), show});
    d.edit(kName, 9).label("Name");
    d.edit(kLabel, 121).label("Label");
    d.push(kChange).label("Change").on(kPressed, {op(kNameRecodePair, {lo(kPairs), 0, lo(kName), 0, lo(kLabel), 0, lo(kRecodeLabelList), 0})});
    d.stringList(kRecodeLabelList);
    subDialogButton(d, kValuesButton, kValuesDialog, "Old and New Values...");
    okRow(d);
  }
  {
    cbfw::Dialog& d = p.dialog(kValuesDialog);
    d.title = "Recode into Different Variables: Old and New Values";
    d.radioGroup({kOldFirst, kOldFirst + 1, kOldFirst + 2, kOldFirst + 3, kOldFirst + 4, kOldFirst + 5, kOldFirst + 6});
    const char* oldCaptions[] = {"Value", "System-missing", "System- or user-missing", "Range", "Range, lowest through", "Range, through highest", "All other values"};
    for (int k = 0; k < 7; ++k) label(d, kOldFirst + k, oldCaptions[k]);
    // each old form switches on its own edits and off the others'
    const std::vector<std::vector<int>> oldEdits = {{0}, {}, {}, {1, 2}, {3}, {4}, {}};
    for (int k = 0; k < 7; ++k) {
      std::vector<cbfw::Op> ops;
      for (int e = 0; e < 5; ++e) {
        bool own = false;
        for (int o : oldEdits[size_t(k)]) own = own || o == e;
        ops.push_back(op(own ? kEnableCtl : kDisableCtl, {lo(kEditFirst + e)}));
      }
      for (cbfw::Control& c : d.controls)
        if (c.id == kOldFirst + k) c.on(kChecked, ops);
    }
    d.radioGroup({kNewFirst, kNewFirst + 1, kNewFirst + 2});
    const char* newCaptions[] = {"Value", "System-missing", "Copy old value(s)"};
    for (int k = 0; k < 3; ++k) label(d, kNewFirst + k, newCaptions[k]);
    for (int k = 0; k < 3; ++k)
      for (cbfw::Control& c : d.controls)
        if (c.id == kNewFirst + k) c.on(kChecked, {op(k == 0 ? kEnableCtl : kDisableCtl, {lo(kEditFirst + 5)})});
    for (int k = 0; k < 6; ++k) d.edit(kEditFirst + k, 22);
    const int16_t words[] = {lo(kOldFirst), 0, lo(kNewFirst), 0, lo(kEditFirst), 0};
    d.stringList(kValues)
        .on(kSelectionStarted, {op(kRecodeValueBack, {words[0], 0, words[2], 0, words[4], 0, lo(kValues), 0})})
        .on(kSelectionChanged, {op(kRecodeValueBack, {words[0], 0, words[2], 0, words[4], 0, lo(kValues), 0})});
    d.push(kAdd).label("Add").on(kPressed, {op(kAddRecodeValue, {words[0], 0, words[2], 0, words[4], 0, lo(kValues), 0})});
    d.push(kChangeValue).label("Change").on(kPressed, {op(kAddRecodeValue, {words[0], 0, words[2], 0, words[4], 0, lo(9000 + kValues), 0})});
    d.push(kRemove).label("Remove").on(kPressed, {op(kRemoveRecodeValue, {lo(kValues), 0})});
    continueRow(d);
  }
  p.defaultOp(op(kFillFromDict, {lo(kSource)}));
  p.defaultOp(op(kSetButtonDirection, {lo(kArrow), 0, 0, 0}));
  p.defaultOp(op(kCheckRadio, {lo(kOldFirst)}));
  p.defaultOp(op(kCheckRadio, {lo(kNewFirst)}));

  cbfw::CommandBuilder c = p.command("RECODE");
  c.entry(kPairs, "", "", "@= X1,0", "", 1);
  c.entry(kValues, "(", ")", "`", "", 1);
  c.entry(kValuesButton, " ", " ", "INTO", "", 1);
  c.entry(kPairs, "", "", "@= X2,0", "", 1);
  // the labels are a command of their own, written only when a new variable has one
  p.command("").subcommand("!1");
}

// Multiple-response sets: the define dialog (procedure 98) makes a set of
// variables that record one question, and the frequencies of sets
// (procedure 92) counts it.  Their callbacks do the work; the ops hand them
// each event.  The chosen set's definition goes into hidden layered
// controls, from which the command is built.
//   MULT RESPONSE
//     /GROUPS= $JOBS 'Jobs held' (hours jobsat (1))
//     /FREQUENCIES= $JOBS.
void multipleResponse(cbfw::File& f) {
  constexpr int32_t kCustomCallback = 13, kCheckRadio = 41;
  const auto callback = [](int32_t code, int16_t second = 0, int16_t third = 0) {
    return op(kCustomCallback, {lo(code), 0, second, 0, third, 0});
  };
  {
    constexpr int32_t kVariables = 100, kMemberArrow = 110, kMembers = 120, kDichotomies = 130;
    constexpr int32_t kCounted = 150, kRangeMin = 170, kName = 200, kLabel = 210, kSets = 250;
    cbfw::Proc& p = f.proc(98);
    cbfw::Dialog& d = p.dialog(198);
    d.title = "Define Multiple Response Sets";
    d.varList(kVariables).source().typeMask(kAnyVariable).label("Set Definition");
    d.push(kMemberArrow).label(">").on(kPressed, {op(kMoveSelectToList, {lo(kVariables), 0, lo(kMembers), 0}),
                                                    callback(kMemberArrow)});
    d.varList(kMembers).typeMask(kAnyVariable).label("Variables in Set");
    d.radioGroup({kDichotomies, kDichotomies + 1});
    label(d, kDichotomies, "Dichotomies");
    label(d, kDichotomies + 1, "Categories");
    for (int32_t radio : {kDichotomies, kDichotomies + 1}) {
      for (cbfw::Control& c : d.controls)
        if (c.id == radio) c.on(0, {callback(radio)});
    }
    const auto edit = [&](int32_t id, int16_t bytes, const char* caption) -> cbfw::Control& {
      return d.edit(id, bytes).label(caption).on(0, {callback(id)}).on(1, {callback(id)}).on(2, {callback(id)});
    };
    edit(kCounted, 9, "Counted value").validation(39).data32(0, -2147483647).data32(4, 2147483647);
    edit(kRangeMin, 9, "Range").validation(39).data32(0, -2147483647).data32(4, 2147483647);
    edit(kRangeMin + 1, 9, "through").validation(39).data32(0, -2147483647).data32(4, 2147483647);
    edit(kName, 9, "Name");
    d.edit(kLabel, 121).label("Label");
    d.push(220).label("Add").on(kPressed, {callback(220)});
    d.push(230).label("Change").on(kPressed, {callback(230)});
    d.push(240).label("Remove").on(kPressed, {callback(240)});
    d.stringList(kSets).label("Mult Response Sets").on(kSelectionChanged, {callback(kSets)});
    okRow(d);
    for (cbfw::Control& c : d.controls)
      if (c.id == kOk) c.on(0, {callback(kOk)});
    p.defaultOp(op(kFillFromDict, {lo(kVariables)}));
    p.defaultOp(op(kCheckRadio, {lo(kDichotomies)}));
  }
  {
    constexpr int32_t kAvailable = 100, kArrow = 120, kChosen = 150, kRefresh = 75;
    constexpr int16_t kRight = 2, kLeft = 1;
    cbfw::Proc& p = f.proc(92);
    cbfw::Dialog& d = p.dialog(192);
    d.title = "Multiple Response Frequencies";
    d.stringList(kAvailable).label("Mult Response Sets");
    d.push(kArrow).label(">").on(kPressed, {callback(kArrow, kRight)});
    d.push(kArrow + 1).label("<").on(kPressed, {callback(kArrow, kLeft)});
    d.stringList(kChosen).label("Table(s) for");
    // the define dialog's OK presses this one to have the sets offered again
    d.push(kRefresh).on(kPressed, {callback(0, 0, 1)});
    d.layered(70, Kind::Edit, 20, 10);
    d.layered(71, Kind::Edit, 20, 121);
    d.layered(72, Kind::Edit, 20, 12);
    d.layered(73, Kind::Edit, 20, 12);
    d.layered(74, Kind::SList, 20);
    okRow(d);
    for (cbfw::Control& c : d.controls)
      if (c.id == kOk) c.on(0, {callback(kOk)});
    d.push(9000 + 192).on(0, {callback(8)});
    cbfw::CommandBuilder c = p.command("MULT RESPONSE");
    c.subcommand("/GROUPS=")
        .entry(9070, " ", "", "", "", 4)
        .entry(71, " ", "", "~", "", 2)
        .entry(9074, " (", "", "!", "", 2)
        .entry(72, "(", ")", "", "", 2)
        .entry(73, " ", "", "", "", 2)
        .entry(9074, ")", "", "?", "", 2);
    c.subcommand("/FREQUENCIES=").entry(70, " ", "", "", "", 4);
  }
}

// REPORT, summaries in rows: the columns and break variables picked from
// the file's variables; a Format sub-dialog for the selected column,
// Summary, Options and Format sub-dialogs for the selected break and a page
// Layout sub-dialog; statistics of the whole report.  Every sub-dialog's
// opening and Continue, the break list's selection and the OK hand their
// events to the report's callback (action 13), which fills and titles the
// sub-dialog, checks the layout and stores the settings on the list item;
// the command text comes from the report's own generators.
//   REPORT FORMAT=(1,60) /VARIABLES age VALUES RIGHT (OFFSET(0)) (8) ...
//     /BREAK= region LABELS LEFT (OFFSET(0)) (9) /SUMMARY= MEAN( age) ...
void reportRows(cbfw::File& f) {
  constexpr int32_t kSource = 100, kColumnArrow = 101, kBreakArrow = 102, kColumns = 130, kBreaks = 160;
  constexpr int32_t kFormatButton = 135, kSummariesButton = 165, kOptionsButton = 170, kBreakFormatButton = 171;
  constexpr int32_t kLayoutButton = 180;
  // Continue of a sub-dialog: its check, when it has one, then its store.
  const auto continueButton = [](cbfw::Dialog& d, int32_t id, std::vector<cbfw::Op> ops) {
    d.push(id).label("Continue").on(kPressed, std::move(ops));
    d.push(kCancel).label("Cancel");
    d.push(kHelp).label("Help");
  };
  const auto callback = [](std::initializer_list<int16_t> w) { return op(kCustomCallback, w); };
  cbfw::Proc& p = f.proc(178);
  {
    cbfw::Dialog& d = p.dialog(278);
    d.title = "Report: Summaries in Rows";
    sourceList(d, kSource, {{kColumnArrow, kColumns}, {kBreakArrow, kBreaks}});
    targetWithArrow(d, kSource, kColumnArrow, kColumns);
    targetWithArrow(d, kSource, kBreakArrow, kBreaks);
    label(d, kColumns, "Data columns");
    label(d, kBreaks, "Break columns");
    // the break list's selection: the one-break buttons follow it
    for (cbfw::Control& c : d.controls)
      if (c.id == kBreaks)
        for (int slot : {kSelectionStarted, kSelectionChanged}) c.slots[size_t(slot)].push_back(callback({lo(kBreaks)}));
    subDialogButton(d, kFormatButton, 1430, "Format...");
    subDialogButton(d, kSummariesButton, 1435, "Summary...");
    subDialogButton(d, kOptionsButton, 1440, "Options...");
    subDialogButton(d, kBreakFormatButton, 1445, "Format...");
    subDialogButton(d, kLayoutButton, 1460, "Layout...");
    d.check(110).label("Display cases");
    d.check(175).label("Data are already sorted");
    d.check(640).label("All breaks in the same column");
    d.edit(650, 4).label("Indent");
    d.check(655).label("Page numbers");
    for (int32_t id : {630, 635, 660}) d.edit(id, 4);
    const std::vector<Keyword> stats = {{470, "", "Values"},    {475, "", "Sum"},      {480, "", "Mean"},
                                        {485, "", "Std. dev."}, {490, "", "Minimum"},  {495, "", "Maximum"},
                                        {500, "", "Kurtosis"},  {505, "", "Skewness"}, {510, "", "Variance"},
                                        {515, "", "Above"},     {530, "", "Below"},    {545, "", "Inside"}};
    keywordChecks(d, stats);
    for (int32_t id : {525, 540, 560, 561}) d.edit(id, 9);
    okRow(d);
    for (cbfw::Control& c : d.controls)
      if (c.id == kOk) c.on(kPressed, {callback({278, 0, kOk, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1430);
    d.title = "Report: Data Column Format";
    d.staticText(74, 9);
    d.edit(250, 120).label("Column title");
    d.dropDown(260, 5010, 3);
    d.radioGroup({261, 262, 263});
    d.radioGroup({270, 271});
    label(d, 271, "Centered");
    d.edit(290, 4).label("Offset");
    d.edit(300, 4).label("Column width");
    d.radioGroup({310, 311});
    label(d, 310, "Values");
    label(d, 311, "Value labels");
    for (cbfw::Control& c : d.controls)
      if (c.id == 310 || c.id == 311) c.on(0, {callback({1430, 0, lo(c.id), 0})});
    continueButton(d, kContinue, {callback({1430, 0, lo(kContinue), 0}), callback({lo(kContinue)})});
    d.push(9000 + 1430).on(kPressed, {callback({1430, 0, 1430, 0}), callback({1430, 0, 0, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1435);
    d.title = "Report: Break Summaries";
    const std::vector<Keyword> stats = {{320, "", "Values"},   {325, "", "Sum"},      {330, "", "Mean"},
                                        {335, "", "Std. dev."}, {340, "", "Minimum"}, {345, "", "Maximum"},
                                        {350, "", "Kurtosis"}, {355, "", "Skewness"}, {360, "", "Variance"},
                                        {365, "", "Above"},    {380, "", "Below"},    {395, "", "Inside"}};
    keywordChecks(d, stats);
    for (int32_t id : {375, 390, 400, 401}) d.edit(id, 9);
    continueButton(d, 21, {callback({21, 0})});
    d.push(9000 + 1435).on(kPressed, {callback({1435, 0, 1435, 0}), callback({1435, 0, 0, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1440);
    d.title = "Report: Break Options";
    d.radioGroup({420, 421, 422});
    label(d, 420, "Skip lines before break");
    label(d, 421, "Page eject before break");
    label(d, 422, "Begin each break on a new page");
    d.edit(423, 4).label("Lines");
    d.edit(424, 4).label("Blank lines before summaries");
    continueButton(d, 22, {callback({22, 0})});
    d.push(9000 + 1440).on(kPressed, {callback({1440, 0, 1440, 0}), callback({1440, 0, 0, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1445);
    d.title = "Report: Break Column Format";
    for (int32_t id : {428, 432, 457}) d.staticText(id, 20);
    d.edit(430, 120).label("Column title");
    d.dropDown(435, 5010, 3);
    d.radioGroup({436, 437, 438});
    d.radioGroup({440, 441});
    label(d, 441, "Centered");
    d.edit(455, 4).label("Offset");
    d.edit(460, 4).label("Column width");
    d.radioGroup({465, 466});
    label(d, 465, "Values");
    label(d, 466, "Value labels");
    for (cbfw::Control& c : d.controls)
      if (c.id == 465 || c.id == 466) c.on(0, {callback({1445, 0, lo(c.id), 0})});
    continueButton(d, 23, {callback({1445, 0, 23, 0}), callback({23, 0})});
    d.push(9000 + 1445).on(kPressed, {callback({1445, 0, 1445, 0}), callback({1445, 0, 0, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1460);
    d.title = "Report: Layout";
    d.edit(600, 4).label("First line");
    d.edit(601, 4).label("Last line");
    d.edit(610, 4).label("First column");
    d.edit(611, 4).label("Last column");
    continueButton(d, 26, {callback({1460, 0, 26, 0})});
    d.push(9000 + 1460).on(kPressed, {callback({1460, 0, 0, 0})});
  }
  pickerDefaults(p, kSource, {kColumnArrow, kBreakArrow});
  // a page of 60 lines from column 1 on
  p.defaultOp(op(kSetValueForEdit, {600, 0, 1})).defaultOp(op(kSetValueForEdit, {601, 0, 60}));
  p.defaultOp(op(kSetValueForEdit, {610, 0, 1}));
  // the command text is the report's own: format, breaks, summaries
  p.command("REPORT").subcommand("!2").subcommand("!3").subcommand("!4");
}

// REPORT, summaries in columns: variables and total columns side by side.
// The Summary button opens the selected column's summary function, or for
// a total column its composition of other columns; a page Layout
// sub-dialog.  Column numbers count on in edit 69; the arrow's move into
// the columns is guarded against too many repeated columns.
void reportColumns(cbfw::File& f) {
  constexpr int32_t kSource = 100, kColumnArrow = 105, kBreakArrow = 106, kColumns = 120, kBreaks = 160;
  constexpr int32_t kInsertTotal = 125, kSummaryButton = 140, kLayoutButton = 190;
  constexpr int32_t kAvailable = 565, kComponentArrow = 570, kComponents = 575;
  constexpr int16_t kColumnTypes = 1024 + kAnyVariable;  // variables and total columns
  const auto callback = [](std::initializer_list<int16_t> w) { return op(kCustomCallback, w); };
  cbfw::Proc& p = f.proc(179);
  {
    cbfw::Dialog& d = p.dialog(279);
    d.title = "Report: Summaries in Columns";
    sourceList(d, kSource, {{kColumnArrow, kColumns}, {kBreakArrow, kBreaks}});
    d.push(kColumnArrow)
        .on(kArrowRight, {callback({lo(kSource)}), op(kMoveSelectToList, {lo(kSource), 0, lo(kColumns), 0}),
                          callback({lo(kColumns), 0, 2, 0})})
        .on(kArrowLeft, {op(kMoveSelectToList, {lo(kColumns), 0, lo(kSource), 0})});
    d.varList(kColumns).typeMask(kColumnTypes).label("Data columns")
        .on(kSelectionStarted, {op(kFilterLeft, {lo(kColumns), 0, lo(kColumnArrow), 0})});
    targetWithArrow(d, kSource, kBreakArrow, kBreaks);
    label(d, kBreaks, "Break columns");
    d.push(kInsertTotal).label("Insert Total").on(kPressed, {callback({lo(kInsertTotal)})});
    d.push(kSummaryButton).label("Summary...").on(kPressed, {callback({lo(kSummaryButton)})});
    subDialogButton(d, kLayoutButton, 1495, "Layout...");
    d.edit(69, 12);  // the column-number counter
    d.check(180).label("Data are already sorted");
    d.check(481).label("All breaks in the same column");
    d.edit(483, 4).label("Indent");
    d.check(484).label("Page numbers");
    for (int32_t id : {475, 480, 485}) d.edit(id, 4);
    okRow(d);
    for (cbfw::Control& c : d.controls)
      if (c.id == kOk) c.on(kPressed, {callback({279, 0, kOk, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1470);
    d.title = "Report: Data Column Summary";
    d.staticText(74, 9);
    d.radioGroup({250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261});
    const char* names[] = {"Sum",     "Mean",     "Minimum",  "Maximum",  "Std. dev.", "Kurtosis",
                           "Variance", "Skewness", "N",        "Above",    "Below",     "Inside"};
    for (int32_t i = 0; i < 12; ++i) label(d, 250 + i, names[i]);
    for (int32_t id : {270, 280, 285}) d.staticText(id, 9);
    for (int32_t id : {275, 290, 291}) d.edit(id, 9);
    d.push(kContinue).label("Continue").on(kPressed, {callback({1470, 0, lo(kContinue), 0})});
    d.push(kCancel).label("Cancel");
    d.push(kHelp).label("Help");
    d.push(9000 + 1470).on(kPressed, {callback({1470, 0, 0, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1510);
    d.title = "Report: Total Column";
    d.varList(kAvailable).typeMask(kAnyVariable).label("Columns")
        .on(kSelectionStarted, {op(kFilterRight, {lo(kAvailable), 0, lo(kComponentArrow), 0, lo(kComponents), 0})});
    d.push(kComponentArrow)
        .on(kArrowRight, {callback({lo(kComponentArrow), 0, 2, 0, lo(kAvailable), 0, lo(kComponents), 0})})
        .on(kArrowLeft, {callback({lo(kComponentArrow), 0, 3, 0, lo(kComponents), 0, lo(kAvailable), 0})});
    d.varList(kComponents).typeMask(kAnyVariable).label("Summary columns")
        .on(kSelectionStarted, {op(kFilterLeft, {lo(kComponents), 0, lo(kComponentArrow), 0})});
    d.push(580).label("Options...");
    d.dropDown(585, 5139, 7);
    d.radioGroup({586, 587, 588, 589, 590, 591, 592});
    d.push(27).label("Continue").on(kPressed, {callback({1510, 0, 27, 0})});
    d.push(kCancel).label("Cancel");
    d.push(kHelp).label("Help");
    d.push(9000 + 1510).on(kPressed, {callback({1510, 0, 0, 0})});
  }
  {
    cbfw::Dialog& d = p.dialog(1495);
    d.title = "Report: Layout";
    d.edit(450, 4).label("First line");
    d.edit(451, 4).label("Last line");
    d.edit(460, 4).label("First column");
    d.edit(461, 4).label("Last column");
    d.push(25).label("Continue").on(kPressed, {callback({1495, 0, 25, 0})});
    d.push(kCancel).label("Cancel");
    d.push(kHelp).label("Help");
    d.push(9000 + 1495).on(kPressed, {callback({1495, 0, 0, 0})});
  }
  pickerDefaults(p, kSource, {kColumnArrow, kBreakArrow});
  p.defaultOp(op(kSetValueForEdit, {450, 0, 1})).defaultOp(op(kSetValueForEdit, {451, 0, 60}));
  p.defaultOp(op(kSetValueForEdit, {460, 0, 1}));
  p.command("REPORT").subcommand("!5").subcommand("!6").subcommand("!7");
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_sample: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// Type marks as decimal character codes: numeric '#', short string '$',
// long string '&'; for dictionary types that carry the bit 8: '+', '%', '~'.
const char kStrings[] =
    "1003\t35\n"
    "1004\t36\n"
    "1005\t38\n"
    "1006\t43\n"
    "1007\t37\n"
    "1008\t126\n"
    "1131\tsyntax\n"
    "3001\t?\n"
    "3324\t = \n"
    "3325\tSYSMIS\n"
    "3326\tMISSING\n"
    "3327\t THRU \n"
    "3328\tLOWEST\n"
    "3329\tHIGHEST\n"
    "3330\tELSE\n"
    "3332\tCOPY\n"
    "3365\tVARIABLE LABELS\n"
    "4650\tABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.$#@\n"
    "4651\tABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$#@\n"
    "4652\tABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$#@\n"
    // REPORT: keywords, labels and glue of the command text, sub-dialog titles
    "1602\t - \n"
    "5008\tVALUES\n5009\tLABELS\n5010\tLEFT\n5011\tCENTER\n5012\tRIGHT\n"
    "5013\t (OFFSET(%s))\n5014\t (OFFSET(CENTER))\n5018\t/BREAK=\n5019\t/SUMMARY=\n5020\t (SKIP(%s))\n"
    "5022\t(PAGE)\n5023\t(NONE)\n"
    "5025\tVALIDN\n5026\tSUM\n5027\tMEAN\n5028\tSTDDEV\n5029\tMIN\n5030\tMAX\n5031\tSKEW\n5032\tKURT\n"
    "5033\tVAR\n5034\tPCGT(%s)\n5035\tPCLT(%s)\n5036\tPCIN(%s,%s)\n"
    "5037\tReport: Summaries for %s\n5038\tReport: Column Format for %s\n5039\tReport: Break Options for %s\n"
    "5040\tReport: Break Format for %s\n5042\tOffset\n5043\tOffset from the right\n"
    "5048\t'N'\n5049\t'Sum'\n5050\t'Mean'\n5051\t'StdDev'\n5052\t'Minimum'\n5053\t'Maximum'\n"
    "5054\t'Skewness'\n5055\t'Kurtosis'\n5056\t'Variance'\n5057\t'% > %s'\n5058\t'% < %s'\n5059\t'In %s to %s'\n"
    "5069\t/TITLE=\n5070\tLEFT\n5071\tCENTER\n5072\tRIGHT\n5080\t'Grand Total'\n5081\t(TOTAL)\n5082\t(NOBREAK)\n"
    "5172\t/FOOTNOTE=\n5175\t59\n5177\tFORMAT=\n"
    // REPORT with summaries in columns: dummy columns, markers of the
    // summary and total functions, their keywords and captions, format names
    "5007\t/VARIABLES\n5015\t(DUMMY)\n5016\tDUM\n5017\tDM\n5021\t(SKIP(%d))\n"
    "5120\t (N)\n5121\t (Sum)\n5122\t (Mean)\n5123\t (StdDev)\n5124\t (Min)\n5125\t (Max)\n5126\t (Skew)\n"
    "5127\t (Kurt)\n5128\t (Var)\n5129\t (Above)\n5130\t (Below)\n5131\t (Inside)\n5136\t (\n5138\tTotal\n"
    "5139\t (Sum)\n5140\t (Mean)\n5141\t (Min)\n5142\t (Max)\n5143\t (Difference)\n5144\t (Ratio)\n5145\t (Percent)\n"
    "5147\tSUM\n5148\tMEAN\n5149\tMIN\n5150\tMAX\n5151\tSUBTRACT\n5152\tDIVIDE\n5153\tPCT\n"
    "5155\tN\n5156\tSum\n5157\tMean\n5158\tStdDev\n5159\tMinimum\n5160\tMaximum\n5161\tSkewness\n5162\tKurtosis\n"
    "5163\tVariance\n5164\tAbove %s\n5165\tBelow %s\n5166\tIn %s to %s\n5167\tBreak %s\n"
    "5173\t(DEFAULT)\n5174\tSKIPLAST\n5176\t(TITLE)\n5183\tF\n5209\tPCT\n"
    "5601\tEXPORT.TMP\n"
    "6503\tPaste\n"
    "6530\tInclude Syntax File\n"
    "6539\tSyntax (*.qss)#*.QSS#All files (*.*)#*.*#\n";

const char kVars[] =
    "id\tN\t8\tRespondent number\n"
    "gender\tS\t1\tGender\n"
    "age\tN\t3\tAge in years\n"
    "educ\tN\t2\tYears of education\n"
    "marital\tN\t1\tMarital status\n"
    "region\tS\t8\tRegion of residence\n"
    "city\tL\t40\tCity of residence\n"
    "income\tN\t8\tHousehold income\n"
    "hours\tN\t5\tHours worked last week\n"
    "jobsat\tN\t1\tJob satisfaction\n"
    "comment\tL\t200\tOther remarks\n"
    "wgt\tN\t8\n";

// Engine settings of the sample's package: transformations run at once
// (section 100, item 161), so COMPUTE is followed by EXECUTE.
const char kSettings[] = "100,161=1\n";

const char kScript[] =
    "# The built-in sample: start the dialog library, ask the engine for the\n"
    "# data dictionary, give the output a title, compute a new variable, pick\n"
    "# variables for three procedures with the arrow buttons, lay out a report\n"
    "# and shut down.\n"
    "init\n"
    "menu 194\n"
    "menu 105\n"
    "type 101 \"Quarterly 'sales' report\"\n"
    "click 1\n"
    "menu 110\n"
    "type 101 \"total\"\n"
    "type 102 \"income + hours\"\n"
    "show 102\n"
    "click 1\n"
    "# FREQUENCIES: age, educ and gender go right, gender comes back\n"
    "menu 120\n"
    "select 101 0 3 4\n"
    "click 103\n"
    "select 102 2\n"
    "show 103\n"
    "click 103\n"
    "show 101\n"
    "show 102\n"
    "click 1\n"
    "# DESCRIPTIVES takes numeric variables only: with city selected the\n"
    "# arrow is off\n"
    "menu 121\n"
    "select 101 0 1\n"
    "show 103\n"
    "select 101 0 3 7\n"
    "click 103\n"
    "show 101\n"
    "show 102\n"
    "click 1\n"
    "# CROSSTABS: gender in the rows, region in the columns\n"
    "menu 123\n"
    "select 101 4\n"
    "click 103\n"
    "select 101 9\n"
    "click 105\n"
    "click 1\n"
    "# RECODE into new variables: age and educ are paired with agegrp and\n"
    "# edgrp, agegrp gets a label, and three old-to-new values are added\n"
    "menu 203\n"
    "select 101 0 3\n"
    "click 103\n"
    "select 102 0\n"
    "type 104 \"agegrp\"\n"
    "type 105 \"Age group\"\n"
    "click 106\n"
    "select 102 1\n"
    "type 104 \"edgrp\"\n"
    "click 106\n"
    "show 102\n"
    "click 41\n"
    "click 305\n"
    "type 324 \"30\"\n"
    "type 326 \"1\"\n"
    "click 331\n"
    "click 306\n"
    "type 325 \"31\"\n"
    "type 326 \"2\"\n"
    "click 331\n"
    "click 307\n"
    "click 312\n"
    "click 331\n"
    "show 330\n"
    "click 20\n"
    "click 1\n"
    "# REPORT, summaries in rows: age and income are the columns, region the\n"
    "# break with its mean; income is printed by its value labels; the\n"
    "# layout's last column must lie after its first\n"
    "menu 278\n"
    "select 100 0 7\n"
    "click 101\n"
    "select 100 8\n"
    "click 102\n"
    "select 160 0\n"
    "click 165\n"
    "click 330\n"
    "click 21\n"
    "select 130 1\n"
    "click 135\n"
    "click 311\n"
    "click 20\n"
    "click 180\n"
    "type 611 \"1\"\n"
    "click 26\n"
    "type 611 \"60\"\n"
    "click 26\n"
    "click 1\n"
    "# REPORT, summaries in columns: age and income, then a total column of\n"
    "# their means; age summed; region the break\n"
    "menu 279\n"
    "select 100 0 7\n"
    "click 105\n"
    "click 125\n"
    "show 120\n"
    "click 140\n"
    "select 565 0 1\n"
    "click 570\n"
    "choose 585 1\n"
    "click 27\n"
    "select 120 0\n"
    "click 140\n"
    "click 251\n"
    "click 20\n"
    "select 100 8\n"
    "click 106\n"
    "click 1\n"
    "quit\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";

  cbfw::File f;
  frequencies(f);
  descriptives(f);
  crosstabs(f);
  compute(f);
  title(f);
  exportOutput(f);
  include(f);
  recode(f);
  reportRows(f);
  reportColumns(f);
  multipleResponse(f);
  f.present(94, true);    // 194: DISPLAY DICTIONARY
  f.present(183, true);   // 283: EXECUTE
  if (!f.write(dir + "QUORDLG.CBF")) {
    std::fprintf(stderr, "make_sample: cannot write %sQUORDLG.CBF\n", dir.c_str());
    return 1;
  }
  // The variables window (menu command 10101) is one of the host's own
  // resources; its contents are the library's to fill.
  // The recode label list is kept beside the pair list and has no window.
  std::string dialogs = cbfw::dialogResources(f) + "DIALOG 13006 \"Variables\"\n";
  const std::string labelWindow = "CONTROL " + std::to_string(kRecodeLabelList) + " LISTBOX EXTENDEDSEL\n";
  if (const size_t at = dialogs.find(labelWindow); at != std::string::npos) dialogs.erase(at, labelWindow.size());
  if (!writeText(dir + "dialogs.txt", dialogs) || !writeText(dir + "strings.txt", kStrings) ||
      !writeText(dir + "vars.txt", kVars) || !writeText(dir + "sample.qs", kScript) ||
      !writeText(dir + "settings.txt", kSettings))
    return 1;
  return 0;
}
