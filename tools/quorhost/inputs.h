// What the host program reads besides its script: the string resources, the
// dialog resources, the active file's variables and the engine settings
// given on the command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/quoripc.h"
#include "platform/testing/world.h"

namespace quorhost {

struct StringResource {
  int32_t number = 0;
  std::string text;
};

// NUMBER<TAB>TEXT lines; \t, \n and \\ escapes in TEXT; blank lines skipped.
// On failure *error is "LINE: WHAT".
bool parseStrings(const std::string& source, std::vector<StringResource>* out, std::string* error);

struct DialogResource {
  int32_t id = 0;
  std::string title;
  std::vector<plat::testing::ControlTemplate> controls;  // one window per control id
};

// The package's dialog templates: a DIALOG ID ["TITLE"] line, then one
// CONTROL ID CLASS ["TEXT"] [EXTENDEDSEL] [GROUP] line per control window
// of that dialog; CLASS is BUTTON, CHECKBOX, RADIO, EDIT, LISTBOX, STATIC,
// COMBOBOX or OTHER (a plain window of no control class), EXTENDEDSEL is for
// list boxes only, GROUP starts a group of windows (a radio button's click
// clears the other radio buttons of its group only).  Texts are in double quotes with \" \\ \n \t escapes; blank
// lines are skipped.  Dialog ids are unique, and control ids within a
// dialog.  On failure *error is "LINE: WHAT".
bool parseDialogs(const std::string& source, std::vector<DialogResource>* out, std::string* error);

struct Variable {
  VarDescriptor descriptor;      // label left null: it points into `label` once stored
  std::optional<std::string> label;
};

// NAME<TAB>TYPE<TAB>WIDTH[<TAB>LABEL] lines, TYPE N, S or L (numeric, short
// string, long string), WIDTH 1 to 255; blank lines skipped.  Names are unique
// without regard to case.  Identifiers are the 1-based line order of the
// variables.  On failure *error is "LINE: WHAT".
bool parseVariables(const std::string& source, std::vector<Variable>* out, std::string* error);

// --setting SECTION,ITEM=VALUE or --setting NAME=VALUE.
struct Setting {
  bool named = false;
  std::string name;              // named
  int16_t section = 0, item = 0; // by section and item
  std::string text;              // VALUE as given
  std::optional<int16_t> number; // VALUE as a number, when it is one
};
bool parseSetting(const std::string& arg, Setting* out, std::string* error);

// The whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string* contents);

}  // namespace quorhost
