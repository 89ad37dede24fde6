// The common open and save file dialogs.  Each call makes a window with the
// system's standard controls (name edit, file-type list and its labels, the
// directory label, OK, Cancel and Help), sends it the initialisation message,
// and runs a modal loop whose steps come from the testing side.  The hook sees
// every message of the dialog first; what it leaves, the dialog handles: OK
// forms the path from the name and the dialog's directory (the default
// extension's first three characters added to a name without one), applies
// the flags' checks, asks before an existing file is replaced, and offers
// the path to the hook's file-name check before it ends.
#include "platform/commdlg.h"

#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/world_state.h"

#include <cstring>
#include <map>

using namespace plat::detail;
namespace pt = plat::testing;

namespace {

// The state of one open dialog, found by its window handle. The caller's record is borrowed, not
// owned, so it must stay valid until the modal loop in run has ended.
struct Running {
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  // The directory that relative names are joined to. It starts from the initial or current
  // directory and moves when the user enters a directory's name.
  std::string dir;                                   // canonical
  std::vector<std::pair<std::string, std::string>> types;
  // 1-based, as in nFilterIndex, while the combo box counts from 0.
  uint32_t index = 1;
  bool done = false;
  int16_t result = 0;
  uint32_t error = 0;
  std::string path;
};

// A std::map keeps its elements in place when others are inserted, so a Running pointer stays good
// while a hook opens a second dialog. It dies when run erases its own entry.
std::map<HWND, Running>& running() {
  static std::map<HWND, Running> open;
  return open;
}

Running* runningOf(HWND dlg) {
  auto it = running().find(dlg);
  return it == running().end() ? nullptr : &it->second;
}

bool hooked(const Running& r) { return (r.ofn->Flags & OFN_ENABLEHOOK) && r.ofn->lpfnHook; }

// A result of 0 means the hook left the message to the dialog, which is also what a dialog without
// a hook gives.
LRESULT callHook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  Running* r = runningOf(dlg);
  if (!r || !hooked(*r)) return 0;
  return r->ofn->lpfnHook(dlg, msg, wp, lp);
}

std::string windowText(HWND win) {
  Window* x = w().win(win);
  return x ? x->text : std::string();
}

// The result is stored before the window goes, because run reads it from the map after its loop
// has seen the window disappear. The map entry itself is left for run to erase.
void end(HWND dlg, int16_t result, uint32_t error) {
  Running* r = runningOf(dlg);
  if (!r) return;
  r->done = true;
  r->result = result;
  r->error = error;
  destroyWindow(dlg, false);
}

bool exists(const std::string& canonical, uint16_t* attr) {
  return DosGetFileAttr(canonical.c_str(), attr) == 0;
}

// The lists and the name field, from the record (the first time and whenever
// the initialisation message comes again).
void rebuild(HWND dlg, Running& r) {
  const HWND types = GetDlgItem(dlg, IDC_FD_TYPES);
  SendMessage(types, CB_RESETCONTENT, 0, 0);
  for (const auto& t : r.types) SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.first.c_str()));
  // Index 0 and an index past the last type both fall back to 1. With three types, 0 gives 1, 3
  // stays 3 and 4 gives 1.
  r.index = r.ofn->nFilterIndex == 0 ? 1 : r.ofn->nFilterIndex;
  if (r.index > r.types.size()) r.index = 1;
  SendMessage(types, CB_SETCURSEL, r.index - 1, 0);
  std::string name = r.ofn->lpstrFile ? std::string(r.ofn->lpstrFile) : "";
  SetWindowText(GetDlgItem(dlg, IDC_FD_NAME), name.c_str());
  SetWindowText(GetDlgItem(dlg, IDC_FD_DIRLABEL), r.dir.c_str());
}

