/*
 * Turns the text of a script into a list of checked commands, without running any of them. Each
 * line that is neither blank nor a comment is split into tokens; its first word picks a row of a
 * table, and that row's argument shape decides how the other tokens are read into the Command.
 * Numbers are range-checked here, so the later narrowing casts lose nothing. The first error ends
 * the parse with its line number; whatever depends on open dialogs or existing variables is left
 * to the run.
 */
#include "tools/quorhost/script.h"

#include <charconv>
#include <limits>

namespace quorhost {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

// Appends to *tokens and sets *what only on failure. A quoted token may be empty and still counts
// as a token. A quote inside a bare word is an ordinary character: ab"c is one token of four
// characters.
bool tokenize(const std::string& line, std::vector<Token>* tokens, std::string* what) {
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && isBlank(line[i])) ++i;
    if (i >= n) return true;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          t.text += c;
          continue;
        }
        // A backslash as the last character leaves the text open, so it is reported as
        // unterminated.
        if (i >= n) break;
        char e = line[i++];
        switch (e) {
          case '"': t.text += '"'; break;
          case '\\': t.text += '\\'; break;
          case 'n': t.text += '\n'; break;
          case 't': t.text += '\t'; break;
          default: *what = std::string("unknown escape \\") + e; return false;
        }
      }
      if (!closed) {
        *what = "unterminated text";
        return false;
      }
      // Without this check "a"b would silently become two tokens.
      if (i < n && !isBlank(line[i])) {
        *what = "a blank must follow the closing quote";
        return false;
      }
    } else {
      while (i < n && !isBlank(line[i])) t.text += line[i++];
    }
    tokens->push_back(std::move(t));
  }
}

// Accepts a bare decimal integer within low..high, both included. A quoted "5" is text, not a
// number, and *out is left alone on failure.
bool number(const Token& t, int64_t low, int64_t high, int64_t* out, std::string* what) {
  int64_t v = 0;
  const char* first = t.text.data();
  const char* last = first + t.text.size();
  // std::from_chars takes a minus sign but no plus sign, so the plus is skipped by hand; a lone +
  // then leaves nothing to read and is refused.
  if (!t.quoted && first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, v);
  // On overflow from_chars still moves end past the digits, so 99999999999999999999 passes this
  // test and is reported below as out of range, while 12x stops at the x and is no number.
  if (t.quoted || first == last || ec == std::errc::invalid_argument || end != last) {
    *what = "\"" + t.text + "\" is not a number";
    return false;
  }
  // After an overflow v is still 0, which may lie within low..high, so ec has to be tested as
  // well.
  if (ec == std::errc::result_out_of_range || v < low || v > high) {
    *what = t.text + " is out of range";
    return false;
  }
  *out = v;
  return true;
}

