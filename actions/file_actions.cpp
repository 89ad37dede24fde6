// File and directory actions: file pickers built of ordinary controls (a
// name edit, a directory static, a directory list and a file list), paths
// put into text controls, and the questions before an output file or the
// modified working file is replaced.
//
// The current directory belongs to the platform's file system; nothing here
// touches the process's own.  Paths are texts of at most 259 characters, and
// a path that does not fit the control that would receive it is refused
// (note 256 and the stop flag), never cut into another file's name.
#include <cctype>
#include <cstring>
#include <string>

#include "engine/host_texts.h"
#include "engine/library_state.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/file_actions.h"
#include "quordlg/file_dialogs.h"
#include "quordlg/interpreter.h"

extern "C" {
int16_t _NPD_LIST_FILES_BRACKETS = 0;
int16_t _NPD_LIST_FILES_DRIVES = 0;
}

namespace {

constexpr size_t kMaxPath = kFileDialogPathSize - 1;  // characters of a full path
constexpr int16_t kDirText = 256;                       // a single directory's text

// Action 75's re-entry guard: 1 while its common dialog shows.
int16_t g_browsing = 0;

const bool kRegistered = [] {
  SET_LIST_FILES_FLAGS(&_NPD_LIST_FILES_BRACKETS, &_NPD_LIST_FILES_DRIVES);
  registerLibraryReset([] {
    _NPD_LIST_FILES_BRACKETS = 0;
    _NPD_LIST_FILES_DRIVES = 0;
    g_browsing = 0;
  });
  return true;
}();

// A control of the procedure: its vector index and current value.
struct Ctl {
  int32_t id = 0, vi = -1;
  ValueRecord* cur = nullptr;
  Kind kind = Kind::Push;
};

bool find(int32_t p, int32_t id, Ctl& c, bool alert = true) {
  const ProcImage* img = p >= 0 && p < kProcCount ? _PROCEDUREVECTOR[p].image.get() : nullptr;
  const int32_t vi = img ? _LGETCTLINDEXINPROCVEC(p, id) : -1;
  ValueRecord* cur = vi >= 0 && size_t(vi) < img->vectors.size() ? _CURRENTVALUERECORD(p, vi) : nullptr;
  if (cur == nullptr) {
    if (alert) QUORMGR_36(1068, 0, 0, id);
    return false;
  }
  c.id = id;
  c.vi = vi;
  c.cur = cur;
  c.kind = img->vectors[size_t(vi)].kind;
  return true;
}

bool isText(const Ctl& c) { return c.kind == Kind::Edit || c.kind == Kind::Static; }

// The window of the dialog that holds vector vi; 0 while it is closed.
WINDOW holdingDialog(int32_t p, int32_t vi) {
  const ProcImage* img = _PROCEDUREVECTOR[p].image.get();
  if (img == nullptr) return 0;
  for (const DialogRecord& d : img->dialogs)
    if (vi >= d.firstVector && int64_t(vi) < int64_t(d.firstVector) + d.controlCount) return d.window;
  return 0;
}

WINDOW windowOf(int32_t p, const Ctl& c) { return holdingDialog(p, c.vi) != 0 ? _GETCTLWINDOW(p, c.id) : 0; }

bool fits(const Ctl& c, const std::string& text) {
  return c.cur->text.capacity > 0 && text.size() + 1 <= size_t(c.cur->text.capacity);
}

// The text into the control (and its window's title while the dialog is open).
void putText(int32_t p, const Ctl& c, const std::string& text) {
  c.cur->text.assign(text);
  if (const WINDOW win = windowOf(p, c)) SET_TITLE(win, c.cur->text.s.c_str());
}

// A path into a text control, whole or not at all.
bool putPath(int32_t p, const Ctl& c, const std::string& path) {
  if (!fits(c, path)) {
    QUORMGR_38(256, 0, 0, path.empty() ? std::string() : path.substr(0, 1));
    _PROCEDUREVECTOR[p].stop = 1;
    return false;
  }
  putText(p, c, path);
  return true;
}

void focusEdit(int32_t p, int32_t id) { _SETFOCUSTOEDIT(OpWords::fromParams({id, 0, 0, 0, 0}), p); }

std::string currentDir(int16_t size, bool* ok) {
  DIRECTORY d;
  char buffer[kFileDialogPathSize] = {};
  *ok = GET_DIR(&d) != 0 && DIR_TO_STR(&d, buffer, size) != 0;
  return *ok ? std::string(buffer) : std::string();
}

bool changeDir(const std::string& dir) {
  DIRECTORY d;
  return STR_TO_DIR(dir.c_str(), &d) != 0 && CHG_DIR(&d) != 0;
}

std::string upperText(std::string s) {
  s.push_back('\0');
  QUORMGR_81(s.data());
  s.pop_back();
  return s;
}

// Position of the last ch in text, stepping by character; npos when none.
size_t lastOf(const std::string& text, char ch) {
  const char* found = QUORMGR_121(text.c_str(), ch);
  return found ? size_t(found - text.c_str()) : std::string::npos;
}
size_t firstOf(const std::string& text, char ch) {
  const char* found = QUORMGR_120(text.c_str(), ch);
  return found ? size_t(found - text.c_str()) : std::string::npos;
}

bool hasWildcards(const std::string& text) { return QUORMGR_48(text.c_str()) != 0; }

// A listing into a list control.  A missing listing leaves the list as it is.
void storeListing(int32_t p, const Ctl& list, SLIST listing, bool suspend, bool* noted, bool keepSuspended = false) {
  if (listing == 0) return;
  _CLEARSLISTDATA(listing);
  const int32_t count = SLIST_COUNT(listing);
  ValueRecord* v = list.cur;
  if (holdingDialog(p, list.vi) != 0) {
    _DELETESLIST(v->list.release(), 0);
    v->list = OwnedSList(_COPYSLIST(listing), true);
    if (const WINDOW win = _GETCTLWINDOW(p, list.id)) {
      if (suspend) WIN_LIST_SUSPEND(win);
      WIN_LIST_CLEAR(win);
      if (WIN_LIST_ADD_SLIST(win, -1, listing) == 0 && !*noted) {
        QUORMGR_38(5078, 0, 0);
        *noted = true;
      }
      if (suspend && !keepSuspended) WIN_LIST_RESUME(win);
    }
    // the list window keeps its own lines
    SLIST_DISPOSE(listing);
  } else {
    _DELETESLIST(v->list.release(), 0);
    v->list = OwnedSList(listing, true);
  }
  v->value = int16_t(count > 0x7FFF ? 0x7FFF : count);
  v->selCount = 0;
  v->selIndex = 0;
}

// Action 22's work, also run by 23 and 118.
void loadDir(int32_t p, int32_t listId, int32_t staticId) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  bool ok = false;
  std::string dir = currentDir(kDirText, &ok);
  if (!ok) {
    rec.stop = 1;
    return;
  }
  Ctl st;
  if (!find(p, staticId, st)) return;
  if (listId != 0) {
    Ctl list;
    if (!find(p, listId, list)) return;
    _NPD_LIST_FILES_BRACKETS = 1;
    _NPD_LIST_FILES_DRIVES = 1;
    static const char kType[] = {0x2F, 0x01, 0x02, 0x03, 0x00};
    SLIST listing = LIST_FILES(kType, "", 1);
    if (listing != 0 && dir.size() <= 3) {
      const SLIST_ELT first = SLIST_FIRST(listing);
      if (first != 0 && std::strcmp(SLIST_GET(listing, first, nullptr), "[..]") == 0) SLIST_REM(listing, first);
    }
    bool noted = false;
    if (!find(p, listId, list, false)) {
      if (listing) SLIST_DISPOSE(listing);
      return;
    }
    storeListing(p, list, listing, true, &noted);
  }
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (find(p, staticId, st, false) && st.cur->enabled != 0) putPath(p, st, dir);
}