void pressOk(HWND dlg) {
  Running* r = runningOf(dlg);
  if (!r) return;
  World& world = w();
  std::string name = windowText(GetDlgItem(dlg, IDC_FD_NAME));
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Returning without end() leaves the dialog open, as do the refusals further down.
  if (name.empty() || name.find_first_of("*?") != std::string::npos) return;  // a pattern only filters
  // A rooted name goes to dosCanonical as typed; any other is joined to the dialog's own
  // directory, which can differ from the current one.
  const bool rooted = (name.size() >= 2 && name[1] == ':') || name[0] == '\\' || name[0] == '/';
  std::string full;
  // Only a root such as "C:\" ends in a backslash, hence the length test: "C:\" and "A.TXT" give
  // "C:\A.TXT", while "C:\DATA" needs the separator to give "C:\DATA\A.TXT".
  if (!dosCanonical(rooted ? name : r->dir + (r->dir.size() > 3 ? "\\" : "") + name, &full)) {
    world.line("filedialog refused " + pt::quote(name));
    return;
  }
  uint16_t attr = 0;
  // The name of an existing directory navigates instead of choosing: the dialog moves there,
  // empties the name and waits for another OK.
  if (exists(full, &attr) && (attr & FA_DIRECTORY)) {
    r->dir = full;
    SetWindowText(GetDlgItem(dlg, IDC_FD_NAME), "");
    SetWindowText(GetDlgItem(dlg, IDC_FD_DIRLABEL), r->dir.c_str());
    return;
  }
  const size_t slash = full.rfind('\\');
  // The search starts at the last backslash so that a dot in a directory's name does not count as
  // an extension. With the default "html", "REPORT" becomes "REPORT.HTM".
  if (full.find('.', slash) == std::string::npos && r->ofn->lpstrDefExt && *r->ofn->lpstrDefExt)
    full += upper("." + std::string(r->ofn->lpstrDefExt).substr(0, 3));
  // Existence is tested again because the added extension may have made this a different path from
  // the one tested above.
  const bool there = exists(full, &attr);
  uint16_t dirAttr = 0;
  // For a file in the root the backslash at index 2 is kept, so "C:\A.TXT" has the parent "C:\",
  // not "C:". For "C:\DATA\A.TXT" the cut at index 7 leaves "C:\DATA".
  const std::string parent = full.substr(0, slash == 2 ? 3 : slash);
  if ((r->ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !(exists(parent, &dirAttr) && (dirAttr & FA_DIRECTORY))) {
    world.line("filedialog refused " + pt::quote(full));
    return;
  }
  if ((r->ofn->Flags & OFN_FILEMUSTEXIST) && !there) {
    world.line("filedialog refused " + pt::quote(full));
    return;
  }
  if ((r->ofn->Flags & OFN_OVERWRITEPROMPT) && there) {
    // The answer is set beforehand by fileDialogChoose, so no question window appears. A "no"
    // returns to the open dialog.
    const bool yes = world.dos.answerReplace;
    world.line("filedialog replace " + pt::quote(full) + (yes ? " -> yes" : " -> no"));
    if (!yes) return;
  }
  // The path needs one byte more for its terminator. A buffer too small ends the dialog with an
  // error instead of returning a cut path.
  if (!r->ofn->lpstrFile || full.size() + 1 > r->ofn->nMaxFile) {
    end(dlg, 0, FNERR_BUFFERTOOSMALL);
    return;
  }
  std::memcpy(r->ofn->lpstrFile, full.c_str(), full.size() + 1);
  // Both offsets count from the start of the path. In "C:\DATA\A.TXT" the backslash is at 7 and
  // the dot at 9, so the name starts at 8 and the extension at 10. Without a dot the extension
  // offset points at the terminator.
  r->ofn->nFileOffset = uint16_t(slash + 1);
  const size_t dot = full.find('.', slash);
  r->ofn->nFileExtension = uint16_t(dot == std::string::npos ? full.size() : dot + 1);
  if (r->ofn->lpstrFileTitle && r->ofn->nMaxFileTitle > 0) {
    const std::string title = full.substr(slash + 1);
    // A title that does not fit together with its terminator is copied with a capacity of 1, so
    // that the caller does not get part of a name.
    copyCut(r->ofn->lpstrFileTitle, title.size() < r->ofn->nMaxFileTitle ? int64_t(r->ofn->nMaxFileTitle) : 1, title);
  }
  r->ofn->nFilterIndex = r->index;
  // The hook can read the path, offsets, title and filter index because they are filled in by now.
  // If it refuses, the dialog stays open, but the caller's record keeps these values.
  if (callHook(dlg, RegisterWindowMessage(FILEOKSTRING), 0, reinterpret_cast<LPARAM>(r->ofn)) != 0) return;
  r = runningOf(dlg);
  if (!r) return;
  r->path = full;
  end(dlg, 1, 0);
}

LRESULT commdlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  Running* r = runningOf(dlg);
  if (!r) return builtinProc(dlg, msg, wp, lp);
  // The controls are filled before the hook is called, so the hook can change what rebuild has put
  // there. Sending this message again resets them from the caller's record.
  if (msg == WM_INITDIALOG) {
    rebuild(dlg, *r);
    return callHook(dlg, msg, wp, lp);
  }
  if (const LRESULT handled = callHook(dlg, msg, wp, lp); handled != 0) return handled;
  if (msg == WM_COMMAND && runningOf(dlg)) {
    switch (LOWORD(LPARAM(wp))) {
      case IDC_FD_OK: pressOk(dlg); return 1;
      case IDC_FD_CANCEL: end(dlg, 0, 0); return 1;
      // Commands of other controls stop here with 0 and do not reach builtinProc.
      default: return 0;
    }
  }
  return builtinProc(dlg, msg, wp, lp);
}

