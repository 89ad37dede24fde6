// The variables window (dialog 13006): a modeless window listing every
// variable of the active file, with the details of the one selected (name,
// label, format, missing values and value labels).  It follows the dialog
// dictionary: regaining the focus after a change fills it again.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/host_texts.h"
#include "engine/library_state.h"
#include "platform/quorde.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "procdialogs/list_drawing.h"
#include "quordlg/control_support.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/procdialogs.h"

namespace {

constexpr int32_t kDialog = 13006;
constexpr int32_t kVariables = 100, kDetails = 170, kGoTo = 190, kPaste = 200;

struct VarsWindowState {
  WINDOW window = 0;
  int32_t addedSeen = 0, deletedSeen = 0;
  // The dictionary's stamp at the last fill: a rebuild sets both counters
  // back to 0, so they alone cannot tell a new file from an unchanged one.
  int32_t stampSeen = 0;
  int16_t noteShowing = 0;
};
VarsWindowState g_vars;
void resetVarsWindow() { g_vars = VarsWindowState{}; }
const bool kResetRegistered = (registerLibraryReset(&resetVarsWindow), true);

// The engine link's busy bracket around a piece of the window's work.
class Busy {
 public:
  Busy() { QUORIPC_65(); }
  ~Busy() { QUORIPC_66(); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

using pdlg::Suspended;

const char* const kFormatNames[40] = {
    " ",    "A",     "AHEX", "COMMA",    "DOLLAR", "F",     "IB",    "PIBHEX", "P",     "PIB",
    "PK",   "RB",    "RBHEX", " ",       " ",      "Z",     "N",     "E",      " ",     " ",
    "DATE", "TIME",  "DATETIME", "ADATE", "JDATE", "DTIME", "WKDAY", "MONTH",  "MOYR",  "QYR",
    "WKYR", "PCT",   "DOT",  "CCA",      "CCB",    "CCC",   "CCD",   "CCE",    "EDATE", "SDATE"};

// A format type code past the table shows a blank, like the unnamed codes.
const char* formatName(int code) { return code >= 0 && code < 40 ? kFormatNames[code] : " "; }

std::string resource(int32_t number) { return hostText(number, 51).value_or(std::string()); }

// Adds lines at the end of a list; the first refusal of this filling shows
// note 5078, later ones nothing.
class LineAdder {
 public:
  explicit LineAdder(WINDOW list) : list_(list) {}
  void add(const std::string& line) {
    if (WIN_LIST_ADD(list_, -1, line.c_str()) || refused_) return;
    refused_ = true;
    _IVARSWINNOTE(5078, 0);
  }

 private:
  WINDOW list_;
  bool refused_ = false;
};

// The name in a line of list 100: the text up to its first blank.
std::string selectedName(WINDOW list) {
  char buf[11] = {};
  if (list == 0 || WIN_LIST_GET_FIRST_SEL(list, buf, int32_t(sizeof buf)) == nullptr) return std::string();
  std::string name(buf);
  if (const char* blank = QUORMGR_120(buf, ' ')) name.resize(size_t(blank - buf));
  return name;
}

// A value as the variable's format prints it; false when the data editor
// cannot format it.
bool formatValue(const VarDescriptor& d, const double* value, std::string* out) {
  char buf[256] = {};
  if (QUORDE_24(d.width, d.fmtType, d.fmtWidth, d.fmtDecimals, 1, value, buf) != 0) return false;
  out->assign(buf, strnlen(buf, sizeof buf));
  return true;
}

std::string missingValuesText(const VarDescriptor& d) {
  std::string text, v;
  const int n = d.missingCount;
  if (d.type == 2) {
    for (int i = 0; i < n && i < 3; ++i) {
      if (!formatValue(d, &d.missing[i], &v)) continue;
      if (i != 0) text += ", ";
      text += "'" + v + "'";
    }
  } else if (n > 0) {
    for (int i = 0; i < n && i < 3; ++i) {
      if (!formatValue(d, &d.missing[i], &v)) continue;
      if (i != 0) text += ", ";
      text += v;
    }
  } else if (n == -2 || n == -3) {
    // a range, with a third value for -3; other counts store no values
    if (formatValue(d, &d.missing[0], &v)) {
      std::string high;
      formatValue(d, &d.missing[1], &high);
      text = v + " - " + high;
      if (n == -3) {
        std::string third;
        formatValue(d, &d.missing[2], &third);
        text += ", " + third;
      }
    }
  }
  return text;
}

void valueLabelLines(const VarDescriptor& d, LineAdder& lines) {
  int32_t access = QUORDE_19();
  if (access == 0) return;
  ValueLabelBlock* block = nullptr;
  if (QUORDE_25(&access, d.valueLabelRef, d.valueLabelCount - 1, &block) == 0 && block != nullptr) {
    for (int16_t i = 0; i < block->count; ++i) {
      const ValueLabelEntry& e = block->entries[i];
      std::string value;
      formatValue(d, &e.value, &value);
      lines.add(value + "  " + (e.label != nullptr ? e.label : ""));
    }
  }
  if (block != nullptr) QUORDE_29(block);
  QUORDE_20(access);
}

void detailLines(const VarDescriptor& d, LineAdder& lines) {
  lines.add(d.name);
  lines.add(resource(1125) + (d.label != nullptr ? d.label : ""));
  char format[64];
  if (d.fmtDecimals != 0)
    std::snprintf(format, sizeof format, "%s%d.%d", formatName(d.fmtType), int(d.fmtWidth), int(d.fmtDecimals));
  else
    std::snprintf(format, sizeof format, "%s%d", formatName(d.fmtType), int(d.fmtWidth));
  lines.add(resource(1126) + format);
  if (d.missingCount != 0) {
    char* missing = _PSZMISSINGVALUES(&d);
    lines.add(resource(1127) + (missing != nullptr ? missing : ""));
    _DLGFREE(missing);
  } else {
    lines.add(resource(1128));
  }
  lines.add(" ");
  lines.add(resource(1129));
  valueLabelLines(d, lines);
}

}  // namespace

extern "C" {

int16_t _IVARSWINNOTE(int16_t number, int16_t flag) {
  g_vars.noteShowing = 1;
  const int16_t r = QUORMGR_38(number, flag, 0);
  g_vars.noteShowing = 0;
  return r;
}

char* _PSZMISSINGVALUES(const VarDescriptor* descriptor) {
  if (descriptor == nullptr) return nullptr;
  const std::string text = missingValuesText(*descriptor);
  char* block = static_cast<char*>(_DLGMALLOC(uint16_t(std::min<size_t>(text.size() + 1, 0xFFFF)), "VARWIN"));
  if (block == nullptr) {
    QUORMGR_31();
    return nullptr;
  }
  const size_t n = std::min<size_t>(text.size(), 0xFFFE);
  std::memcpy(block, text.data(), n);
  block[n] = '\0';
  return block;
}

void _VSHOWVARINFO() {
  const WINDOW win = g_vars.window;
  if (win == 0) return;
  const WINDOW vars = GET_CTL_WINDOW(win, kVariables);
  const int32_t n = vars != 0 ? WIN_LIST_COUNT_SEL(vars) : 0;
  if (const WINDOW paste = GET_CTL_WINDOW(win, kPaste)) ENABLE_WINDOW(paste, n != 0 ? 1 : 0);
  if (const WINDOW go = GET_CTL_WINDOW(win, kGoTo)) ENABLE_WINDOW(go, n == 1 ? 1 : 0);
  const WINDOW details = GET_CTL_WINDOW(win, kDetails);
  if (details == 0) return;
  Suspended suspended(details);
  WIN_LIST_CLEAR(details);
  if (n != 1) return;
  const std::string name = selectedName(vars);
  const int32_t index = name.empty() ? 0 : QUORIPC_19(1, name.c_str());
  const VarDescriptor* d = index != 0 ? QUORIPC_53(1, index) : nullptr;
  if (d == nullptr) return;
  LineAdder lines(details);
  detailLines(*d, lines);
}

void _VINITVARSWIN() {
  const WINDOW win = g_vars.window;
  if (win == 0) return;
  const WINDOW vars = GET_CTL_WINDOW(win, kVariables);
  const SLIST list = _FILTERDLGDICT(7, 1);
  if (vars != 0) {
    Suspended suspended(vars);
    WIN_LIST_CLEAR(vars);
    LineAdder lines(vars);
    for (SLIST_ELT e = list != 0 ? SLIST_FIRST(list) : 0; e != 0; e = SLIST_NEXT(list, e)) {
      SLIST_DATA data = 0;
      const char* text = SLIST_GET(list, e, &data);
      std::string line = text != nullptr ? text : "";
      if (line.size() < 10) line.append(10 - line.size(), ' ');
      const auto* header = reinterpret_cast<const VlElementHeader*>(data);
      const int16_t type = header != nullptr && header->index >= 0 && header->index < _DLGDICT.entriesUsed
                               ? _DLGDICT.entries[size_t(header->index)].type
                               : 0;
      const char mark = type == kTypeShortString ? _CSSTRIDCHAR : type == kTypeLongString ? _CLSTRIDCHAR : '\0';
      if (mark != '\0') {
        const int16_t at = QUORMGR_129(line.c_str(), 10);
        if (at >= 0 && size_t(at) < line.size()) line[size_t(at)] = mark;
      }
      lines.add(line);
    }
    WIN_LIST_SET_SEL(vars, 0, 1);
  }
  if (list != 0) _DELETESLIST(list, 1);
  _VSHOWVARINFO();
  g_vars.addedSeen = _DLGDICT.added;
  g_vars.deletedSeen = _DLGDICT.deleted;
  g_vars.stampSeen = _DLGDICT.stamp;
}

void _VGOTOVARIABLE(int32_t listId) {
  if (g_vars.window == 0) return;
  const std::string name = selectedName(GET_CTL_WINDOW(g_vars.window, listId));
  if (name.empty()) return;  // nothing selected: nowhere to go
  const HWND frame = QUORMGR_32(9);
  if (frame == 0) return;
  const HWND editor = QUORMGR_32(4);
  if (editor == 0) return;
  QUORMGR_52(editor, 43, int16_t(name.size()), name.c_str(), frame);
}

long _CBVARSWIN(WINDOW win, EVENT* ev) {
  if (ev == nullptr) return 1;
  switch (ev->type) {
    case E_CREATE: {
      g_vars.window = win;
      Busy busy;
      _VINITVARSWIN();
      return 1;
    }
    case E_DESTROY:
      // a window closed by _CLOSEVARSWIN may be gone from the state already
      if (g_vars.window == win) g_vars.window = 0;
      return 0;
    case E_FOCUS:
      if (ev->focus.gained && g_vars.noteShowing == 0 && win == g_vars.window &&
          (_DLGDICT.added != g_vars.addedSeen || _DLGDICT.deleted != g_vars.deletedSeen ||
           _DLGDICT.stamp != g_vars.stampSeen)) {
        Busy busy;
        _VINITVARSWIN();
      }
      return 1;
    case E_CLOSE: CLOSE_WINDOW(win); return 1;
    case E_CONTROL:
      switch (ev->ctl.id) {
        case kGoTo: {
          Busy busy;
          _VGOTOVARIABLE(kVariables);
          break;
        }
        case 2: CLOSE_WINDOW(win); break;
        case kVariables:
          if (ev->ctl.list.dblClick) {
            _IVARSWINNOTE(6607, 0);
          } else {
            Busy busy;
            _VSHOWVARINFO();
          }
          break;
        case kPaste: _IVARSWINNOTE(6607, 0); break;
        case 900:
        case 5400: {
          Busy busy;
          QUORMGR_25(1, kDialog);
          break;
        }
        default: break;
      }
      return 1;
    default: return 1;
  }
}

void _CLOSEVARSWIN() {
  const WINDOW win = g_vars.window;
  if (win == 0) return;
  QUORMGR_43(win, 2);
  QUORMGR_72(win);
  // The close is only posted: forgotten now, so a command 10101 before it
  // arrives opens a new window rather than bringing this one forward.
  g_vars.window = 0;
}

WINDOW _GETVARSWINDOW() { return g_vars.window; }

}  // extern "C"