// The name part of a text: after its last "\", else after its last ":".
std::string namePart(const std::string& text) {
  size_t cut = lastOf(text, '\\');
  if (cut == std::string::npos) cut = lastOf(text, ':');
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

std::string resourceText(int32_t number, int32_t capacity, bool* ok) {
  std::optional<std::string> text = hostText(number, capacity);
  *ok = text.has_value();
  return text.value_or(std::string());
}

// The question before an existing file is replaced.  Its wording asks
// whether to choose another name: Yes (6) and Cancel refuse, and only No (7)
// lets the file be replaced.
bool replaceConfirmed(const std::string& path) { return QUORMGR_34(1066, 3, 1, path) == 7; }

}  // namespace

extern "C" {

void _FILLDIR(const OpWords& w, int32_t p) {
  Ctl edit, st, list;
  if (!find(p, w.pp(1), edit) || !find(p, w.pp(3), st) || !find(p, w.pp(7), list)) return;
  std::string dir = st.cur->text.s;
  bool ok = true;
  // The static shows the directory the listing is of: the one it names when
  // that can be made current, else the current one.
  if (dir.empty() || !changeDir(dir)) {
    dir = currentDir(kDirText, &ok);
    if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  }
  if (!putPath(p, st, dir)) return;
  SLIST listing = LIST_FILES("", edit.cur->text.s.c_str(), 0);
  bool noted = false;
  if (!find(p, w.pp(7), list, false)) {
    if (listing) SLIST_DISPOSE(listing);
    return;
  }
  storeListing(p, list, listing, false, &noted);
}

void _LOADDIR(const OpWords& w, int32_t p) { loadDir(p, w.pp(1), w.pp(3)); }

void _LOADFILES(const OpWords& w, int32_t p) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  // 1. controls and mode
  int32_t editId = w.pp(1);
  const bool save = editId > 9000;
  if (save) editId -= 9000;
  Ctl edit, files, st;
  if (!find(p, editId, edit, false) || !find(p, w.pp(3), files, false) || !find(p, w.pp(7), st, false)) {
    QUORMGR_36(1068, 0, 0, editId);
    return;
  }
  _NPD_LIST_FILES_BRACKETS = 0;
  _NPD_LIST_FILES_DRIVES = 0;
  if (edit.cur->enabled == 0) return;
  int16_t options = w.p(5);
  auto refuse = [&] {
    rec.stop = 1;
    focusEdit(p, editId);
  };

  // 2. the typed text
  std::string typedName = upperText(edit.cur->text.s);
  size_t lead = 0;
  while (lead < typedName.size() && static_cast<unsigned char>(typedName[lead]) < 128 &&
         std::isspace(static_cast<unsigned char>(typedName[lead])))
    ++lead;
  typedName.erase(0, lead);

  // 3. the directory
  std::string dir = st.cur->text.s;
  if (dir.empty()) {
    bool ok = false;
    dir = currentDir(kFileDialogPathSize, &ok);
    if (!ok) {
      rec.stop = 1;
      return;
    }
  }
  // 4. the length
  if (dir.size() + typedName.size() > kMaxPath) {
    QUORMGR_38(256, 0, 0, dir.substr(0, 1));
    refuse();
    return;
  }
  // 5. the absolute form
  std::string full;
  {
    // a relative name lies in the directory the static shows
    const bool rooted = (typedName.size() >= 2 && typedName[1] == ':') || (!typedName.empty() && typedName[0] == '\\');
    std::string oem = rooted ? typedName : dir + (!dir.empty() && dir.back() == '\\' ? "" : "\\") + typedName;
    AnsiToOem(oem.data(), oem.data());
    char buffer[kFileDialogPathSize] = {};
    if (QUORMGR_140(buffer, oem.c_str(), kFileDialogPathSize) == nullptr) {
      refuse();
      return;
    }
    OemToAnsi(buffer, buffer);
    full = upperText(buffer);
  }
  // 6. the name part
  if (typedName.empty()) {
    typedName = "*.*";
  } else if (const size_t cut = lastOf(typedName, '\\'); cut != std::string::npos) {
    typedName = cut + 1 < typedName.size() ? typedName.substr(cut + 1) : "*.*";
  } else if (typedName.size() >= 2 && typedName[1] == ':') {
    typedName = typedName.size() > 2 ? typedName.substr(2) : "*.*";
  }
  // 7. what full names
  if (!full.empty() && full.back() == '\\') full.pop_back();
  if (!full.empty() && full.back() == ':') full += "\\*.*";
  full = upperText(full);
  bool plainFile = false;
  uint16_t attr = 0;
  std::string oemFull = full;
  AnsiToOem(oemFull.data(), oemFull.data());
  if (DosGetFileAttr(oemFull.c_str(), &attr) == 0) {
    // only the directory attribute makes a directory; system files and
    // volume labels are files like any other
    if (attr & FA_DIRECTORY) {
      typedName = "*.*";
      full += "\\*.*";
      putText(p, edit, "*.*");
    } else {
      plainFile = true;
    }
  } else {
    if (typedName == "." || typedName == "..") typedName = "*.*";
    if (hasWildcards(typedName) && (options & 1)) {
      const int16_t cls = QUORMGR_51(full.c_str());
      if (cls == -2 || cls == -3) {
        QUORMGR_38(251, 0, 0, full);
        refuse();
        return;
      }
    }
  }
  if (full.size() > kMaxPath) {
    QUORMGR_38(256, 0, 0, full.substr(0, 1));
    refuse();
    return;
  }
  // 8. a name without wildcards
  if (!hasWildcards(typedName)) {
    if (options & 1) {
      const int16_t cls = QUORMGR_51(full.c_str());
      if (cls == -2 || cls == -3) {
        QUORMGR_38(251, 0, 0, full);
        refuse();
        return;
      }
      if (cls == -1) {
        QUORMGR_38(257, 0, 0, full);
        refuse();
        return;
      }
      if (save && plainFile && !replaceConfirmed(full)) refuse();
      if (!save && !plainFile) {
        bool noted = false;
        SLIST empty = SLIST_NEW();
        storeListing(p, files, empty, false, &noted);
        QUORMGR_36(67, 0, 0, full);
        refuse();
      }
    }
    options = int16_t(options & ~1);
    const size_t cut = lastOf(full, '\\');
    const std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
    if (!find(p, w.pp(7), st, false) || !find(p, editId, edit, false)) return;
    if (cut != std::string::npos && !putPath(p, st, full.substr(0, cut))) return;
    if (!putPath(p, edit, name)) return;
    const size_t dot = firstOf(name, '.');
    const std::string ext = dot == std::string::npos ? ".*" : name.substr(dot);
    typedName = (cut == std::string::npos ? std::string() : full.substr(0, cut) + "\\") + "*" + ext;
  }
  // 9. the pattern and the directory
  std::string pattern = namePart(typedName);
  if (const size_t cut = lastOf(typedName, '\\'); cut != std::string::npos) pattern = typedName.substr(cut + 1);
  if (pattern == "*" || pattern == "*.") pattern = "*.*";
  if (const size_t cut = lastOf(full, '\\'); cut != std::string::npos)
    full.resize(cut > 0 && full[cut - 1] == ':' ? cut + 1 : cut);
  if (!changeDir(full)) {
    refuse();
    return;
  }
  // 10. the directories
  loadDir(p, w.pp(9), w.pp(7));
  // 11. the files
  _NPD_LIST_FILES_BRACKETS = 0;
  _NPD_LIST_FILES_DRIVES = 0;
  SLIST listing = LIST_FILES("", pattern.c_str(), 0);
  if (!find(p, w.pp(3), files, false)) {
    if (listing) SLIST_DISPOSE(listing);
    return;
  }
  bool noted = false;
  const WINDOW win = windowOf(p, files);
  const bool selectFirst = (options & 2) && win != 0 && listing != 0 && SLIST_COUNT(listing) > 0;
  storeListing(p, files, listing, true, &noted, selectFirst);
  if (selectFirst) {
    WIN_LIST_SET_SEL(win, 0, 1);
    if (find(p, w.pp(3), files, false)) {
      files.cur->selCount = 1;
      files.cur->selIndex = 0;
    }
    _EXECUTEOPCODES(w.pp(3), p, 6);
    if (IsWindow(win)) WIN_LIST_RESUME(win);
  }
  // 12. a pattern was typed: the list shows it and OK goes no further
  if (options & 1) {
    rec.stop = 1;
    if (find(p, editId, edit, false)) putText(p, edit, pattern);
  }
}