// The rectangle holds corner positions inside the dialog, while CreateWindow takes a width and a
// height. The control's id travels in the menu argument, as is usual for child windows.
HWND child(HWND dlg, const char* cls, const char* text, uint32_t style, RECT r, int32_t id) {
  return CreateWindow(cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                      HMENU(id), 0, nullptr);
}

int16_t run(OPENFILENAME* ofn, bool save) {
  World& world = w();
  pt::FileDialogRun rec;
  rec.save = save;
  // Each return of run goes through here, so every call leaves a record and sets the extended
  // error. A success or a plain cancel sets it to 0 and thereby clears an earlier failure.
  auto finish = [&](int16_t result, uint32_t error) {
    rec.result = result;
    rec.error = error;
    world.dos.lastDialogError = error;
    world.dos.runs.push_back(rec);
    if (result) world.line("filedialog chosen " + pt::quote(rec.path));
    else if (error) world.line("filedialog failed " + std::to_string(error));
    else world.line("filedialog cancelled");
    return result;
  };
  // The size is checked before any other field is read. A null record reports the same error.
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) return finish(0, CDERR_STRUCTSIZE);
  rec.flags = ofn->Flags;
  rec.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
  rec.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
  rec.initialName = ofn->lpstrFile ? ofn->lpstrFile : "";
  rec.defExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
  rec.initialIndex = ofn->nFilterIndex;
  rec.owner = ofn->hwndOwner;
  rec.hooked = (ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook;
  Running r;
  r.ofn = ofn;
  r.save = save;
  if (ofn->lpstrFilter)
    for (const char* p = ofn->lpstrFilter; *p;) {
      std::string desc = p;
      p += desc.size() + 1;
      std::string pattern = p;
      // The step over the terminator is left out for an empty pattern. That NUL may be the list's
      // end, and stepping past it would read beyond the caller's text.
      p += pattern.size() + (*p ? 1 : 0);
      rec.filter.push_back(desc);
      rec.filter.push_back(pattern);
      r.types.emplace_back(desc, pattern);
    }
  world.line(std::string("filedialog ") + (save ? "save " : "open ") + pt::quote(rec.title));
  // The requested failure is used up by one dialog and takes precedence over the hook and buffer
  // checks below.
  if (world.dos.failNextDialog) {
    const uint32_t error = world.dos.failNextDialog;
    world.dos.failNextDialog = 0;
    return finish(0, error);
  }
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) return finish(0, CDERR_NOHOOK);
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) return finish(0, FNERR_INVALIDFILENAME);

  uint16_t attr = 0;
  std::string dir;
  // An initial directory that is malformed, on an unknown drive, absent or not a directory is
  // passed over silently for the current one.
  if (!(rec.initialDir.size() && dosCanonical(rec.initialDir, &dir) && exists(dir, &attr) && (attr & FA_DIRECTORY)))
    dir = pt::currentDirectory();
  r.dir = dir;

  const HWND dlg = world.newWindow("commdlg", 0);
  Window* x = world.anyWin(dlg);
  x->proc = x->classProc = commdlgProc;
  x->text = rec.title.empty() ? (save ? "Save As" : "Open") : rec.title;
  x->rect = {60, 60, 480, 330};
  x->font = GetStockObject(SYSTEM_FONT);
  // The entry must exist before the initialisation message is sent, since commdlgProc hands a
  // window without one to builtinProc. The local r is moved from here and must not be used
  // afterwards.
  running()[dlg] = std::move(r);
  world.zOrder.insert(world.zOrder.begin(), dlg);
  // The previous dialog is remembered so that one opened from within another's hook or step gives
  // the testing side its outer dialog back when it closes.
  const HWND before = world.dos.openDialog;
  world.dos.openDialog = dlg;

  child(dlg, "STATIC", "File &Name:", 0, {10, 10, 160, 26}, 1088);  // the name edit's label
  child(dlg, "EDIT", "", 0, {10, 30, 160, 52}, IDC_FD_NAME);
  child(dlg, "STATIC", "", 0, {180, 30, 320, 52}, IDC_FD_DIRLABEL);
  child(dlg, "STATIC", save ? "Save File as &Type:" : "List Files of &Type:", 0, {10, 150, 160, 166}, IDC_FD_TYPELABEL);
  child(dlg, "COMBOBOX", "", 0, {10, 168, 160, 190}, IDC_FD_TYPES);
  child(dlg, "STATIC", "Dri&ves:", 0, {180, 150, 320, 166}, IDC_FD_TYPESLABEL);
  child(dlg, "BUTTON", "OK", BS_DEFPUSHBUTTON, {330, 10, 400, 34}, IDC_FD_OK);
  child(dlg, "BUTTON", "Cancel", BS_PUSHBUTTON, {330, 40, 400, 64}, IDC_FD_CANCEL);
  const HWND help = child(dlg, "BUTTON", "&Help", BS_PUSHBUTTON, {330, 70, 400, 94}, IDC_FD_HELP);
  // The button exists either way and is merely hidden, so GetDlgItem finds it while usableChild
  // turns it down.
  if (!(ofn->Flags & OFN_SHOWHELP)) ShowWindow(help, SW_HIDE);
  for (HWND c : x->children)
    if (Window* cw = world.win(c)) cw->font = x->font;

  {
    DispatchScope scope;
    SendMessage(dlg, WM_INITDIALOG, WPARAM(GetDlgItem(dlg, IDC_FD_NAME)), reinterpret_cast<LPARAM>(ofn));
  }
  pumpPosted();
  while (world.win(dlg)) {
    if (!world.modalSteps.empty()) {
      // The step leaves the queue before it runs, because it may open another dialog whose own
      // loop takes the steps that follow.
      std::function<void()> step = std::move(world.modalSteps.front());
      world.modalSteps.pop_front();
      step();
      pumpPosted();
      continue;
    }
    // Without a step nothing could close the window any more, so the dialog is cancelled with an
    // error instead of looping forever.
    world.error("file dialog left open: no step left");
    end(dlg, 0, 0);
  }
  world.reap();
  // The state is copied out before its entry is erased; the results below come from this copy.
  Running done = running()[dlg];
  running().erase(dlg);
  world.dos.openDialog = before;
  std::erase(world.zOrder, dlg);
  rec.path = done.path;
  rec.index = done.result ? ofn->nFilterIndex : 0;
  return finish(done.result, done.error);
}

