// The host program's script: one command a line, read whole before any of
// it runs, so that a bad line stops the run before anything happened.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorhost {

enum class Verb {
  Init,      // init
  Menu,      // menu ID
  Click,     // click ID
  Type,      // type ID "TEXT"
  Focus,     // focus ID
  Select,    // select ID I...
  DblClick,  // dblclick ID I
  Choose,    // choose ID I
  CloseBox,  // closebox
  Activate,  // activate DIALOGID
  Answer,    // answer N
  Show,      // show ID
  Menus,     // menus
  Quit,      // quit
  AddVar,    // addvar NAME TYPE WIDTH ["LABEL"]
  ChangeVar, // changevar INDEX NAME TYPE WIDTH
  DeleteVars,// deletevars FIRST LAST
  NewFile,   // newfile FILE
  Weight,    // weight NAME|-
  Filter,    // filter NAME|-
  MakeDir,   // mkdir "PATH"
  WriteFile, // writefile "PATH"
  Exists,    // exists "PATH"
  FileDialog,  // filedialog choose "NAME" [TYPE] | cancel | click ID | type ID "TEXT" | filetype N | fail CODE
  CheckAnswer, // checkanswer ["TEXT"]
  PendingEdit, // pendingedit ID
};

struct Command {
  int line = 0;                  // 1-based line of the script
  Verb verb = Verb::Init;
  std::string name;              // the command word as written
  int32_t id = 0;                // ID, DIALOGID or N
  std::vector<int32_t> indices;  // I... of select, the I of dblclick and choose
  std::string text;              // TEXT of type and checkanswer, PATH, NAME, escapes resolved
  bool hasText = false;          // checkanswer: a TEXT was given
  std::string sub;               // the act of filedialog
  // variables: NAME (addvar, changevar, weight and filter; empty for -),
  // FILE of newfile, TYPE as the engine's code (1 N, 2 S, 3 L), WIDTH, LABEL;
  // INDEX and FIRST in id, LAST in indices
  std::string varName;
  uint8_t varType = 1;
  uint8_t varWidth = 8;
  bool hasLabel = false;
};

// The longest variable name the engine's descriptors hold.
constexpr size_t kVarNameMax = 8;

struct ScriptError {
  int line = 0;
  std::string what;
};

// One word, or one text in double quotes with its escapes resolved.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one line into blank-separated words and texts in double quotes
// (\" \\ \n \t escapes; a blank must follow the closing quote).  False with
// *what filled when a text is bad.
bool tokenize(const std::string& line, std::vector<Token>* tokens, std::string* what);

// Reads a decimal number in [low, high] from a word: "\"X\" is not a
// number" or "X is out of range" in *what otherwise.
bool number(const Token& t, int64_t low, int64_t high, int64_t* out, std::string* what);

// Parses the whole script.  Blank lines and lines whose first non-blank
// character is '#' are skipped; a text is in double quotes with \" \\ \n \t
// escapes.  Nothing may follow quit.  False with *error filled on the first
// bad line.
bool parseScript(const std::string& source, std::vector<Command>* commands, ScriptError* error);

}  // namespace quorhost
