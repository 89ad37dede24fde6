// Menu commands and dialog opening: the single road by which a procedure
// dialog or sub-dialog is created, its pre-checks, the actions that open
// sub-dialogs and other procedures' dialogs, and closing a procedure's
// dialogs at once.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/library_state.h"
#include "platform/quorde.h"
#include "platform/quoredit.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/file_dialogs.h"
#include "quordlg/modules.h"
#include "quordlg/procdialogs.h"

namespace {

constexpr int32_t kVariablesWindowCommand = 10101;
constexpr int32_t kVariablesWindowDialog = 13006;

bool opensModal(int32_t cmd) {
  switch (cmd) {
    case 130: case 177: case 178: case 179: case 181: case 183: case 185: case 198:
    case 269: case 276: case 280: case 284: case 294: case 295: case 297: case 304:
      return true;
    default:
      return false;
  }
}

bool isFileDialogProc(int32_t p) {
  return p == 88 || p == 167 || p == 168 || p == 175 || p == 176 || p == 180;
}

void putLe16(uint8_t* out, int16_t v) {
  out[0] = uint8_t(uint16_t(v) & 0xFF);
  out[1] = uint8_t(uint16_t(v) >> 8);
}
void putLe32(uint8_t* out, int32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = uint8_t((uint32_t(v) >> (8 * i)) & 0xFF);
}
int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The window of dialog id of procedure p when p is loaded and that dialog is open.
WINDOW openDialogWindow(int32_t p, int32_t id) {
  if (!procInTable(p) || !_PROCEDUREVECTOR[p].loaded()) return 0;
  return _GETDIALOGWINDOW(p, id);
}

// Procedure 36 refuses to open while a live variable has the reserved name
// of string resource 4638.
bool reservedNameInUse() {
  char reserved[10] = {};
  if (GET_RES_STR(4638, reserved, sizeof reserved) == nullptr) {
    QUORMGR_36(1078, 0, 0, 4638);
    return false;
  }
  const size_t n = std::min(size_t(_DLGDICT.entriesUsed > 0 ? _DLGDICT.entriesUsed : 0), _DLGDICT.entries.size());
  for (size_t e = 0; e < n; ++e) {
    const DlgDictEntry& entry = _DLGDICT.entries[e];
    if (entry.position < 0 || entry.type == 576) continue;
    if (entry.name == reserved) return true;
  }
  return false;
}

// The alert that refuses procedure p before anything opens; 0 for none.
int16_t preCheckAlert(int32_t p) {
  if (p == 72 && _BISDATEINVALIDFORX11A(p) != 0) return 4795;
  if (p == 36 && reservedNameInUse()) return 4649;
  if (p == 69 && _IPERIODICITY == 0) return 4804;
  return 0;
}

// The value record that holds control index idx's current value.
const ValueRecord* currentValueAt(const ProcRecord& rec, int32_t idx) {
  if (!rec.image || idx < 0 || size_t(idx) >= rec.image->vectors.size()) return nullptr;
  const ValuePool* pool = rec.image->vectors[size_t(idx)].workingInUse ? rec.working.get() : rec.kept.get();
  if (pool == nullptr || size_t(idx) >= pool->rec.size()) return nullptr;
  return &pool->rec[size_t(idx)];
}

}  // namespace