// Finds a control that a user could operate right now: a dialog is open and the control exists, is
// enabled and is visible. Null otherwise, though the output handles may already be set.
Window* usableChild(int32_t id, HWND* dlg, HWND* win) {
  World& world = w();
  *dlg = world.dos.openDialog;
  if (!*dlg || !world.win(*dlg)) return nullptr;
  *win = GetDlgItem(*dlg, id);
  Window* x = world.win(*win);
  if (!x || !x->enabled || !x->visible) return nullptr;
  return x;
}

LPARAM notifyWord(HWND win, uint16_t code) { return MAKELPARAM(uint16_t(win), code); }

}  // namespace

int16_t GetOpenFileName(OPENFILENAME* ofn) { return run(ofn, false); }
int16_t GetSaveFileName(OPENFILENAME* ofn) { return run(ofn, true); }
uint32_t CommDlgExtendedError() { return w().dos.lastDialogError; }

namespace plat::testing {

const std::vector<FileDialogRun>& fileDialogRuns() { return w().dos.runs; }
void failFileDialog(uint32_t error) { w().dos.failNextDialog = error; }
HWND fileDialogWindow() {
  World& world = w();
  return world.win(world.dos.openDialog) ? world.dos.openDialog : 0;
}

bool fileDialogClick(int32_t controlId) {
  HWND dlg = 0, win = 0;
  Window* x = usableChild(controlId, &dlg, &win);
  if (!x || x->cls != "BUTTON") return false;
  const uint32_t kind = x->style & 0xF;
  // The state changes before the click is reported, so a handler that reads the button sees the
  // new value.
  if (kind == BS_AUTOCHECKBOX) x->check = x->check ? 0 : 1;
  if (kind == BS_AUTORADIOBUTTON) {
    // the run of radio buttons around it is its group
    Window* d = w().win(dlg);
    std::vector<HWND>& kids = d->children;
    size_t at = 0;
    while (at < kids.size() && kids[at] != win) ++at;
    auto isRadio = [&](size_t i) {
      Window* c = w().win(kids[i]);
      return c && c->cls == "BUTTON" && (c->style & 0xF) == BS_AUTORADIOBUTTON;
    };
    // Goes outward from the clicked button until something else than a radio button. For label,
    // radio, radio, push button with a click on index 2, index 1 is cleared and the walk stops at
    // 0; the one below stops at 3.
    for (size_t i = at; i-- > 0 && isRadio(i);) w().win(kids[i])->check = 0;
    for (size_t i = at + 1; i < kids.size() && isRadio(i); ++i) w().win(kids[i])->check = 0;
    x->check = 1;
  }
  SendMessage(dlg, WM_COMMAND, WPARAM(controlId), notifyWord(win, BN_CLICKED));
  pumpPosted();
  return true;
}

bool fileDialogType(int32_t controlId, const std::string& text) {
  HWND dlg = 0, win = 0;
  Window* x = usableChild(controlId, &dlg, &win);
  if (!x || x->cls != "EDIT") return false;
  // Clearing sends no notification, so typing an empty text changes the edit without an EN_CHANGE.
  x->text.clear();
  for (char c : text) {
    // The handler of the previous character may have destroyed the edit, so it is looked up for
    // each one.
    x = w().win(win);
    if (!x) break;
    // A limit of 0 or less means none. Beyond the limit each character is dropped with a beep and
    // no EN_CHANGE, as when typing into a full edit.
    if (x->limit > 0 && int32_t(x->text.size()) >= x->limit) {
      MessageBeep(0);
      continue;
    }
    x->text += c;
    x->selStart = x->selEnd = int32_t(x->text.size());
    SendMessage(dlg, WM_COMMAND, WPARAM(controlId), notifyWord(win, EN_CHANGE));
  }
  pumpPosted();
  return true;
}

bool fileDialogFileType(int32_t index) {
  HWND dlg = 0, win = 0;
  if (!usableChild(IDC_FD_TYPES, &dlg, &win)) return false;
  Running* r = runningOf(dlg);
  if (!r || index < 1 || size_t(index) > r->types.size()) return false;
  // pressOk hands this value back to the caller; the combo box selection alone would not reach the
  // record.
  r->index = uint32_t(index);
  SendMessage(win, CB_SETCURSEL, WPARAM(index - 1), 0);
  callHook(dlg, RegisterWindowMessage(LBSELCHSTRING), IDC_FD_TYPES, MAKELPARAM(uint16_t(index - 1), CD_LBSELCHANGE));
  pumpPosted();
  return true;
}

// True means that OK was pressed, not that the name was accepted; after a refusal the dialog is
// still open.
bool fileDialogChoose(const std::string& name, bool answerReplace) {
  HWND dlg = 0, win = 0;
  if (!usableChild(IDC_FD_NAME, &dlg, &win)) return false;
  SetWindowText(win, name.c_str());
  w().dos.answerReplace = answerReplace;
  const HWND ok = GetDlgItem(dlg, IDC_FD_OK);
  SendMessage(dlg, WM_COMMAND, IDC_FD_OK, notifyWord(ok, BN_CLICKED));
  // The answer holds for this one press. SendMessage has finished the whole OK handling by now, so
  // going back to yes cannot affect it.
  w().dos.answerReplace = true;
  pumpPosted();
  return true;
}

bool fileDialogCancel() {
  HWND dlg = 0, win = 0;
  if (!usableChild(IDC_FD_CANCEL, &dlg, &win)) return false;
  SendMessage(dlg, WM_COMMAND, IDC_FD_CANCEL, notifyWord(win, BN_CLICKED));
  pumpPosted();
  return true;
}

}  // namespace plat::testing
