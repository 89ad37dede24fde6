// The expression-check lock: one expression at a time is checked by the
// statistical engine; its dialog stays disabled until the host hands the
// engine's answer back, which then presses the dialog's button or shows the
// engine's message.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/library_state.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_queries.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"

extern "C" {
int32_t _LVALIDATEREQNUM = -1;
}

namespace {

struct Lock {
  int32_t proc = -1;      // -1: free
  int32_t button = 0;     // negative: a check-only request for that button
  int32_t edit = -1;      // the edit whose text is selected after a bad answer
  WINDOW window = 0;      // the locked dialog's window
};
Lock g_lock;

// The edit the latest bad answer asked to select, for command 903: kept
// apart from the lock, which is free again by the time 903 is handled.
struct EditToSelect {
  int32_t proc = -1;
  int32_t edit = -1;
};
EditToSelect g_select;

constexpr int16_t kSelectEditCommand = 903;

void resetLock() { g_lock = Lock{}; }

// The locked dialog's window while it is still open; 0 once it has gone.
WINDOW lockedWindow() {
  if (!procInTable(g_lock.proc)) return 0;
  const ProcRecord& rec = _PROCEDUREVECTOR[g_lock.proc];
  if (!rec.loaded() || rec.currentDialog == 0) return 0;
  const WINDOW win = _GETDIALOGWINDOW(g_lock.proc, rec.currentDialog);
  return win != 0 && win != WINDOW(-1) && win == g_lock.window ? win : 0;
}

void selectEditAfter(WINDOW win) {
  if (g_lock.edit < 0) return;
  g_select = EditToSelect{g_lock.proc, g_lock.edit};
  QUORMGR_43(win, kSelectEditCommand);
}

void resetState() {
  resetLock();
  g_select = EditToSelect{};
  _LVALIDATEREQNUM = -1;
}
const bool kResetRegistered = (registerLibraryReset(&resetState), true);

}  // namespace

std::string _PARSEENGINEANSWER(const char* text, int32_t length, int32_t* number) {
  int32_t n = 0;
  std::string message;
  const int32_t len = text != nullptr ? std::max(length, 0) : 0;
  int32_t i = 0;
  auto lineEnd = [&](int32_t k) { return text[k] == '\r' || text[k] == '\n'; };
  // the first line: '#', one further character, the message number
  while (i < len && !lineEnd(i)) {
    if (text[i] != '#') {
      ++i;
      continue;
    }
    i = std::min(len, i + 2);
    int64_t v = 0;
    int digits = 0;
    while (i < len && text[i] >= '0' && text[i] <= '9') {
      if (digits < 19) v = std::min<int64_t>(v * 10 + (text[i] - '0'), INT32_MAX);
      ++digits;
      ++i;
    }
    n = int32_t(v);
  }
  if (i < len) i = std::min(len, i + 2);  // the line end
  // the message: each line end becomes one blank
  while (i < len) {
    if (lineEnd(i)) {
      message += ' ';
      i = std::min(len, i + 2);
    } else {
      message += text[i++];
    }
  }
  if (number != nullptr) *number = n;
  return message;
}

extern "C" {

int16_t _BLOCKPROCEDURE(int32_t p, int32_t button, int32_t edit) {
  // a lock whose dialog has gone holds nothing back
  if (g_lock.proc >= 0 && lockedWindow() == 0) resetLock();
  if (QUORIPC_49() != 0 || g_lock.proc >= 0) {
    QUORMGR_38(3381, 0, 0);
    return 0;
  }
  // a lock must name the button its answer presses
  if (!procInTable(p) || button == 0) return 0;
  const ProcRecord& rec = _PROCEDUREVECTOR[p];
  const WINDOW win = rec.loaded() && rec.currentDialog != 0 ? _GETDIALOGWINDOW(p, rec.currentDialog) : 0;
  if (win == 0 || win == WINDOW(-1)) return 0;
  g_lock = Lock{p, button, edit, win};
  ENABLE_WINDOW(win, 0);
  return 1;
}

int16_t _BUNLOCKPROCEDURE(int32_t length, const char* text) {
  _LVALIDATEREQNUM = -1;
  if (g_lock.proc < 0 || g_lock.button == 0) {
    resetLock();
    return 0;
  }
  const bool checkOnly = g_lock.button < 0;
  const int32_t button = checkOnly ? -g_lock.button : g_lock.button;
  const int32_t p = g_lock.proc;
  const WINDOW win = lockedWindow();
  if (win == 0) {
    // the dialog has gone: nothing to answer, and nothing left locked
    resetLock();
    return 0;
  }
  ENABLE_WINDOW(win, 1);
  if (length <= 0 || text == nullptr) {
    if (checkOnly) {
      char good[261] = {};
      if (GET_RES_STR(3389, good, sizeof good) == nullptr) QUORMGR_36(1078, 0, 0, 3389);
      else QUORMGR_19(good, 0);
      selectEditAfter(win);
    } else {
      _POSTDLGCOMMAND(button, p);
    }
    resetLock();
    return 1;
  }
  int32_t number = 0;
  const std::string message = _PARSEENGINEANSWER(text, length, &number);
  if (button >= 20 && button <= 39 && number == 4382) {
    _POSTDLGCOMMAND(button, p);
  } else if (checkOnly && number == 4309) {
    _POSTDLGCOMMAND(button, p);
  } else if (checkOnly || !message.empty()) {
    QUORMGR_19(message.c_str(), 0);
    selectEditAfter(win);
  } else {
    XVT_BEEP();
  }
  resetLock();
  return 1;
}

void _RELEASEEXPRESSIONLOCK() {
  if (g_lock.proc < 0) return;
  const int32_t p = g_lock.proc;
  if (const WINDOW win = lockedWindow()) ENABLE_WINDOW(win, 1);
  resetLock();
  _LVALIDATEREQNUM = -1;
  _PROCEDUREVECTOR[p].stop = 1;
}

int32_t _LOCKEDPROCEDURE() { return g_lock.proc; }

int32_t _EXPRESSIONCHECKEDIT(int32_t p) { return g_select.proc == p ? g_select.edit : -1; }

}  // extern "C"
