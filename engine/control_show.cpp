// What a user sees of a control of an open procedure dialog, read through the
// current-value rule: the host program's "show" and the tests print it.
#include <cstdio>
#include <string>

#include "engine/proc_lookup.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"

namespace {

// Turns a control's state into one line of text. describeControl finds the control's vector within
// its dialog, fetches the current value record and prints the fields that suit the control's kind.
// Item texts come from that record, while selected lines are read from the list window itself.
// Texts pass through quoted, which escapes quotes, backslashes and bytes outside printable ASCII,
// so a line break cannot split the output.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  // Unsigned, because a negative char would pass the < 0x20 test and widen to more than two hex
  // digits.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Holds four characters, such as \x09 for a tab, plus the terminating null.
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", unsigned(c));
      out += esc;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// A null or invalid list gives "[]", the same as an empty one.
std::string itemsOf(SLIST list) {
  std::string out = "[";
  bool first = true;
  if (list != 0 && SLIST_VALID(list)) {
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
      SLIST_DATA data = 0;
      const char* text = SLIST_GET(list, e, &data);
      if (!first) out += ',';
      out += quoted(text != nullptr ? text : "");
      first = false;
    }
  }
  return out + "]";
}

// Gives zero-based line numbers: first and third selected yields "[0,2]".
std::string selectedLines(WINDOW list) {
  std::string out = "[";
  if (list != 0) {
    const int32_t n = WIN_LIST_COUNT_ALL(list);
    bool first = true;
    for (int32_t i = 0; i < n; ++i) {
      if (WIN_LIST_IS_SEL(list, i) == 0) continue;
      if (!first) out += ',';
      out += std::to_string(i);
      first = false;
    }
  }
  return out + "]";
}

}  // namespace

// Returns an empty string when any lookup fails; a control that is found yields at least
// "enabled=".
std::string describeControl(WINDOW dialog, int32_t controlId) {
  const int32_t p = _FINDPROCOFWINDOW(dialog);
  if (p < 0) return std::string();
  const ProcImage* img = _PROCEDUREVECTOR[p].image.get();
  if (img == nullptr) return std::string();
  int32_t vi = -1;
  for (const DialogRecord& d : img->dialogs) {
    if (d.window != dialog) continue;
    const VectorSpan s = vectorsOf(*img, d);
    for (size_t i = s.first; i < s.end; ++i) {
      // Vectors with layer 0 or below are passed over even when the id matches.
      if (img->vectors[i].id == controlId && img->vectors[i].layer > 0) {
        vi = int32_t(i);
        break;
      }
    }
  }
  if (vi < 0) return std::string();
  const ValueRecord* r = _CURRENTVALUERECORD(p, vi);
  if (r == nullptr) return std::string();
  std::string out = "enabled=" + std::to_string(int(r->enabled));
  switch (img->vectors[size_t(vi)].kind) {
    case Kind::Push:
    case Kind::Check:
    case Kind::Radio:
      out += " value=" + std::to_string(r->value);
      break;
    case Kind::Edit:
    case Kind::Static:
      out += " text=" + quoted(r->text.s);
      break;
    case Kind::SList:
    case Kind::VList:
      out += " items=" + itemsOf(r->list.get());
      out += " selected=" + selectedLines(GET_CTL_WINDOW(dialog, controlId));
      break;
    case Kind::DropDown:
      out += " value=" + std::to_string(r->value);
      out += " items=" + itemsOf(r->list.get());
      break;
  }
  return out;
}
