// The hooks of the common file dialogs: the package's own face of each kind
// (paste and reset buttons, the OK text, extra check boxes, radio buttons and
// edits whose states travel in the request, controls enabled per file type,
// Help) and the check of a chosen file against its expected format.
//
// Each hook keeps the working block it got at initialisation in a static of
// its own: the library is single-threaded and one dialog of a hook is open
// at a time.  Geometry is kept simple: extra controls go in rows (the height
// of the file-type list) below the file-type list and its label, and the
// dialog grows by the rows it adds.
#include <cstring>
#include <string>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/engine.h"
#include "quordlg/file_dialogs.h"

namespace {

// Each value is an index into g_blocks, so kHookCount has to stay last: it gives that array its
// size. kGeneric serves several kinds of the wrapper's table, while kOpenData or kStartup serves
// one.
enum Hook { kGeneric, kOpenData, kSaveData, kReadAscii, kChartTemplate, kStartup, kGenericPr, kGraphTemplate,
            kCarousel, kGenericSav, kGenericGraph, kHookCount };

// The working block of the open dialog for each hook. hook() stores it at WM_INITDIALOG and clears
// it at WM_DESTROY. The blocks belong to _COMMONDIALOGWRAPPER, which frees them after the dialog
// returns, so nothing here may free one or keep it longer.
FileDialogBlock* g_blocks[kHookCount] = {};

FileDialogRequest* requestOf(Hook h) { return g_blocks[h] ? g_blocks[h]->request : nullptr; }

// Registering the same string again gives back the same number for the whole session, so the name
// can be looked up at each comparison. The number is known only at run time and therefore cannot
// be a case label.
bool isMessage(UINT msg, const char* name) { return msg == RegisterWindowMessage(name); }

// A control that does not exist gives an all-zero rectangle, which growBy recognises by its height
// of 0.
RECT rectOf(HWND dlg, int32_t id) {
  RECT r{};
  HWND c = GetDlgItem(dlg, id);
  if (c == 0) return r;
  GetWindowRect(c, &r);
  RECT d{};
  GetWindowRect(dlg, &d);
  return {r.left - d.left, r.top - d.top, r.right - d.left, r.bottom - d.top};
}

void moveTo(HWND dlg, int32_t id, RECT r) {
  if (HWND c = GetDlgItem(dlg, id)) MoveWindow(c, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
}

// An extra control with the text of its own string resource (or, for a group
// box, the given one) and the OK button's font.
HWND addControl(HWND dlg, const char* cls, int32_t id, uint32_t style, RECT r, int32_t textRes = 0) {
  // A missing string raises alert 6551 but the control is still created with an empty text; only a
  // failed CreateWindow makes the result 0. Callers that go on to use the control have to allow
  // for that 0.
  char text[256] = {};
  const int32_t res = textRes != 0 ? textRes : id;
  if (GET_RES_STR(res, text, sizeof text) == nullptr) {
    QUORMGR_36(6551, 0, 0, res);
    text[0] = '\0';
  }
  const HWND c = CreateWindow(cls, text, style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, dlg, HMENU(id), 0, nullptr);
  if (c == 0) {
    QUORMGR_36(6561, 0, 0, id);
    return 0;
  }
  // A new control starts with the system font. The OK button's font is only borrowed here, so it
  // must not be deleted with the control.
  SendMessage(c, WM_SETFONT, WPARAM(SendMessage(GetDlgItem(dlg, IDC_FD_OK), WM_GETFONT, 0, 0)), 0);
  return c;
}

// Rows below the file-type list and its label.
struct Rows {
  // A positive width is taken as it is; otherwise the row runs to the common right edge whatever
  // its indent. With left 10, top 200 and height 22, row(1, 1, 10) spans 20 to 310 across and 222
  // to 244 down, and row(2, 1, 140, 120) spans 150 to 270 across and 244 to 266 down.
  int32_t top = 0, height = 22, left = 10, width = 300;
  RECT row(int32_t n, int32_t span = 1, int32_t indent = 0, int32_t width = 0) const {
    return {left + indent, top + n * height, left + indent + (width > 0 ? width : this->width - indent),
            top + (n + span) * height};
  }
};

// The rows start 4 pixels below the lower of the list and its label, and are as high as the list,
// or 22 when the list is missing. Both controls are measured before the dialog is resized. A
// caller may ask for more rows than it fills, as kSaveData does with 3 for two check boxes, which
// leaves room at the bottom.
Rows growBy(HWND dlg, int32_t rows) {
  const RECT list = rectOf(dlg, IDC_FD_TYPES), label = rectOf(dlg, IDC_FD_TYPESLABEL);
  Rows r;
  r.height = list.bottom - list.top > 0 ? list.bottom - list.top : 22;
  r.top = std::max(list.bottom, label.bottom) + 4;
  r.left = list.left;
  RECT d{};
  GetWindowRect(dlg, &d);
  MoveWindow(dlg, d.left, d.top, d.right - d.left, d.bottom - d.top + rows * r.height, 0);
  return r;
}

// When the string is missing, the control keeps the text it has.
void setText(HWND dlg, int32_t id, int32_t res) {
  char text[256] = {};
  if (GET_RES_STR(res, text, sizeof text) == nullptr) {
    QUORMGR_36(6551, 0, 0, res);
    return;
  }
  if (HWND c = GetDlgItem(dlg, id)) SetWindowText(c, text);
}

// The common layout that the kind's option word asks for.
void applyOptions(HWND dlg, int32_t options) {
  // Bits 1 and 2 add buttons 6503 and 6504 to the OK column. The option word 0x85, for example, is
  // 0x80, 4 and 1: it adds button 6503 and gives the type label text 6582, while bit 4 is read by
  // the wrapper and not here.
  if (options & 3) {
    RECT ok = rectOf(dlg, IDC_FD_OK), cancel = rectOf(dlg, IDC_FD_CANCEL);
    // One step is the OK button's height plus the gap down to Cancel. With OK from 10 to 30 and
    // Cancel starting at 36, the step is 20 + 6 = 26.
    const int32_t step = (ok.bottom - ok.top) + (cancel.top - ok.bottom);
    auto shift = [&](int32_t id) {
      RECT r = rectOf(dlg, id);
      moveTo(dlg, id, {r.left, r.top + step, r.right, r.bottom + step});
    };
    for (int32_t bit : {1, 2}) {
      if (!(options & bit)) continue;
      // Cancel's place is read before Cancel and Help move down, because the new button takes it.
      // It is read again for the second bit, so with both bits set 6504 lands below 6503 and not
      // on top of it.
      const RECT where = rectOf(dlg, IDC_FD_CANCEL);
      shift(IDC_FD_CANCEL);
      shift(IDC_FD_HELP);
      addControl(dlg, "BUTTON", bit == 1 ? 6503 : 6504, BS_PUSHBUTTON,
                 {where.left, where.top, where.left + (ok.right - ok.left), where.top + (ok.bottom - ok.top)});
    }
  }
  // Bit 8 wins over 0x10, and 0x40 over 0x80 below; with neither bit of a pair set, the text stays
  // as the dialog came.
  if (options & 8) setText(dlg, IDC_FD_OK, 6501);
  else if (options & 0x10) setText(dlg, IDC_FD_OK, 6502);
  if (GetDlgItem(dlg, IDC_FD_TYPELABEL) != 0) {
    if (options & 0x40) setText(dlg, IDC_FD_TYPELABEL, 6583);
    else if (options & 0x80) setText(dlg, IDC_FD_TYPELABEL, 6582);
  }
}

void enable(HWND dlg, int32_t id, bool on) {
  if (HWND c = GetDlgItem(dlg, id)) EnableWindow(c, on ? 1 : 0);
}
void check(HWND dlg, int32_t id, bool on) { CheckDlgButton(dlg, id, on ? 1 : 0); }

// The option bits of a 0-based file type; 0 past the request's types or
// without an array.
int16_t bitsOf(const FileDialogBlock* b, int32_t type0) {
  // The index is checked against both the number of types in the filter and the fixed size of the
  // array, since a filter may list more types than the array has entries.
  if (!b || !b->request || !b->request->optionBits || type0 < 0 || type0 >= b->typeCount ||
      type0 >= kFileDialogMaxTypes)
    return 0;
  return b->request->optionBits[type0];
}

// The request's initial type as a 0-based index (0 meaning the first).
int32_t initialType0(const FileDialogRequest* r) { return r && r->fileType > 0 ? r->fileType - 1 : 0; }

// Bit 2 of the type's option bits allows the edit 6507 with its label, bit 1 the check box 6506.
// Switching to a type without a bit only disables the control: the value stays in the request and
// returns with a type that allows it. The two Enabled fields tell _RUNFILEDIALOGPROC what the last
// selected type allowed.
void perTypeOpenData(HWND dlg, const FileDialogBlock* b, int32_t type0) {
  FileDialogRequest* r = b->request;
  const int16_t bits = bitsOf(b, type0);
  const bool edit = (bits & 2) != 0, box = (bits & 1) != 0;
  enable(dlg, 6508, edit);
  enable(dlg, 6507, edit);
  if (edit)
    if (HWND c = GetDlgItem(dlg, 6507)) SetWindowText(c, r->editText);
  r->editEnabled = edit ? 1 : 0;
  enable(dlg, 6506, box);
  check(dlg, 6506, r->option1 != 0);
  r->option1Enabled = box ? 1 : 0;
}

// Bit 1 belongs to box 6520 and option1, bit 2 to box 6521 and option2. With bits of 1, for
// example, 6520 is enabled and 6521 is greyed but still shows option2.
void perTypeSaveData(HWND dlg, const FileDialogBlock* b, int32_t type0) {
  FileDialogRequest* r = b->request;
  const int16_t bits = bitsOf(b, type0);
  enable(dlg, 6520, bits & 1);
  check(dlg, 6520, r->option1 != 0);
  r->option1Enabled = (bits & 1) ? 1 : 0;
  enable(dlg, 6521, bits & 2);
  check(dlg, 6521, r->option2 != 0);
  r->option2Enabled = (bits & 2) ? 1 : 0;
}

// The hook's own controls, at initialisation (not again after a reset).
void addOwnControls(Hook h, HWND dlg, FileDialogBlock* b) {
  // Each case makes room with growBy first, then creates its controls, then shows the request's
  // values in them. From then on command() keeps the request in step with the clicks, so a control
  // must start out showing what the request holds.
  FileDialogRequest* r = b->request;
  switch (h) {
    case kChartTemplate: {
      Rows rows = growBy(dlg, 2);
      addControl(dlg, "BUTTON", 6519, BS_AUTOCHECKBOX, rows.row(0));
      check(dlg, 6519, r->option1 != 0);
      break;
    }
    case kReadAscii: {
      Rows rows = growBy(dlg, 4);
      // Id 6505 is also the group box of kOpenData, which takes its text from resource 6505; this
      // one needs a text of its own and so names 6516.
      addControl(dlg, "BUTTON", 6505, 7 /* group box */, rows.row(0, 4), 6516);
      addControl(dlg, "BUTTON", 6517, BS_AUTORADIOBUTTON, rows.row(1, 1, 10));
      addControl(dlg, "BUTTON", 6518, BS_AUTORADIOBUTTON, rows.row(2, 1, 10));
      CheckRadioButton(dlg, 6517, 6518, r->option1 != 0 ? 6517 : 6518);
      break;
    }
    case kOpenData: {
      Rows rows = growBy(dlg, 4);
      addControl(dlg, "BUTTON", 6505, 7 /* group box */, rows.row(0, 4));
      addControl(dlg, "BUTTON", 6506, BS_AUTOCHECKBOX, rows.row(1, 1, 10));
      addControl(dlg, "STATIC", 6508, 0, rows.row(2, 1, 10, 120));
      addControl(dlg, "EDIT", 6507, 0, rows.row(2, 1, 140, 120));
      if (HWND e = GetDlgItem(dlg, 6507)) {
        SetWindowText(e, "");
        // One character less than the buffer, leaving room for the terminator when command()
        // copies the text into the request.
        SendMessage(e, EM_LIMITTEXT, kFileDialogEditSize - 1, 0);
      }
      // No selection message has arrived yet, so the controls are set for the type the request
      // starts with.
      perTypeOpenData(dlg, b, initialType0(r));
      break;
    }
    case kSaveData: {
      Rows rows = growBy(dlg, 3);
      addControl(dlg, "BUTTON", 6520, BS_AUTOCHECKBOX, rows.row(0));
      addControl(dlg, "BUTTON", 6521, BS_AUTOCHECKBOX, rows.row(1));
      perTypeSaveData(dlg, b, initialType0(r));
      break;
    }
    case kCarousel: {
      Rows rows = growBy(dlg, 3);
      addControl(dlg, "STATIC", 6580, 0, rows.row(0, 1, 0, 140));
      // addControl looks up resource 6581 before the text is replaced here, so that string has to
      // exist or alert 6551 appears.
      if (HWND s = addControl(dlg, "STATIC", 6581, 0, rows.row(0, 1, 150, 150)))
        SetWindowText(s, r->text ? r->text : "");
      addControl(dlg, "BUTTON", 6577, BS_PUSHBUTTON, rows.row(1, 1, 0, 90));
      addControl(dlg, "BUTTON", 6578, BS_PUSHBUTTON, rows.row(1, 1, 100, 90));
      addControl(dlg, "BUTTON", 6576, BS_PUSHBUTTON, rows.row(1, 1, 200, 90));
      break;
    }
    case kStartup: {
      setText(dlg, IDC_FD_DIRLABEL, 6584);
      Rows rows = growBy(dlg, 5);
      addControl(dlg, "BUTTON", 6509, BS_AUTOCHECKBOX, rows.row(0));
      addControl(dlg, "BUTTON", 6510, BS_AUTORADIOBUTTON, rows.row(1, 1, 10));
      addControl(dlg, "BUTTON", 6511, BS_AUTORADIOBUTTON, rows.row(2, 1, 10));
      addControl(dlg, "BUTTON", 6512, BS_AUTOCHECKBOX | WS_DISABLED, rows.row(3));
      addControl(dlg, "STATIC", 6513, 0, rows.row(4, 1, 0, 100));
      // The average character width sizes the edit for six characters, the longest text startupOk
      // converts; 7 pixels stand in when the metrics give no width.
      TEXTMETRIC tm;
      HDC dc = GetDC(dlg);
      GetTextMetrics(dc, &tm);
      ReleaseDC(dlg, dc);
      addControl(dlg, "EDIT", 6514, 0, rows.row(4, 1, 110, 6 * (tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 7)));
      addControl(dlg, "STATIC", 6515, 0, rows.row(4, 1, 120 + 6 * 8, 100));
      check(dlg, 6509, r->option1 != 0);
      CheckRadioButton(dlg, 6510, 6511, r->startupChoice != 0 ? 6510 : 6511);
      // The two radio buttons can be used only while box 6509 is ticked; command() repeats this at
      // each click on the box.
      enable(dlg, 6510, r->option1 != 0);
      enable(dlg, 6511, r->option1 != 0);
      check(dlg, 6512, r->startupFlag != 0);
      // A number of 0 is shown as an empty edit, the same meaning startupOk gives to an empty one.
      if (HWND e = GetDlgItem(dlg, 6514)) SetWindowText(e, r->number != 0 ? std::to_string(r->number).c_str() : "");
      break;
    }
    default:
      break;
  }
}

// Defaults that the reset button restores, and the controls that show them.
void resetDefaults(Hook h, HWND dlg, FileDialogRequest* r) {
  // The request and the controls are changed together. command() toggles the request's value at
  // each click without reading the box, so if the two differed here they would stay opposite from
  // then on.
  switch (h) {
    case kChartTemplate:
      r->option1 = 1;
      check(dlg, 6519, true);
      break;
    case kReadAscii:
      r->option1 = 1;
      CheckRadioButton(dlg, 6517, 6518, 6517);
      break;
    case kOpenData:
      r->option1 = 0;
      r->editText[0] = '\0';
      check(dlg, 6506, false);
      if (HWND e = GetDlgItem(dlg, 6507)) SetWindowText(e, "");
      break;
    case kSaveData:
      r->option1 = r->option2 = 1;
      check(dlg, 6520, true);
      check(dlg, 6521, true);
      break;
    default:
      break;
  }
}

// Sending WM_INITDIALOG again makes the common dialog fill itself anew from the same record. The
// type list is emptied first, or its entries would appear twice, and the type and name are put
// back so that the dialog starts from them. The message passes through hook() too, where resetFlag
// must already be 1.
void commonReset(HWND dlg, FileDialogBlock* b) {
  SendMessage(GetDlgItem(dlg, IDC_FD_TYPES), CB_RESETCONTENT, 0, 0);
  b->ofn.nFilterIndex = 1;
  if (b->ofn.lpstrFile) b->ofn.lpstrFile[0] = '\0';
  const HWND name = GetDlgItem(dlg, IDC_FD_NAME);
  SendMessage(dlg, WM_INITDIALOG, WPARAM(name), reinterpret_cast<LPARAM>(&b->ofn));
  SetFocus(name);
  SendMessage(name, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// A file that must be of one format: accepted when it exists and the check
// is 0; alert 1130 with the resource text and the path when it is not.  A
// missing file is refused in an open dialog and accepted in a save dialog,
// where a new name is the point.
uint16_t formatCheck(const FileDialogBlock* b, const char* path, int ordinal, int32_t textRes) {
  if (QUORMGR_74(path) == 0) {
    // The wrapper gives a save dialog OFN_PATHMUSTEXIST and an open dialog OFN_FILEMUSTEXIST, and
    // this is how the two are told apart here. CBGENERICPR is used for both, so the hook alone
    // does not decide it. A change of those flags in the wrapper has to be matched here.
    const bool save = b && b->request && (b->ofn.Flags & OFN_PATHMUSTEXIST) && !(b->ofn.Flags & OFN_FILEMUSTEXIST);
    return save ? 0 : 1;
  }
  if (QUORMGR_format(ordinal, path) == 0) return 0;
  char text[256] = {};
  // When the string is missing the text stays empty and the alert still names the path.
  GET_RES_STR(textRes, text, sizeof text);
  QUORMGR_36(1130, 0, 0, text, path);
  return 1;
}

// A missing file is refused without an alert, and without a save case, since both template hooks
// are used by open dialogs only.
uint16_t templateCheck(const char* path) {
  if (QUORMGR_74(path) == 0) return 1;
  if (QUORMGR_115(path) != 0) {
    QUORMGR_36(6588, 0, 0);
    return 1;
  }
  return 0;
}

// The two tables run in parallel and are indexed by the file type less 1: type 3 is checked with
// ordinal 59 and refused with text 1134. Their order has to follow the order of the types in the
// filter string.
constexpr int kDataOrdinals[8] = {60, 58, 59, 56, 57, 63, 55, 64};
constexpr int32_t kDataTexts[8] = {1131, 1132, 1134, 1137, 1136, 1138, 1135, 1139};

// The chosen file's check; 1 refuses it.
uint16_t fileCheck(Hook h, HWND dlg, const FileDialogBlock* b, const OPENFILENAME* ofn) {
  (void)dlg;
  const char* path = ofn && ofn->lpstrFile ? ofn->lpstrFile : "";
  switch (h) {
    case kGenericPr:
    case kGenericSav: return formatCheck(b, path, 60, 1131);
    case kGenericGraph: return formatCheck(b, path, 61, 1142);
    case kGraphTemplate:
    case kChartTemplate: return templateCheck(path);
    case kOpenData: {
      const uint32_t type = ofn ? ofn->nFilterIndex : 0;
      if (type < 1 || type > 8) {
        QUORMGR_36(6562, 0, 0);
        return 1;
      }
      return formatCheck(b, path, kDataOrdinals[type - 1], kDataTexts[type - 1]);
    }
    case kSaveData:
      // Type 2 only raises an alert; the file is still accepted.
      if (ofn && ofn->nFilterIndex == 2) QUORMGR_38(5083, 0, 0);
      return 0;
    case kStartup: return std::strchr(path, '%') != nullptr ? 1 : 0;
    default: return 0;
  }
}

// Hooks listed here skip their second WM_INITDIALOG after a reset. Each hook that
// handlesPasteReset accepts has to pass this test as well, or a reset would create its extra
// controls a second time.
bool testsReset(Hook h) { return h != kGeneric && h != kGenericSav && h != kGenericGraph && h != kGraphTemplate; }
bool handlesPasteReset(Hook h) {
  return h == kGenericPr || h == kOpenData || h == kSaveData || h == kChartTemplate || h == kReadAscii;
}

std::string editText(HWND dlg, int32_t id) {
  char buffer[256] = {};
  if (HWND c = GetDlgItem(dlg, id)) GetWindowText(c, buffer, sizeof buffer);
  return buffer;
}

// The start-up hook's OK: the whole edit is read; empty means 0.
uint16_t startupOk(HWND dlg, FileDialogRequest* r) {
  const std::string text = editText(dlg, 6514);
  if (text.empty()) {
    r->number = 0;
    return 0;
  }
  // A text of more than six characters is not converted at all; its 0 falls outside the range and
  // is refused below. "8000" is stored, while "20" raises alert 249, empties the edit and returns
  // 1, which keeps the dialog open.
  const int32_t n = text.size() > 6 ? 0 : _SAFEATOL(text.c_str());
  if (n >= 64 && n <= 16000) {
    r->number = n;
    return 0;
  }
  QUORMGR_38(249, 0, 0);
  if (HWND e = GetDlgItem(dlg, 6514)) SetWindowText(e, "");
  r->number = 0;
  return 1;
}

// Every change of the start-up edit removes its last character that is not a digit.
void startupEditChanged(HWND dlg) {
  std::string text = editText(dlg, 6514);
  for (size_t i = text.size(); i-- > 0;)
    if (text[i] < '0' || text[i] > '9') {
      text.erase(i, 1);
      MessageBeep(0);
      if (HWND e = GetDlgItem(dlg, 6514)) {
        // Setting the text makes the edit report a change again, so the next wrong character goes
        // in a nested call: "12a4b" becomes "12a4" and then "124". Each round is one character
        // shorter, so this ends. The caret is then put back at the end, since setting the text
        // moves it to the start.
        SetWindowText(e, text.c_str());
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(uint16_t(text.size()), uint16_t(text.size())));
      }
      break;
    }
}

// A result of 1 means the command has been dealt with and the common dialog must not see it; 0
// lets the dialog go on with its own handling. The control's id is in wp, and its notification
// code in the high word of lp.
uint16_t command(Hook h, HWND dlg, WPARAM wp, LPARAM lp) {
  FileDialogBlock* b = g_blocks[h];
  FileDialogRequest* r = requestOf(h);
  const int32_t id = LOWORD(LPARAM(wp));
  if (id == IDC_FD_HELP || id == 5400) {
    if (r) QUORMGR_25(1, r->helpTopic);
    return 0;
  }
  if (!r) return 0;
  if (handlesPasteReset(h)) {
    if (id == 6503) {
      QUORMGR_38(6607, 0, 0);
      return 1;
    }
    if (id == 6504) {
      // The flag comes first because commonReset sends WM_INITDIALOG back through hook(), which
      // then leaves the existing controls alone. The defaults are set before the dialog is filled
      // again.
      r->resetFlag = 1;
      resetDefaults(h, dlg, r);
      commonReset(dlg, b);
      return 1;
    }
    if (id == IDC_FD_OK && lp != 3) r->pasteChoice = 0;
  }
  switch (h) {
    case kChartTemplate:
      // The box changes its own tick, and this flips the stored value along with it.
      if (id == 6519) r->option1 = r->option1 ? 0 : 1;
      break;
    case kReadAscii:
      if (id == 6517) r->option1 = 1;
      if (id == 6518) r->option1 = 0;
      break;
    case kOpenData:
      if (id == 6506) r->option1 = r->option1 ? 0 : 1;
      if (id == 6507) {
        // The text is cut to leave room for its terminator, which the extra byte of the copy
        // brings along. Any notification from the edit copies the text again, so the request holds
        // the latest one.
        const std::string text = editText(dlg, 6507).substr(0, kFileDialogEditSize - 1);
        std::memcpy(r->editText, text.c_str(), text.size() + 1);
      }
      break;
    case kSaveData:
      if (id == 6520) r->option1 = r->option1 ? 0 : 1;
      if (id == 6521) r->option2 = r->option2 ? 0 : 1;
      break;
    case kCarousel:
      if (id == 6576 || id == 6577 || id == 6578) {
        // The three buttons close the dialog as a cancel, and pasteChoice tells the caller which
        // one it was: 9 for 6577, 10 for 6578, 11 for 6576. The wrapper sets pasteChoice to 0
        // before the dialog opens, so a plain Cancel leaves 0.
        r->pasteChoice = id == 6576 ? 11 : id == 6577 ? 9 : 10;
        PostMessage(dlg, WM_COMMAND, IDC_FD_CANCEL, 0);
        return 1;
      }
      break;
    case kStartup:
      if (id == 6509) {
        r->option1 = r->option1 ? 0 : 1;
        enable(dlg, 6510, r->option1 != 0);
        enable(dlg, 6511, r->option1 != 0);
      }
      if (id == 6510) r->startupChoice = 1;
      if (id == 6511) r->startupChoice = 0;
      if (id == 6512) r->startupFlag = r->startupFlag ? 0 : 1;
      // The edit also sends notifications for focus and updates; only a change of its text needs
      // the check.
      if (id == 6514 && HIWORD(lp) == EN_CHANGE) startupEditChanged(dlg);
      if (id == IDC_FD_OK) return startupOk(dlg, r);
      break;
    default:
      break;
  }
  return 0;
}

uint16_t hook(Hook h, HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    const auto* ofn = reinterpret_cast<const OPENFILENAME*>(lp);
    // The wrapper put the block's address in lCustData, which is the only way it reaches the hook.
    // Without a block or request the dialog keeps its plain face.
    FileDialogBlock* b = ofn ? reinterpret_cast<FileDialogBlock*>(ofn->lCustData) : nullptr;
    g_blocks[h] = b;
    if (!b || !b->request) return 0;
    if (testsReset(h) && b->request->resetFlag != 0) return 0;
    applyOptions(dlg, b->options);
    addOwnControls(h, dlg, b);
    return 0;
  }
  if (msg == WM_COMMAND) return command(h, dlg, wp, lp);
  if (isMessage(msg, LBSELCHSTRING)) {
    // The low word of lp is the 0-based position of the newly selected type, which is what the
    // option bits are indexed by.
    if (wp == WPARAM(IDC_FD_TYPES) && HIWORD(lp) == CD_LBSELCHANGE && g_blocks[h] && g_blocks[h]->request) {
      if (h == kOpenData) perTypeOpenData(dlg, g_blocks[h], LOWORD(lp));
      if (h == kSaveData) perTypeSaveData(dlg, g_blocks[h], LOWORD(lp));
    }
    return 0;
  }
  // lp is the system record with the chosen path, and a result other than 0 keeps the dialog open
  // for another choice.
  if (isMessage(msg, FILEOKSTRING)) return fileCheck(h, dlg, g_blocks[h], reinterpret_cast<const OPENFILENAME*>(lp));
  if (msg == WM_DESTROY) g_blocks[h] = nullptr;
  return 0;
}

}  // namespace

extern "C" {

// A hook procedure is given no data of its own beyond the message, so each kind of dialog needs
// its own entry point to tell hook() which slot to use. The wrapper's kind table refers to these
// functions.
uint16_t CBGENERIC(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kGeneric, d, m, w, l); }
uint16_t CBOPENDATAFILE(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kOpenData, d, m, w, l); }
uint16_t CBSAVEASDATAFILE(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kSaveData, d, m, w, l); }
uint16_t CBREADASCIIDATA(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kReadAscii, d, m, w, l); }
uint16_t CBAPPLYCHARTTEMPLATE(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kChartTemplate, d, m, w, l); }
uint16_t CBSTARTUPPREFERENCES(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kStartup, d, m, w, l); }
uint16_t CBGENERICPR(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kGenericPr, d, m, w, l); }
uint16_t CBGENERICGRAPHTEMPLATE(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kGraphTemplate, d, m, w, l); }
uint16_t CBSAVECAROUSEL(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kCarousel, d, m, w, l); }
uint16_t CBGENERICSAV(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kGenericSav, d, m, w, l); }
uint16_t CBGENERICGRAPH(HWND d, UINT m, WPARAM w, LPARAM l) { return hook(kGenericGraph, d, m, w, l); }

}  // extern "C"
