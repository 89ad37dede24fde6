// Builder of dialog-definition files ("QUORDLG.CBF"): procedures with their
// dialogs, controls (layer copies and radio groups included), op lists per
// event slot, default ops and syntax tables.  Tests make their fixtures with
// it and the build makes the sample's file.
//
//   cbfw::File f;
//   auto& p = f.proc(94);                         // procedure 94, main dialog 194
//   auto& d = p.dialog(194);
//   d.push(1).on(0, {op(20, {1})});               // OK button, slot 0 runs action 20
//   d.check(301);
//   d.radioGroup({311, 312, 313});
//   d.edit(321, 32 /*text bytes incl. NUL*/).validation(2).range(0, 100);
//   d.varList(331).source();
//   d.layered(341, Kind::Edit, 3);                // three copies of one control
//   p.defaultOp(cbfw::op(7, {301}));
//   p.command("FREQUENCIES").entry(331, "/VARIABLES=", "", "", "", 4)
//     .subcommand("/STATISTICS").entry(301, "", "", "MEAN", "", 2);
//   std::vector<uint8_t> bytes = f.bytes();
//
// Blocks follow the map in procedure order.  A Dialog& from Proc::dialog and
// a Control& from Dialog's adders stay valid while a procedure has at most
// 64 dialogs and a dialog at most 1,024 controls.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "quordlg/records.h"

namespace cbfw {

// One op: an action number and its ten 16-bit words (p1..p10), written as
// five int32 parameters, low word first.
struct Op {
  int32_t action = 0;
  std::array<int16_t, 10> words{};
  std::array<int32_t, 5> params() const;
};
Op op(int32_t action, std::initializer_list<int16_t> words = {});
Op opParams(int32_t action, std::array<int32_t, 5> params);  // parameters as int32s

struct Control {
  int32_t id = 0;
  Kind kind = Kind::Push;
  int8_t layer = 1;              // 1, or -2..-n for further layer copies
  int16_t enableRule = 0;
  uint8_t extra10 = 0, extra11 = 0;
  int32_t reorder = -1;
  int16_t lengthWord = 0;        // text bytes for kinds 4, 7 (NUL included)
  int16_t validationKind = 0;
  std::array<uint8_t, 8> kindData{};
  std::array<std::vector<Op>, 6> slots;  // op lists per event slot (first copy only)
  std::array<int16_t, 6> countOverride{-1, -1, -1, -1, -1, -1};  // force a written op count
  uint8_t workingByte = 0;       // file byte 6 (0 in a proper file)
  std::string caption;           // window text in the host's dialog resources (not in the file)

  Control& on(int slot, std::vector<Op> ops);
  Control& validation(int16_t kind);
  Control& range(float low, float high);         // edit: float32 bounds at 20 and 24
  Control& items(int16_t firstResource, int16_t count);  // drop-down
  Control& source(bool on = true);               // variable list: source mark at 22
  Control& typeMask(int16_t mask) { return validation(mask); }   // list: type mask at 18
  Control& checked(bool on = true) { return data16(0, on ? 1 : 0); }  // list: check before run at 20
  Control& length(int16_t bytes);
  Control& rule(int16_t enableRuleNumber);
  Control& reorderable(int32_t partner = 0);
  Control& data16(int offset, int16_t v);        // raw kind data (offsets 0..7 from file byte 20)
  Control& data32(int offset, int32_t v);
  Control& label(std::string text) { caption = std::move(text); return *this; }
};

struct Dialog {
  int32_t id = 0;
  std::vector<Control> controls;
  int32_t windowWord = 0, closeStatus = 0;       // written as given (0 in a proper file)
  int32_t countOverride = -1;                    // force the written control count
  std::string title;                             // in the host's dialog resources (not in the file)

