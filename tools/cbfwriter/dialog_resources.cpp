// The host's dialog templates made from a definition, and their resource text.
#include <set>

#include "cbfwriter/cbfwriter.h"

namespace cbfw {

namespace {

// Other leaves the switch and shares the final return with values outside the enum, so the result
// is never null and can be appended directly.
const char* className(WindowClass cls) {
  switch (cls) {
    case WindowClass::Button: return "BUTTON";
    case WindowClass::CheckBox: return "CHECKBOX";
    case WindowClass::Radio: return "RADIO";
    case WindowClass::Edit: return "EDIT";
    case WindowClass::ListBox: return "LISTBOX";
    case WindowClass::Static: return "STATIC";
    case WindowClass::ComboBox: return "COMBOBOX";
    case WindowClass::Other: break;
  }
  return "OTHER";
}

// Appends to out without clearing it; the text a"b adds "a\"b", outer quotes included.
void quoted(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      // The resource text holds one record per line, so a raw newline in a caption would split its
      // record.
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
}

}  // namespace

WindowClass windowClassOf(Kind kind) {
  switch (kind) {
    case Kind::Push: return WindowClass::Button;
    case Kind::Check: return WindowClass::CheckBox;
    case Kind::Radio: return WindowClass::Radio;
    case Kind::Edit: return WindowClass::Edit;
    case Kind::SList:
    case Kind::VList: return WindowClass::ListBox;
    case Kind::Static: return WindowClass::Static;
    case Kind::DropDown: return WindowClass::ComboBox;
  }
  return WindowClass::Other;
}

std::vector<DialogTemplate> dialogTemplates(const Proc& proc) {
  std::vector<DialogTemplate> out;
  out.reserve(proc.dialogs.size());
  for (const Dialog& d : proc.dialogs) {
    DialogTemplate t;
    t.id = d.id;
    t.title = d.title;
    std::set<int32_t> seen;
    for (const Control& c : d.controls) {
      // The range test runs first, so pseudo control ids never enter seen. For a repeated id
      // insert reports false: layered(70, Kind::Edit, 20) yields one window, taken from the first
      // copy.
      if (c.id >= 9000 || !seen.insert(c.id).second) continue;
      ControlWindow w;
      w.id = c.id;
      w.cls = windowClassOf(c.kind);
      w.text = c.caption;
      w.extendedSelection = w.cls == WindowClass::ListBox;
      // buttons before it at kind data 0: none for the group's first button
      w.groupStart = c.kind == Kind::Radio && c.kindData[0] == 0 && c.kindData[1] == 0;
      t.controls.push_back(std::move(w));
    }
    out.push_back(std::move(t));
  }
  return out;
}

// File::procs is an ordered map, so dialogs come out by ascending procedure number, whatever order
// the procedures were added in.
std::string dialogResources(const File& file) {
  std::string out;
  std::set<int32_t> written;
  for (const auto& [index, proc] : file.procs) {
    for (const DialogTemplate& t : dialogTemplates(proc)) {
      // Skips the CONTROL lines as well, which would otherwise follow another dialog's header.
      if (!written.insert(t.id).second) continue;
      out += "DIALOG " + std::to_string(t.id);
      if (!t.title.empty()) {
        out += ' ';
        quoted(out, t.title);
      }
      out += '\n';
      for (const ControlWindow& w : t.controls) {
        out += "CONTROL " + std::to_string(w.id) + ' ' + className(w.cls);
        if (!w.text.empty()) {
          out += ' ';
          quoted(out, w.text);
        }
        // make_sample.cpp finds and erases the exact line "CONTROL 96 LISTBOX EXTENDEDSEL", so a
        // change in spacing, flag order or spelling here would leave that window in dialogs.txt.
        if (w.extendedSelection) out += " EXTENDEDSEL";
        if (w.groupStart) out += " GROUP";
        out += '\n';
      }
    }
  }
  return out;
}

}  // namespace cbfw