namespace {

// Argument shapes of the commands.
enum class Args { None, Id, IdText, IdIndices, IdIndex, Answer, Text, FileDialog, AddVar, ChangeVar, Range, File, NameOrNone, OptionalText };

struct Shape {
  const char* name;
  Verb verb;
  Args args;
};

// A new command needs a row here and a case in the runner's switch; a new argument shape also
// needs a case in parseLine.
constexpr Shape kShapes[] = {
    {"init", Verb::Init, Args::None},         {"menu", Verb::Menu, Args::Id},
    {"click", Verb::Click, Args::Id},         {"type", Verb::Type, Args::IdText},
    {"focus", Verb::Focus, Args::Id},         {"select", Verb::Select, Args::IdIndices},
    {"dblclick", Verb::DblClick, Args::IdIndex}, {"choose", Verb::Choose, Args::IdIndex},
    {"closebox", Verb::CloseBox, Args::None}, {"activate", Verb::Activate, Args::Id},
    {"answer", Verb::Answer, Args::Answer},   {"show", Verb::Show, Args::Id},
    {"menus", Verb::Menus, Args::None},       {"quit", Verb::Quit, Args::None},
    {"addvar", Verb::AddVar, Args::AddVar},   {"changevar", Verb::ChangeVar, Args::ChangeVar},
    {"deletevars", Verb::DeleteVars, Args::Range}, {"newfile", Verb::NewFile, Args::File},
    {"weight", Verb::Weight, Args::NameOrNone}, {"filter", Verb::Filter, Args::NameOrNone},
    {"mkdir", Verb::MakeDir, Args::Text},     {"writefile", Verb::WriteFile, Args::Text},
    {"exists", Verb::Exists, Args::Text},     {"filedialog", Verb::FileDialog, Args::FileDialog},
    {"checkanswer", Verb::CheckAnswer, Args::OptionalText},
    {"pendingedit", Verb::PendingEdit, Args::Id},
};

// Kept as int64_t so that a value is compared with its limits before it is narrowed.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt16Min = std::numeric_limits<int16_t>::min();
constexpr int64_t kInt16Max = std::numeric_limits<int16_t>::max();

// Needs at least one token, which parseScript ensures by skipping blank lines. The lambdas below
// share next, the index of the first token not yet used, and return false with *what set, so a
// caller can simply pass the failure on.
bool parseLine(const std::vector<Token>& tokens, Command* c, std::string* what) {
  const Token& word = tokens[0];
  const Shape* shape = nullptr;
  if (!word.quoted)
    for (const Shape& s : kShapes)
      if (word.text == s.name) shape = &s;
  if (!shape) {
    *what = "unknown command \"" + word.text + "\"";
    return false;
  }
  c->verb = shape->verb;
  c->name = shape->name;
  size_t next = 1;
  auto missing = [&](const char* arg) {
    *what = c->name + ": missing " + arg;
    return false;
  };
  auto takeNumber = [&](const char* arg, int64_t low, int64_t high, int64_t* v) {
    if (next >= tokens.size()) return missing(arg);
    // The message from number() does not know the command, so its name is put in front.
    if (!number(tokens[next], low, high, v, what)) {
      *what = c->name + ": " + *what;
      return false;
    }
    ++next;
    return true;
  };
  auto takeName = [&]() {
    if (next >= tokens.size()) return missing("NAME");
    const Token& t = tokens[next++];
    if (t.quoted || t.text.empty() || t.text.size() > kVarNameMax) {
      *what = c->name + ": a variable name has 1 to " + std::to_string(kVarNameMax) + " characters: \"" + t.text + "\"";
      return false;
    }
    c->varName = t.text;
    return true;
  };
  auto takeTypeAndWidth = [&]() {
    if (next >= tokens.size()) return missing("TYPE");
    const Token& t = tokens[next++];
    if (!t.quoted && t.text == "N") c->varType = 1;
    else if (!t.quoted && t.text == "S") c->varType = 2;
    else if (!t.quoted && t.text == "L") c->varType = 3;
    else {
      *what = c->name + ": type \"" + t.text + "\" is not N, S or L";
      return false;
    }
    int64_t width = 0;
    if (!takeNumber("WIDTH", 1, 255, &width)) return false;
    // The range 1 to 255 just checked makes this cast exact.
    c->varWidth = uint8_t(width);
    return true;
  };
  int64_t v = 0;
  auto takeText = [&](const char* arg) {
    if (next >= tokens.size()) return missing(arg);
    if (!tokens[next].quoted) {
      *what = c->name + ": the text must be in double quotes";
      return false;
    }
    c->text = tokens[next++].text;
    return true;
  };
  switch (shape->args) {
    case Args::AddVar:
      if (!takeName() || !takeTypeAndWidth()) return false;
      // Only a quoted token is taken as the label; a bare one stays behind and is refused as
      // unexpected. hasLabel keeps an empty label "" apart from no label.
      if (next < tokens.size() && tokens[next].quoted) {
        c->text = tokens[next++].text;
        c->hasLabel = true;
      }
      break;
    case Args::ChangeVar:
      if (!takeNumber("INDEX", 1, kInt32Max, &v)) return false;
      c->id = int32_t(v);
      if (!takeName() || !takeTypeAndWidth()) return false;
      break;
    case Args::Range:
      if (!takeNumber("FIRST", 1, kInt32Max, &v)) return false;
      c->id = int32_t(v);
      if (!takeNumber("LAST", 1, kInt32Max, &v)) return false;
      // FIRST travels in id and LAST in indices[0]: deletevars 3 5 gives id 3 and indices {5}.
      c->indices.push_back(int32_t(v));
      if (c->indices[0] < c->id) {
        *what = c->name + ": LAST is before FIRST";
        return false;
      }
      break;
    case Args::File:
      if (next >= tokens.size()) return missing("FILE");
      c->text = tokens[next++].text;
      break;
    case Args::NameOrNone:
      // A dash leaves varName empty, which the runner reads as index 0, no weight or filter
      // variable.
      if (next < tokens.size() && !tokens[next].quoted && tokens[next].text == "-") {
        ++next;
        break;
      }
      if (!takeName()) return false;
      break;
    case Args::None:
      break;
    case Args::Text:
      if (!takeText("\"PATH\"")) return false;
      break;
    case Args::OptionalText:
      if (next < tokens.size()) {
        if (!takeText("\"TEXT\"")) return false;
        // Lets the runner tell checkanswer "" from checkanswer alone, which hands the library a
        // null text.
        c->hasText = true;
      }
      break;
    case Args::FileDialog: {
      if (next >= tokens.size() || tokens[next].quoted) return missing("act (choose, cancel, click, type, filetype or fail)");
      c->sub = tokens[next++].text;
      if (c->sub == "choose") {
        if (!takeText("\"NAME\"")) return false;
        // TYPE starts at 1 because the runner takes an id of 0 to mean that no file type was
        // given.
        if (next < tokens.size()) {
          if (!takeNumber("TYPE", 1, kInt16Max, &v)) return false;
          c->id = int32_t(v);
        }
      } else if (c->sub == "click") {
        if (!takeNumber("ID", kInt32Min, kInt32Max, &v)) return false;
        c->id = int32_t(v);
      } else if (c->sub == "type") {
        if (!takeNumber("ID", kInt32Min, kInt32Max, &v)) return false;
        c->id = int32_t(v);
        if (!takeText("\"TEXT\"")) return false;
      } else if (c->sub == "filetype") {
        if (!takeNumber("N", 1, kInt16Max, &v)) return false;
        c->id = int32_t(v);
      } else if (c->sub == "fail") {
        if (!takeNumber("CODE", 1, 0xFFFF, &v)) return false;
        c->id = int32_t(v);
      } else if (c->sub != "cancel") {
        *what = c->name + ": unknown act \"" + c->sub + "\"";
        return false;
      }
      break;
    }
    case Args::Id:
      if (!takeNumber(c->verb == Verb::Activate ? "DIALOGID" : "ID", kInt32Min, kInt32Max, &v)) return false;
      c->id = int32_t(v);
      break;
    case Args::Answer:
      // Limited to 16 bits because the runner queues the answer as an int16_t.
      if (!takeNumber("N", kInt16Min, kInt16Max, &v)) return false;
      c->id = int32_t(v);
      break;
    case Args::IdText:
      if (!takeNumber("ID", kInt32Min, kInt32Max, &v)) return false;
      c->id = int32_t(v);
      if (next >= tokens.size()) return missing("\"TEXT\"");
      if (!tokens[next].quoted) {
        *what = c->name + ": the text must be in double quotes";
        return false;
      }
      c->text = tokens[next++].text;
      break;
    case Args::IdIndex:
    case Args::IdIndices:
      if (!takeNumber("ID", kInt32Min, kInt32Max, &v)) return false;
      c->id = int32_t(v);
      // The body runs at least once, so the runner may read indices[0] unchecked. select 12 0 3
      // gives id 12 and indices {0, 3}; dblclick 12 0 3 stops after the 0, and the 3 is refused
      // below. Whether the list has such a line is checked only at run time.
      do {
        if (!takeNumber("item index", 0, kInt32Max, &v)) return false;
        c->indices.push_back(int32_t(v));
      } while (shape->args == Args::IdIndices && next < tokens.size());
      break;
  }
  // Catches surplus arguments for every shape, so the cases above need not look for them.
  if (next < tokens.size()) {
    *what = c->name + ": unexpected \"" + tokens[next].text + "\"";
    return false;
  }
  return true;
}

}  // namespace

