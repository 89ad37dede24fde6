// Variable sets: the table of defined sets, the sets file, the sets in use
// and the visible words of the dialog dictionary they decide.
//
// The sets file holds one line per set: the name, "=", then one blank and a
// member name for each member, and CR LF.  It is read in binary whatever its
// size or line ends, and written to a temporary file beside it that replaces
// the old file only once every byte of it was written.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/library_state.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "procdialogs/variable_sets.h"
#include "quordlg/control_support.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/procdialogs.h"

namespace varsets {

namespace {

SetsState g_sets;
void resetSets() { g_sets = SetsState(); }
const bool kResetRegistered = (registerLibraryReset(&resetSets), true);

constexpr int16_t kAllVariablesRes = 1123, kNewVariablesRes = 1124;
constexpr int16_t kSetsNoticeItem = 59;

// The text cut to n bytes at a character boundary.
std::string cutAt(std::string_view text, size_t n) {
  std::string s(text.substr(0, n + 2));
  QUORMGR_118(s.data(), int16_t(n));
  return std::string(s.c_str());
}

// One line of the file without its line end, cut at its first NUL.
std::string_view lineBody(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);
  return line;
}

bool procLoaded(int32_t p) { return procInTable(p) && _PROCEDUREVECTOR[p].loaded(); }

// The texts of a string list.
std::vector<std::string> textsOf(SLIST list) {
  std::vector<std::string> out;
  if (list == 0) return out;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    const char* t = SLIST_GET(list, e, nullptr);
    out.emplace_back(t != nullptr ? t : "");
  }
  return out;
}

// The main dialog's window of a loaded procedure; 0 when it is not open.
WINDOW mainWindow(int32_t p) {
  if (!procLoaded(p)) return 0;
  for (const DialogRecord& d : _PROCEDUREVECTOR[p].image->dialogs)
    if (d.id == 100 + p) return d.window;
  return 0;
}

// Reads the whole file; nullopt when it cannot be opened.  *failed is set
// when a read error cut it short.
std::optional<std::string> readWhole(const char* path, bool* failed) {
  *failed = false;
  std::FILE* f = plat_fopen(path, "rb");
  if (f == nullptr) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  if (std::ferror(f)) *failed = true;
  std::fclose(f);
  return bytes;
}

// Writes the bytes to the path through a temporary file beside it; the old
// file is replaced only when every write and the close succeeded.
bool writeReplacing(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  std::FILE* f = plat_fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = plat_rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) plat_remove(temp.c_str());
  return ok;
}

}  // namespace

SetsState& state() { return g_sets; }

std::string cutName(std::string_view name) { return cutAt(name, kNameMax); }

bool storableName(std::string_view name) { return name.find_first_of("=\r\n") == std::string_view::npos; }

int16_t parseSetsFile(std::string_view bytes, SetTable& table, bool* cut) {
  int16_t count = 0;
  *cut = false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    const std::string_view line = lineBody(bytes.substr(pos, end - pos));
    pos = end;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (count == kMaxSets) {
      *cut = true;
      break;
    }
    SetEntry& place = table[size_t(count)];
    place.name = cutName(line.substr(0, eq));
    std::vector<std::string> members;
    std::string_view rest = line.substr(eq + 1);
    while (!rest.empty()) {
      const size_t start = rest.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      rest.remove_prefix(start);
      const size_t stop = std::min(rest.find(' '), rest.size());
      members.emplace_back(rest.substr(0, stop));
      rest.remove_prefix(stop);
    }
    place.members = std::move(members);
    ++count;
  }
  return count;
}