void _CHNGDIR(const OpWords& w, int32_t p) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  Ctl list, st, edit;
  if (!find(p, w.pp(1), list) || !find(p, w.pp(3), st) || !find(p, w.pp(5), edit)) return;
  // 1. the chosen item, whatever its length
  const WINDOW win = windowOf(p, list);
  if (win == 0) return;
  char itemBuffer[kFileDialogPathSize] = {};
  if (WIN_LIST_GET_FIRST_SEL(win, itemBuffer, sizeof itemBuffer) == nullptr || itemBuffer[0] == '\0') return;
  std::string item = itemBuffer;
  // 2. separator and directory
  bool ok = false;
  const std::string sep = resourceText(2055, 3, &ok);
  if (!ok) return;
  std::string dir = st.cur->text.s;
  if (dir.empty()) dir = currentDir(kDirText, &ok);
  // 3. the new directory
  std::string newDir;
  const bool drive = item.size() >= 3 && item[1] == '-';
  if (drive) {
    newDir = std::string(1, item[2]) + ":";
  } else if (item == "[..]") {
    const size_t cut = lastOf(dir, '\\');
    if (cut == std::string::npos) newDir = dir;  // nothing above it to go to
    else newDir = dir.substr(0, cut > 0 && dir[cut - 1] == ':' ? cut + 1 : cut);
    item = "..";
  } else {
    std::string name;
    for (char c : item)
      if (c != ']') name += c;
    if (!name.empty() && name[0] == '[') name.erase(0, 1);
    item = name;
    newDir = dir + (!dir.empty() && dir.back() == '\\' ? "" : sep) + name;
  }
  // 4. compose a relative name; the directory stays
  if (w.pp(7) > 0) {
    const std::string prefix = drive ? newDir : item + sep;
    putPath(p, edit, prefix + namePart(edit.cur->text.s));
    rec.stop = 1;
    return;
  }
  // 5. change the directory
  const std::string typed = edit.cur->text.s;
  if (firstOf(typed, ':') != std::string::npos) {
    const size_t cut = lastOf(typed, '\\');
    newDir = cut != std::string::npos ? typed.substr(0, cut) : typed.substr(0, lastOf(typed, ':') + 1);
  }
  if (!putPath(p, edit, namePart(typed))) return;
  if (find(p, w.pp(3), st, false) && !putPath(p, st, newDir)) return;
  changeDir(newDir);  // a failure shows the directory that is current
  loadDir(p, w.pp(1), w.pp(3));
}

