/*
 * Turns text input into the records the tool works with: numbered strings, dialogs with their
 * controls, variable descriptors and single settings given as KEY=VALUE arguments. The three
 * parsers that take a whole source clear their output, then hand a lambda to forEachLine, which
 * feeds it one line at a time and stops at the first line it rejects. Their errors start with the
 * line number, as in "12: expected ...". After a failure the output still holds the records built
 * before the bad line, so the returned bool must be checked before the output is used.
 */
#include "tools/quorhost/inputs.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <unordered_set>

#include "tools/quorhost/script.h"

namespace quorhost {

namespace {

// Calls fn(lineNumber, line) for every line that is not blank; a final '\r'
// of a line is dropped.  Stops at the first false.
template <class F>
bool forEachLine(const std::string& source, F fn) {
  // Blank lines are skipped but still counted, so the number in an error matches what an editor
  // shows. A newline at the very end of the source yields no extra line.
  int lineNo = 0;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!fn(lineNo, line)) return false;
  }
  return true;
}

// Succeeds only if the whole of s is a number that fits T; blanks or trailing characters make it
// fail. *out may be written even then: "12x" stores 12 and returns false.
template <class T>
bool wholeNumber(const std::string& s, T* out) {
  const char* first = s.data();
  const char* last = first + s.size();
  // from_chars accepts a minus sign but no plus sign, so a leading '+' is stepped over here.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, *out);
  return first != last && ec == std::errc() && end == last;
}

std::string at(int line, const std::string& what) { return std::to_string(line) + ": " + what; }

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

}  // namespace

// Only the first tab of a line separates number from text; later tabs belong to the text.
// Duplicate numbers are not rejected here.
bool parseStrings(const std::string& source, std::vector<StringResource>* out, std::string* error) {
  out->clear();
  return forEachLine(source, [&](int line, const std::string& text) {
    size_t tab = text.find('\t');
    if (tab == std::string::npos) {
      *error = at(line, "expected NUMBER<TAB>TEXT");
      return false;
    }
    StringResource r;
    if (!wholeNumber(text.substr(0, tab), &r.number)) {
      *error = at(line, "\"" + text.substr(0, tab) + "\" is not a resource number");
      return false;
    }
    for (size_t i = tab + 1; i < text.size(); ++i) {
      if (text[i] != '\\') {
        r.text += text[i];
        continue;
      }
      // '\0' marks a backslash with nothing after it, which the default case reports differently
      // from an unknown escape. Otherwise ++i consumes the escaped character, so the second
      // backslash of a pair does not start a new escape.
      char e = i + 1 < text.size() ? text[++i] : '\0';
      switch (e) {
        case 't': r.text += '\t'; break;
        case 'n': r.text += '\n'; break;
        case '\\': r.text += '\\'; break;
        default:
          *error = at(line, e ? std::string("unknown escape \\") + e : "a lone \\ ends the text");
          return false;
      }
    }
    out->push_back(std::move(r));
    return true;
  });
}