std::string formatSetsFile(const SetTable& table, int16_t count) {
  std::string out;
  for (int16_t i = 0; i < count && i <= kMaxSets; ++i) {
    const SetEntry& s = table[size_t(i)];
    out += s.name;
    out += '=';
    if (s.members)
      for (const std::string& m : *s.members) {
        out += ' ';
        out += m;
      }
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> inUseNames(bool current) {
  if (!procLoaded(kUseProc)) return {};
  ProcRecord& rec = _PROCEDUREVECTOR[kUseProc];
  const int32_t vi = _LGETCTLINDEXINPROCVEC(kUseProc, kInUseListId);
  if (vi < 0) return {};
  const ValueRecord* v = nullptr;
  if (current) v = _CURRENTVALUERECORD(kUseProc, vi);
  else if (rec.kept && size_t(vi) < rec.kept->rec.size()) v = &rec.kept->rec[size_t(vi)];
  return v != nullptr ? textsOf(v->list.get()) : std::vector<std::string>();
}

}  // namespace varsets

using namespace varsets;

extern "C" {

void _INITSETSTABLE() {
  for (SetEntry& s : g_sets.table) s = SetEntry();
}

int32_t _VARSETSTAMP() { return g_sets.stamp; }

int16_t _LOADBUILTINSETNAMES() {
  if (!g_sets.allName.empty() && !g_sets.newName.empty()) return 1;
  // read whole and cut to what a built-in name holds, at a character boundary
  char buffer[256];
  const int16_t numbers[2] = {kAllVariablesRes, kNewVariablesRes};
  std::string* names[2] = {&g_sets.allName, &g_sets.newName};
  for (int i = 0; i < 2; ++i) {
    buffer[0] = '\0';
    if (GET_RES_STR(numbers[i], buffer, sizeof buffer) == nullptr) {
      QUORMGR_36(1078, 0, 0, numbers[i]);
      buffer[0] = '\0';
    }
    *names[i] = cutAt(buffer, kBuiltInMax);
  }
  return 1;
}

int16_t _READSETSFILE() {
  if (g_sets.loaded == 1) return g_sets.count;
  for (SetEntry& s : g_sets.table) s = SetEntry();
  g_sets.count = 0;
  g_sets.loaded = 1;
  g_sets.readIncomplete = false;
  const char* path = QUORMGR_DATA_65;
  if (path == nullptr || *path == '\0') return 0;
  bool failed = false;
  const std::optional<std::string> bytes = readWhole(path, &failed);
  if (!bytes) return 0;
  // the line buffer's block: a heap that refuses it leaves the sets unread
  void* buffer = _DLGMALLOC(uint16_t(std::min<size_t>(std::max<size_t>(bytes->size(), 1), kBlockLimit)), "uSet1");
  if (buffer == nullptr) {
    g_sets.readIncomplete = !bytes->empty();
    return 0;
  }
  bool cut = false;
  g_sets.count = parseSetsFile(*bytes, g_sets.table, &cut);
  _DLGFREE(buffer);
  g_sets.readIncomplete = failed || cut;
  return g_sets.count;
}

int16_t _WRITESETSFILE(int32_t p) {
  const char* path = QUORMGR_DATA_65;
  // the sets are those of the set list's working string list, which keeps
  // every item the window may have refused
  const int32_t vi = procLoaded(p) ? _LGETCTLINDEXINPROCVEC(p, kSetListId) : -1;
  const ValueRecord* list = vi >= 0 ? _CURRENTVALUERECORD(p, vi) : nullptr;
  if (list == nullptr || path == nullptr || *path == '\0') return 0;
  const int32_t lines = list->list ? SLIST_COUNT(list->list.get()) : 0;
  const int16_t count = int16_t(std::clamp<int32_t>(lines, 0, kMaxSets));
  const std::string target(path);
  bool ok = true;
  if (g_sets.readIncomplete) {
    // the file holds sets the table never had: keep it before replacing it
    bool failed = false;
    const std::optional<std::string> old = readWhole(path, &failed);
    ok = !old || (!failed && writeReplacing(target + ".bak", *old));
  }
  if (ok) ok = writeReplacing(target, formatSetsFile(g_sets.table, count));
  if (!ok) {
    QUORMGR_36(kSetsFileWriteAlert, 0, 0, path);
    return 0;
  }
  g_sets.count = count;
  g_sets.readIncomplete = false;
  const int32_t one = 1;
  QUORIPC_48(0, 0, kSetsNoticeItem, 4, &one);
  return 1;
}

void _CLEARSETSINFO() {
  // every place, also those an unfinished edit may have written past the count
  for (SetEntry& s : g_sets.table) s = SetEntry();
  g_sets.newVariables.clear();
  g_sets.count = 0;
  g_sets.loaded = 0;
  g_sets.allVisible = 1;
  g_sets.readIncomplete = false;
}

void _APPLYUSEDSETS() {
  if (!procLoaded(kUseProc)) return;
  const std::vector<std::string> inUse = inUseNames(true);
  g_sets.allVisible = 0;
  std::vector<DlgDictEntry>& entries = _DLGDICT.entries;
  const size_t n = std::min(entries.size(), size_t(std::max(_DLGDICT.entriesUsed, 0)));
  // The visible words before; a copy that cannot be had leaves them all as
  // they are.
  std::vector<int16_t> before;
  try {
    before.resize(n);
  } catch (const std::bad_alloc&) {
    return;
  }
  // entries by name, for the members' look-ups; deleted entries take part
  // in no rule
  std::unordered_map<std::string_view, std::vector<int32_t>> byName;
  byName.reserve(n);
  for (size_t e = 0; e < n; ++e) {
    before[e] = entries[e].visible;
    const int16_t t = entries[e].type;
    if (t == kTypeNumeric || t == kTypeShortString || t == kTypeLongString) entries[e].visible = 0;
    if (t != 0) byName[entries[e].name].push_back(int32_t(e));
  }
  auto show = [&](const std::string& name) {
    const auto it = byName.find(name);
    if (it == byName.end()) return;
    for (int32_t e : it->second) entries[size_t(e)].visible = 1;
  };
  auto raiseAll = [&](bool add) {
    for (size_t e = 0; e < n; ++e) {
      const int16_t t = entries[e].type;
      if (t == 0 || (t & 7) != t) continue;
      entries[e].visible = add ? int16_t(entries[e].visible + (entries[e].visible < kNewlyVisible ? 1 : 0)) : 1;
    }
  };
  for (const std::string& name : inUse) {
    if (!g_sets.allName.empty() && name == g_sets.allName) {
      g_sets.allVisible = 1;
      raiseAll(true);
      break;
    }
    if (!g_sets.newName.empty() && name == g_sets.newName) {
      for (const std::string& v : g_sets.newVariables) show(v);
      continue;
    }
    for (int16_t i = 0; i < g_sets.count; ++i) {
      const SetEntry& s = g_sets.table[size_t(i)];
      if (s.name != name) continue;
      if (s.members)
        for (const std::string& m : *s.members) show(m);
      break;
    }
  }
  if (inUse.empty()) {
    g_sets.allVisible = 1;
    raiseAll(false);
  }
  for (size_t e = 0; e < n; ++e)
    if (entries[e].type != 0 && before[e] == 0 && entries[e].visible != 0) entries[e].visible = kNewlyVisible;
}

int16_t _ISVARINUSEDSETS(const char* name) {
  if (!procLoaded(kUseProc) || g_sets.loaded == 0) return 1;
  if (g_sets.count == 0) return 1;
  const std::string_view var = name != nullptr ? name : "";
  for (const std::string& used : inUseNames(false)) {
    if (!g_sets.allName.empty() && used == g_sets.allName) return 1;
    if (!g_sets.newName.empty() && used == g_sets.newName) {
      for (const std::string& v : g_sets.newVariables)
        if (v == var) return 1;
      continue;
    }
    for (int16_t i = 0; i < g_sets.count; ++i) {
      const SetEntry& s = g_sets.table[size_t(i)];
      if (s.name != used || !s.members) continue;
      for (const std::string& m : *s.members)
        if (m == var) return 1;
    }
  }
  return 0;
}

void _ADDNEWVARTOSETS(const char* name) {
  if (name == nullptr) return;
  for (const std::string& v : g_sets.newVariables)
    if (v == name) return;
  g_sets.newVariables.emplace_back(name);
}

void _REFRESHOPENDIALOGS() {
  for (int32_t p = 1; p < kProcCount; ++p) {
    if (!procLoaded(p)) continue;
    ProcRecord& rec = _PROCEDUREVECTOR[p];
    if (rec.state == 0 || rec.state == -2) continue;
    _REFRESHDLGLISTS(p);
    if (mainWindow(p) != 0) rec.refreshFlags = int16_t(rec.refreshFlags | 1);
  }
}

void _NEWSETSNOTIFY() {
  if (_DLGDICT.entriesUsed <= 0) return;
  for (int32_t p : {kDefineProc, kUseProc}) {
    if (!procLoaded(p)) continue;
    // the open dialog closes now, through its own close path, so that its
    // working values and snapshots go with it before the image is unloaded
    if (const WINDOW win = mainWindow(p)) {
      EVENT ev;
      ev.type = E_CLOSE;
      _EVENTMAPPER_CB(win, &ev);
    }
    if (procLoaded(p)) _UNLOADPROCIMAGE(p);
    _CLEARPROCRECORD(p);
  }
  const bool allVisible = g_sets.allVisible == 1;
  _CLEARSETSINFO();
  if (allVisible) return;
  _VDISABLEDLGMENUS(0);
  _INITDLGDICT();
  _VENABLEDLGMENUS();
  _BUILDDLGDICT();
}

}  // extern "C"