void _BROWSEFILETOTEXT(const OpWords& w, int32_t p) {
  // 1. one at a time, with the rest of the application held
  if (g_browsing != 0) return;
  g_browsing = 1;
  QUORMGR_109(0);
  _ENABLEDIALOGSUBWINDOWS(0, p);
  struct Restore {
    int32_t p;
    ~Restore() {
      g_browsing = 0;
      _ENABLEDIALOGSUBWINDOWS(1, p);
      QUORMGR_109(1);
    }
  } restore{p};

  Ctl target;
  if (!find(p, w.pp(1), target)) return;
  // 2. the initial path
  char path[kFileDialogPathSize] = {};
  if (isText(target)) {
    const std::string& text = target.cur->text.s;
    if (text.size() <= kMaxPath) std::memcpy(path, text.c_str(), text.size() + 1);
  } else {
    QUORMGR_36(3346, 0, 0, "TXT004");
  }
  // 3. the request
  bool ok = false;
  const std::string title = resourceText(w.p(5), 255, &ok);
  if (!ok) return;
  const std::string types = resourceText(w.p(3), 255, &ok);
  if (!ok) return;
  FileDialogRequest request;
  request.kind = w.p(7);
  request.title = title.c_str();
  request.fileTypes = types.c_str();
  request.path = path;
  request.helpTopic = p == 6 ? 1105 : p == 169 ? 1355 : p == 47 ? (w.pp(7) == 15 ? 5020 : 5025) : 2200;
  if (const WINDOW dlg = _GETDIALOGWINDOW(p, _GETCURRENTDIALOG(p))) request.owner = HWND(GET_VALUE(dlg, ATTR_NATIVE_WINDOW));
  // 4. the dialog
  const int16_t result = _COMMONDIALOGWRAPPER(&request);
  if (result == 1) return;
  if (result != 0) {
    QUORMGR_36(6567, 0, 0);
    return;
  }
  if (!find(p, w.pp(1), target, false)) return;
  if (!isText(target)) {
    QUORMGR_36(3346, 0, 0, "TXT004");
    return;
  }
  const std::string chosen(path, strnlen(path, sizeof path - 1));
  if (!fits(target, chosen)) {
    QUORMGR_36(6560, 0, 0);
    return;
  }
  target.cur->text.assign(chosen);
  if (windowOf(p, target) != 0) _FITPATHTOCONTROL(OpWords::fromParams({w.pp(1), 0, 0, 0, 0}), p);
}