// Clears *commands first. On failure it still holds the commands before the bad line, so the
// result must be checked before they are used.
bool parseScript(const std::string& source, std::vector<Command>* commands, ScriptError* error) {
  commands->clear();
  int lineNo = 0;
  bool quitSeen = false;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(pos, end - pos);
    // For a last line without a newline this goes one past the size, which ends the loop.
    pos = end + 1;
    // Skipped lines are counted too, so errors name the line as an editor shows it.
    ++lineNo;

    size_t first = 0;
    while (first < line.size() && isBlank(line[first])) ++first;
    // A # starts a comment only as the first non-blank character; after a command it is an
    // ordinary token.
    if (first == line.size() || line[first] == '#') continue;

    std::vector<Token> tokens;
    Command c;
    c.line = lineNo;
    std::string what;
    if (!tokenize(line, &tokens, &what) || !parseLine(tokens, &c, &what)) {
      *error = {lineNo, what};
      return false;
    }
    // Blank lines and comments may still follow quit, as they never get here. A malformed line
    // after quit reports its own error first.
    if (quitSeen) {
      *error = {lineNo, "nothing may follow quit"};
      return false;
    }
    quitSeen = c.verb == Verb::Quit;
    commands->push_back(std::move(c));
  }
  return true;
}

}  // namespace quorhost