// A DIALOG line appends a record and each CONTROL line after it is added to the last record, so
// the order of lines decides which dialog owns a control.
bool parseDialogs(const std::string& source, std::vector<DialogResource>* out, std::string* error) {
  struct ClassName { const char* name; CtlClass cls; };
  static const ClassName kClasses[] = {
      {"BUTTON", CtlClass::Button}, {"CHECKBOX", CtlClass::CheckBox}, {"RADIO", CtlClass::Radio},
      {"EDIT", CtlClass::Edit},     {"LISTBOX", CtlClass::ListBox},   {"STATIC", CtlClass::Static},
      {"COMBOBOX", CtlClass::ComboBox}, {"OTHER", CtlClass::Other},
  };
  constexpr int64_t kIdMin = std::numeric_limits<int32_t>::min(), kIdMax = std::numeric_limits<int32_t>::max();
  // A dialog item's id is what the toolkit's control events carry: 16 bits.
  constexpr int64_t kItemMin = std::numeric_limits<int16_t>::min(), kItemMax = std::numeric_limits<int16_t>::max();
  out->clear();
  // Dialog ids must be unique in the whole source, control ids only within their dialog, which is
  // why controlIds is emptied at each DIALOG line.
  std::unordered_set<int32_t> dialogIds, controlIds;
  return forEachLine(source, [&](int line, const std::string& text) {
    std::vector<Token> tokens;
    std::string what;
    if (!tokenize(text, &tokens, &what)) {
      *error = at(line, what);
      return false;
    }
    if (tokens.empty()) return true;  // nothing but carriage returns
    const bool isDialog = !tokens[0].quoted && tokens[0].text == "DIALOG";
    if (!isDialog && (tokens[0].quoted || tokens[0].text != "CONTROL")) {
      *error = at(line, "\"" + tokens[0].text + "\" is not DIALOG or CONTROL");
      return false;
    }
    const std::string word = tokens[0].text;
    // Returns false so that a check can report its message and leave the lambda in one statement.
    auto fail = [&](const std::string& w) {
      *error = at(line, word + ": " + w);
      return false;
    };
    size_t next = 1;
    int64_t id = 0;
    if (next >= tokens.size()) return fail("missing ID");
    // The allowed range depends on the kind of line: 40000 is accepted as a dialog id but refused
    // as a control id.
    if (!number(tokens[next++], isDialog ? kIdMin : kItemMin, isDialog ? kIdMax : kItemMax, &id, &what))
      return fail(what);
    if (isDialog) {
      if (!dialogIds.insert(int32_t(id)).second) return fail("dialog " + std::to_string(id) + " is given twice");
      controlIds.clear();
      DialogResource d;
      d.id = int32_t(id);
      if (next < tokens.size()) {
        if (!tokens[next].quoted) return fail("the title must be in double quotes");
        d.title = tokens[next++].text;
      }
      if (next < tokens.size()) return fail("unexpected \"" + tokens[next].text + "\"");
      out->push_back(std::move(d));
      return true;
    }
    if (out->empty()) return fail("no DIALOG line comes before it");
    // This reference stays valid because nothing is appended to *out while a CONTROL line is
    // handled.
    DialogResource& d = out->back();
    if (!controlIds.insert(int32_t(id)).second)
      return fail("control " + std::to_string(id) + " is given twice in dialog " + std::to_string(d.id));
    plat::testing::ControlTemplate c{int32_t(id), CtlClass::Other, "", 0, "", {}};
    if (next >= tokens.size()) return fail("missing CLASS");
    const ClassName* cls = nullptr;
    for (const ClassName& k : kClasses)
      if (!tokens[next].quoted && tokens[next].text == k.name) cls = &k;
    if (cls == nullptr)
      return fail("class \"" + tokens[next].text +
                  "\" is not BUTTON, CHECKBOX, RADIO, EDIT, LISTBOX, STATIC, COMBOBOX or OTHER");
    c.cls = cls->cls;
    ++next;
    // The optional parts have a fixed order: quoted text, EXTENDEDSEL, GROUP. Each test takes its
    // token only if it is next, so "GROUP EXTENDEDSEL" ends in the unexpected-token error. Quoting
    // matters too: "GROUP" in quotes is the control's text, not the style.
    if (next < tokens.size() && tokens[next].quoted) c.text = tokens[next++].text;
    if (next < tokens.size() && !tokens[next].quoted && tokens[next].text == "EXTENDEDSEL") {
      if (c.cls != CtlClass::ListBox) return fail("EXTENDEDSEL is a style of list boxes");
      c.style = LBS_EXTENDEDSEL;
      ++next;
    }
    if (next < tokens.size() && !tokens[next].quoted && tokens[next].text == "GROUP") {
      // Or-ed in so that an EXTENDEDSEL set just before is kept.
      c.style |= WS_GROUP;
      ++next;
    }
    if (next < tokens.size()) return fail("unexpected \"" + tokens[next].text + "\"");
    d.controls.push_back(std::move(c));
    return true;
  });
}