void _FITPATHTOCONTROL(const OpWords& w, int32_t p) {
  Ctl c;
  if (!find(p, w.pp(1), c)) return;
  const WINDOW win = windowOf(p, c);
  if (win == 0 || !isText(c)) return;
  // 1. ellipsis and path
  char ellipsisBuffer[20] = {};
  if (GET_RES_STR(3401, ellipsisBuffer, sizeof ellipsisBuffer) == nullptr) {
    QUORMGR_36(1078, 0, 0, 3401);
    return;
  }
  const std::string ellipsis = ellipsisBuffer;
  std::string text = c.cur->text.s;
  if (text.empty()) return;
  // 2. the widths
  int16_t width = 0, height = 0;
  if (_GETCONTROLSIZE(p, int16_t(c.id), &width, &height) == 0) width = 100;
  int16_t textWidth = _GETCONTROLTEXTWIDTH(p, int16_t(c.id), text.c_str());
  if (textWidth <= 0) {
    QUORMGR_36(3346, 0, 0, "TXT014");
    return;
  }
  // 3. directories give way to the ellipsis, from the first on
  size_t cursor = 0;
  bool first = true;
  while (width < textWidth) {
    while (cursor < text.size() && text[cursor] != '\\')
      cursor = size_t(QUORMGR_126(text.c_str() + cursor) - text.c_str());
    if (cursor >= text.size()) break;
    if (first) {
      first = false;
      ++cursor;
      if (text.size() - cursor < ellipsis.size()) text = text.substr(0, cursor) + ellipsis;
      else text.replace(cursor, ellipsis.size(), ellipsis);
      cursor += ellipsis.size();
    }
    size_t from = cursor < text.size() && text[cursor] == '\\' ? cursor + 1 : cursor;
    const size_t next = from < text.size() ? firstOf(text.substr(from), '\\') : std::string::npos;
    if (next == std::string::npos) {
      text.resize(cursor);
      break;
    }
    text.erase(cursor, from + next - cursor);
    textWidth = _GETCONTROLTEXTWIDTH(p, int16_t(c.id), text.c_str());
  }
  // 4. the window shows it; the value keeps the whole path
  SET_TITLE(win, text.c_str());
}