  Control& add(int32_t id, Kind kind);
  Control& push(int32_t id) { return add(id, Kind::Push); }
  Control& check(int32_t id) { return add(id, Kind::Check); }
  Control& radio(int32_t id) { return add(id, Kind::Radio); }
  Control& edit(int32_t id, int16_t textBytes) { return add(id, Kind::Edit).length(textBytes); }
  Control& stringList(int32_t id) { return add(id, Kind::SList); }
  Control& varList(int32_t id) { return add(id, Kind::VList); }
  Control& staticText(int32_t id, int16_t textBytes) { return add(id, Kind::Static).length(textBytes); }
  Control& dropDown(int32_t id, int16_t firstRes, int16_t count) { return add(id, Kind::DropDown).items(firstRes, count); }
  // Radio buttons of one group, in order: kind data before/after filled in.
  void radioGroup(std::initializer_list<int32_t> ids);
  // A control on n layers: n consecutive vectors with the same id, layer 1, -2..-n.
  Control& layered(int32_t id, Kind kind, int copies, int16_t textBytes = 0);
};

struct ControlEntry {
  int32_t controlId = 0;         // 9000 + id: required
  std::string prefix, suffix, onText, offText;
  int16_t kind = 1;
};
struct Subcommand { std::string text; std::vector<ControlEntry> entries; };
struct Command { std::string text; std::vector<ControlEntry> entries; std::vector<Subcommand> subcommands; };

class Proc;
struct CommandBuilder {  // fluent helper returned by Proc::command
  Proc* proc;
  size_t index;
  CommandBuilder& entry(int32_t controlId, std::string prefix, std::string suffix, std::string onText,
                        std::string offText, int16_t kind);
  CommandBuilder& subcommand(std::string text);  // later entry() calls go to this subcommand
};

class Proc {
 public:
  int32_t index = 0;             // procedure number (menu command id - 100)
  std::vector<Dialog> dialogs;
  std::vector<Op> defaultOps;
  std::vector<Command> commands;
  std::array<int32_t, 16> headOverride{};  // nonzero entries replace the computed head counts
  bool headOverrideUsed[16] = {};
  int32_t leadingIndex = -1;     // written block index (-1: the procedure's own)
  int32_t textAreaOverride = -1;

  Dialog& dialog(int32_t id);    // adds a dialog (first one is the main dialog)
  Proc& defaultOp(Op o) { defaultOps.push_back(o); return *this; }
  CommandBuilder command(std::string text);
  void setHead(int index, int32_t value) { headOverride[size_t(index)] = value; headOverrideUsed[index] = true; }

  std::array<int32_t, 16> head() const;          // the counts as written
  std::vector<uint8_t> block() const;            // the whole procedure block
  size_t subcommandTarget = SIZE_MAX;            // used by CommandBuilder
};

struct MapEntry {                // written as given when overridden
  int32_t id = 0;
  int16_t present = 0;
  int32_t offset = 0;
};

class File {
 public:
  int16_t entries = 250;         // N
  std::string version = "06.00.00";  // 8 characters; the ninth byte is versionByte9
  uint8_t versionByte9 = 0;
  uint16_t magic = 0x9317, one = 1;
  int16_t revision = 4;

  Proc& proc(int32_t index);     // adds (or returns) the procedure with a block
  void present(int32_t index, bool on);            // menu present flag without a block
  void mapOverride(int32_t index, MapEntry e);     // writes this map entry as given
  int32_t blockOffset(int32_t index) const;        // where bytes() puts that procedure's block; 0 none
  std::vector<uint8_t> bytes() const;
  bool write(const std::string& path) const;

  std::map<int32_t, Proc> procs;
  std::map<int32_t, bool> presentFlags;
  std::map<int32_t, MapEntry> overrides;
};

// ---- the host's dialog resources ----------------------------------------------------
// The dialog templates that go with a definition: for each dialog, one
// control window per control id, in the order of the ids' first vectors.
// Layer copies share the window of their first copy (which gives its
// caption); the opening-op pseudo controls (ids 9000 and up) have none.
// Push buttons become buttons, check boxes and radio buttons their own
// kinds, edits edits, string and variable lists list boxes with extended
// selection, static texts statics and drop-downs combo boxes; a kind the
// definition format does not know becomes Other.  The first button of each
// radio group (no buttons before it) starts a group of windows.
enum class WindowClass : int16_t { Button, CheckBox, Radio, Edit, ListBox, Static, ComboBox, Other };
WindowClass windowClassOf(Kind kind);

struct ControlWindow {
  int32_t id = 0;
  WindowClass cls = WindowClass::Other;
  std::string text;
  bool extendedSelection = false;  // list boxes: several lines selectable with shift and control
  bool groupStart = false;         // the first button of a radio group: a click clears only its group
};
struct DialogTemplate {
  int32_t id = 0;
  std::string title;
  std::vector<ControlWindow> controls;
};
std::vector<DialogTemplate> dialogTemplates(const Proc& proc);

// The templates of every procedure of the file as resource text, one line
// per dialog followed by one per control window (empty texts left out):
//   DIALOG <id> ["<title>"]
//   CONTROL <id> <CLASS> ["<text>"] [EXTENDEDSEL] [GROUP]
// CLASS is BUTTON, CHECKBOX, RADIO, EDIT, LISTBOX, STATIC, COMBOBOX or
// OTHER; GROUP marks the window that starts a group; texts are in double quotes with \" \\ \n \t escapes.  A dialog id
// that two procedures both use is written once, for the first of them.
std::string dialogResources(const File& file);

}  // namespace cbfw