extern "C" {

int16_t _SETQUORDIALOGSMODALITY(int16_t flag) {
  g_modality = flag;
  return g_modality;
}

int32_t _BSTATSDIALOG(int32_t cmd) {
  // A command whose procedure number is no int32 names no procedure.
  const int64_t wide = int64_t(cmd) - 100;
  const int32_t p = wide >= INT32_MIN && wide <= INT32_MAX ? int32_t(wide) : -1;
  switch (cmd) {
    case 188:
      // The data editor may hold unsaved edits: it must agree first.
      if (_DLGDICT.entriesUsed != 0) {
        uint8_t block[4];
        putLe16(block, 5);
        putLe16(block + 2, 1);
        if (QUORMGR_47(QUORMGR_32(4), block, -1, -1) <= 0) return 0;
      }
      return _EVENTMAPPERNEWDIALOG(p, WD_MODAL, cmd);
    case 273:
    case 274: {
      uint8_t state[8] = {};
      const int32_t entered = QUORIPC_26(state);
      if (entered == 0) {
        QUORMGR_38(3381, 0, 0);
        return 0;
      }
      const int16_t result = _EVENTMAPPERNEWDIALOG(p, WD_MODAL, cmd);
      QUORIPC_27(entered);
      return result;
    }
    // a fixed command the engine refused did not run: no success, and the
    // data editor does not come forward for it
    case 194:
      return submitFixedCommand("DISPLAY DICTIONARY.") ? 1 : 0;
    case 283:
      if (!submitFixedCommand("EXECUTE.")) return 0;
      QUORDE_3(0);
      return 1;
    case kVariablesWindowCommand: {
      const WINDOW vars = _GETVARSWINDOW();
      if (vars != 0) {
        SET_FRONT_WINDOW(vars);
        return 1;
      }
      return CREATE_RES_DIALOG(WD_MODELESS, kVariablesWindowDialog, -1L, _CBVARSWIN, 1) != 0 ? 1 : 0;
    }
    default:
      return _EVENTMAPPERNEWDIALOG(p, opensModal(cmd) ? WD_MODAL : WD_MODELESS, cmd);
  }
}

int16_t _EVENTMAPPERNEWDIALOG(int32_t p, int16_t type, int32_t id) {
  g_openingDialog = id;
  g_openingProc = p;
  if (g_initialised == 0) {
    QUORMGR_36(3362, 0, 0);
    return 0;
  }

  if (const int16_t alert = preCheckAlert(p); alert != 0) {
    QUORMGR_36(alert, 0, 0);
    return 0;
  }

  if (const WINDOW open = openDialogWindow(p, id); open != 0) {
    SET_FRONT_WINDOW(open);
    return 1;
  }

  if (p == 3 || p == 177) {
    // a module that is missing or failed has shown its alert: no success
    return _ICALLADDCASESLIB(p) == 0 ? 1 : 0;
  }
  if (isFileDialogProc(p)) {
    _ENABLEDIALOGSUBWINDOWS(0, p);
    const int16_t result = _RUNFILEDIALOGPROC(p);
    _ENABLEDIALOGSUBWINDOWS(1, p);
    return result;
  }
  if (p == 104) {
    if (const WINDOW cox = openDialogWindow(22, 122); cox != 0) {
      SET_FRONT_WINDOW(cox);
      return 1;
    }
  }

  // A procedure outside the table has no definition block either.
  if (!procInTable(p) || _PROCEDUREVECTOR[p].blockOffset == 0) {
    QUORMGR_36(3346, 0, 0, "EMF001");
    return 0;
  }

  const int16_t createType = g_modality != 0 ? int16_t(WD_MODAL) : type;
  return CREATE_RES_DIALOG(createType, id, -1L, _EVENTMAPPER_CB, 1) != 0 ? 1 : 0;
}

int16_t _BISDATEINVALIDFORX11A(int32_t proc) {
  (void)proc;
  if (_PDATEVAR == nullptr) return 1;
  // int32 component count at 0; int32 component codes at 17, 29 and 41.
  const int32_t count = le32(_PDATEVAR);
  if (count != 3 && count != 4) return 1;
  const int32_t c1 = le32(_PDATEVAR + 17);
  const int32_t c2 = le32(_PDATEVAR + 29);
  const bool qualify = count == 3 ? c1 == 2 && (c2 == 3 || c2 == 4)
                                  : c1 == 2 && c2 == 3 && le32(_PDATEVAR + 41) == 4;
  if (!qualify) return 1;

  static const char kYear[] = "year_";
  if (QUORDE_26(kYear) == 0) XVT_BEEP();
  if (QUORDE_28(kYear) == 0) XVT_BEEP();
  double year = 0.0;
  if (QUORDE_27(1, kYear, 8, &year) == 1) {
    XVT_BEEP();
    return 1;
  }
  return year >= 1900.0 ? 0 : 1;
}

void _ENABLEDIALOGSUBWINDOWS(int16_t enable, int32_t proc) {
  for (int32_t q = 1; q < kProcCount; ++q) {
    if (q == proc) continue;
    const WINDOW main = openDialogWindow(q, q + 100);
    if (main == 0) continue;
    EnableWindow(HWND(GET_VALUE(main, ATTR_NATIVE_WINDOW)), enable);
  }
}

void _CLOSEPROCDIALOGS(int32_t proc) {
  if (!procInTable(proc)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[proc];
  if (rec.image) {
    std::vector<DialogRecord>& dialogs = rec.image->dialogs;
    for (size_t i = dialogs.size(); i-- > 0;) {
      const WINDOW win = dialogs[i].window;
      if (win == 0) continue;
      // Forgotten before the window goes, so its destruction finds no record.
      dialogs[i].window = 0;
      if (i == 0) QUORMGR_72(win);
      _FREEDIALOGAPPDATA(win);
      CLOSE_WINDOW(win);
    }
  }
  rec.working.reset();
  rec.permI.reset();
  rec.workI.reset();
  rec.currentDialog = 0;
  rec.pendingEdit = 0;
}

void _SUBDIALOG(const OpWords& words, int32_t proc) {
  const HWND focused = GetFocus();
  if (_EVENTMAPPERNEWDIALOG(proc, WD_MODAL, words.p(1)) == 0) QUORMGR_36(3361, 0, 0);
  SetFocus(focused);
}

void _PROCDLG(const OpWords& words, int32_t proc) {
  const int16_t target = words.p(1);
  const int16_t condition = words.p(2);
  const int16_t sameProc = words.p(3);

  if (condition > 0) {
    const int32_t idx = procInTable(proc) ? _LGETCTLINDEXINPROCVEC(proc, condition) : -1;
    if (idx < 0) {
      QUORMGR_36(1068, 0, 0, int32_t(condition));
      return;
    }
    const ProcRecord& rec = _PROCEDUREVECTOR[proc];
    const ValueRecord* value = currentValueAt(rec, idx);
    if (value == nullptr) return;
    switch (rec.image->vectors[size_t(idx)].kind) {
      case Kind::Push:
        if (value->enabled == 0) return;
        break;
      case Kind::Check:
      case Kind::Radio:
        if (value->value == 0) return;
        break;
      default:
        break;
    }
  }

  if (sameProc != 0) {
    _EVENTMAPPERNEWDIALOG(proc, WD_MODAL, target);
    return;
  }

  const HWND host = QUORMGR_32(9);
  if (host == 0) return;
  uint8_t block[10];
  putLe32(block, int32_t(target) - 100);
  putLe32(block + 4, target);
  putLe16(block + 8, 9);
  QUORMGR_50(host, 69, sizeof block, block, QUORMGR_32(7));
}

}  // extern "C"