void _CHANGEEDITFILENAMEIFWILD(const OpWords& w, int32_t p) {
  Ctl edit;
  if (!find(p, w.pp(1), edit)) return;
  std::string name;
  if (w.pp(3) != 0) {
    bool ok = false;
    name = resourceText(w.p(3), 256, &ok);
    if (!ok) return;
  }
  const std::string text = edit.cur->text.s;
  size_t cut = lastOf(text, '\\');
  if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') cut = 1;
  const std::string head = cut == std::string::npos ? "" : text.substr(0, cut + 1);
  const std::string part = cut == std::string::npos ? text : text.substr(cut + 1);
  if (!hasWildcards(part)) return;
  putPath(p, edit, head + name);
}

void _TEMPDIRECTORYTOEDIT(const OpWords& w, int32_t p) {
  Ctl target;
  if (!find(p, w.pp(1), target)) return;
  char dir[kDirText + 1] = {};
  QUORIPC_43(dir, kDirText);
  std::string path(dir, strnlen(dir, kDirText));
  if (path.empty() || path.back() != '\\') path += '\\';
  bool ok = false;
  path += resourceText(w.p(3), 256, &ok);
  if (!ok) return;
  if (target.cur->enabled == 0 || !isText(target)) return;
  if (path.size() > kMaxPath) {
    QUORMGR_38(256, 0, 0, path.substr(0, 1));
    _PROCEDUREVECTOR[p].stop = 1;
    return;
  }
  if (!putPath(p, target, path)) return;
  // shut-down deletes this file, and only this one
  if (p == 55 && target.id == 75) g_recordedTempFile = path;
}

void _QUERYSAVEACTIVEFILE(const OpWords& w, int32_t p) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const int16_t id = w.p(1), stopOnCancel = w.p(3);
  if (id == 0) {
    if (QUORMGR_40() == 0 && stopOnCancel != 0) rec.stop = 1;
    return;
  }
  Ctl c;
  if (!find(p, id, c)) return;
  if (c.cur->value == 0) return;
  if (QUORMGR_40() == 0 && stopOnCancel != 0) rec.stop = 1;
}

void _CONFIRMOUTPUTFILE(const OpWords& w, int32_t p) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  Ctl box, name;
  if (!find(p, w.pp(1), box) || !find(p, w.pp(3), name)) return;
  if (box.cur->value != 0) {
    const std::string file = name.cur->text.s;
    if (QUORMGR_74(file.c_str()) != 0 && !replaceConfirmed(file)) rec.stop = 1;
    return;
  }
  if (QUORMGR_40() == 0) rec.stop = 1;
}

}  // extern "C"