bool parseVariables(const std::string& source, std::vector<Variable>* out, std::string* error) {
  out->clear();
  // One more than the count of newlines is an upper bound for the number of variables, so neither
  // the vector nor the set has to grow during the parse.
  const size_t lines = size_t(std::count(source.begin(), source.end(), '\n')) + 1;
  out->reserve(lines);
  std::unordered_set<std::string> names;
  names.reserve(lines);
  return forEachLine(source, [&](int line, const std::string& text) {
    std::vector<std::string> fields;
    size_t pos = 0;
    // Splits at no more than three tabs, so a label keeps its own: AGE, N, 3 and "Age<TAB>in
    // years" give four fields. A line with one tab ends up with two fields and is refused below.
    while (fields.size() < 3) {
      size_t tab = text.find('\t', pos);
      if (tab == std::string::npos) break;
      fields.push_back(text.substr(pos, tab - pos));
      pos = tab + 1;
    }
    fields.push_back(text.substr(pos));  // WIDTH, or the LABEL (tabs and all)
    if (fields.size() < 3) {
      *error = at(line, "expected NAME<TAB>TYPE<TAB>WIDTH[<TAB>LABEL]");
      return false;
    }
    Variable v;
    VarDescriptor& d = v.descriptor;
    const std::string& name = fields[0];
    // the descriptor's name field holds 8 characters: a longer name would
    // reach command text cut
    constexpr size_t kNameMax = 8;
    if (name.empty() || name.size() > kNameMax || name.find(' ') != std::string::npos) {
      *error = at(line, "a variable name has 1 to " + std::to_string(kNameMax) + " characters and no blanks");
      return false;
    }
    // Names are compared in upper case, so "age" and "AGE" clash, while the descriptor keeps the
    // spelling given.
    if (!names.insert(upper(name)).second) {
      *error = at(line, "variable " + name + " is given twice");
      return false;
    }
    // The length check above bounds this copy to 8 bytes; no terminator is written.
    std::memcpy(d.name, name.data(), name.size());
    if (fields[1] == "N") d.type = 1;
    else if (fields[1] == "S") d.type = 2;
    else if (fields[1] == "L") d.type = 3;
    else {
      *error = at(line, "type \"" + fields[1] + "\" is not N, S or L");
      return false;
    }
    // Read as an int and range-checked before the cast to uint8_t, which would otherwise turn 300
    // into 44.
    int width = 0;
    if (!wholeNumber(fields[2], &width) || width < 1 || width > 255) {
      *error = at(line, "width \"" + fields[2] + "\" is not a number from 1 to 255");
      return false;
    }
    d.width = uint8_t(width);
    // Identifiers count from 1 in order of acceptance; blank lines use none up.
    d.identifier = int32_t(out->size() + 1);
    // Print formats: numbers as F with two decimals (none for narrow ones),
    // strings as A of their width.
    d.fmtType = d.type == 1 ? 5 : 1;
    d.fmtWidth = d.width;
    // A numeric width of 3 gives no decimals and a width of 4 gives two. Types S and L both take
    // the A format with none.
    d.fmtDecimals = d.type == 1 && width > 3 ? 2 : 0;
    if (fields.size() == 4 && !fields[3].empty()) v.label = fields[3];
    out->push_back(std::move(v));
    return true;
  });
}

// Splits at the first '=', so the value may itself contain one: "3,12=a=b" gives section 3, item
// 12 and the text "a=b". A comma in the key selects the SECTION,ITEM form; without one the key is
// a name.
bool parseSetting(const std::string& arg, Setting* out, std::string* error) {
  *out = Setting{};
  size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) {
    *error = "--setting " + arg + ": expected SECTION,ITEM=VALUE or NAME=VALUE";
    return false;
  }
  std::string key = arg.substr(0, eq);
  out->text = arg.substr(eq + 1);
  int16_t n = 0;
  // number is assigned only when the value fits 16 bits. A SECTION,ITEM setting with other text,
  // such as "abc" or 70000, is still accepted and carries it in text alone; a named one is refused
  // below.
  if (wholeNumber(out->text, &n)) out->number = n;
  size_t comma = key.find(',');
  if (comma == std::string::npos) {
    out->named = true;
    out->name = key;
    if (!out->number) {
      *error = "--setting " + arg + ": a named setting takes a whole number from -32768 to 32767";
      return false;
    }
    return true;
  }
  if (!wholeNumber(key.substr(0, comma), &out->section) || !wholeNumber(key.substr(comma + 1), &out->item)) {
    *error = "--setting " + arg + ": SECTION and ITEM are whole numbers from -32768 to 32767";
    return false;
  }
  return true;
}

// Reads in binary mode, so line ends arrive unchanged. *contents is assigned only on success, and
// an empty file counts as success with an empty string.
bool readFile(const std::string& path, std::string* contents) {
  std::error_code ec;
  // Checked first because some platforms let a directory be opened as a stream. The error_code
  // overload keeps a bad path from throwing; a missing file then fails at the open.
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  *contents = s.str();
  return true;
}

}  // namespace quorhost
