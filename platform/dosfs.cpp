// The DOS file system of the headless platform, over folders of the host's:
// drive C: is the world's sandbox, any other drive a folder beside it.  Each
// drive keeps its own current directory and one drive is current; relative
// paths are taken from there, never from the process's working directory,
// which nothing here reads or changes.  Names are upper case in the DOS view
// and match the host's entries ignoring case; wildcards follow the DOS
// rules ("*.*" matches a name without an extension, "*." only such names).
#include "platform/world_state.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "platform/testing/files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// Where the library keeps the two listing flags; null until it says.
const int16_t* g_bracketsFlag = nullptr;
// Both are kept as pointers and read at each listing, so a change of the library's flags applies
// to the next LIST_FILES. The flags must outlive their registration here.
const int16_t* g_drivesFlag = nullptr;
// Procedure instances handed out and not yet freed.
std::unordered_multiset<FARPROC>& instances() {
  // A multiset, because the same procedure may be made into an instance several times and each one
  // needs its own free.
  static std::unordered_multiset<FARPROC> live;
  return live;
}

bool isDriveLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Both slashes separate and empty parts are dropped, so "\A\\B\" gives "A" and "B". The loop ends
// because a search without a hit moves i past the end.
std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i <= text.size()) {
    size_t j = text.find_first_of("\\/", i);
    if (j == std::string::npos) j = text.size();
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// Characters that no DOS path holds.
bool badPathText(const std::string& p) {
  for (unsigned char c : p)
    if (c < 0x20 || std::strchr("<>|\"", c) != nullptr) return true;
  return false;
}

// One part of a name (base or extension) against its pattern: "?" stands for
// one character or none at the end, "*" for the rest.
bool matchPart(const std::string& pat, const std::string& name) {
  size_t n = 0;
  for (size_t i = 0; i < pat.size(); ++i) {
    if (pat[i] == '*') return true;
    if (pat[i] == '?') {
      if (n < name.size()) ++n;
      continue;
    }
    if (n >= name.size() || pat[i] != name[n]) return false;
    ++n;
  }
  return n == name.size();
}

void splitExt(const std::string& s, std::string* base, std::string* ext) {
  // Splits at the last dot. "NAME" and "NAME." both get an empty extension, which is why "*."
  // finds names without one.
  const size_t dot = s.rfind('.');
  if (dot == std::string::npos) {
    *base = s;
    ext->clear();
  } else {
    *base = s.substr(0, dot);
    *ext = s.substr(dot + 1);
  }
}

}  // namespace

namespace plat::detail {

// Makes a path absolute by text alone: neither the drive nor the names need exist, and the names
// keep their case. Callers that compare or store paths put the result in upper case.
std::string dosResolve(const std::string& path) {
  World& world = w();
  DosFs& dos = world.dos;
  char drive = dos.currentDrive;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':' && isDriveLetter(rest[0])) {
    drive = char(std::toupper(static_cast<unsigned char>(rest[0])));
    rest = rest.substr(2);
  }
  std::vector<std::string> names;
  // A path without a leading slash starts from its own drive's directory, even when another drive
  // is current. With "\DATA" current on D, "D:NEW" gives "D:\DATA\NEW" and "D:" alone gives
  // "D:\DATA".
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    auto it = dos.cwd.find(drive);
    if (it != dos.cwd.end()) names = splitNames(it->second);
  }
  for (std::string& part : splitNames(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to remove, so ".." stays there instead of failing.
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(part);
  }
  std::string out = std::string(1, drive) + ":\\";
  // Separators go between names, so a root is the one result that ends in a backslash. Code that
  // appends a name tests for a length above 3 for this reason.
  for (size_t i = 0; i < names.size(); ++i) out += (i ? "\\" : "") + names[i];
  return out;
}

// Gives the upper-case absolute form used as the key for attributes and current directories. It
// fails for an empty path, a leading "/", a forbidden character or an unknown drive, and then
// leaves the output as it was.
bool dosCanonical(const std::string& path, std::string* out) {
  if (path.empty() || path[0] == '/' || badPathText(path)) return false;
  std::string full = upper(dosResolve(path));
  if (!w().dos.drives.count(full[0])) return false;
  *out = std::move(full);
  return true;
}

std::string dosHostRoot(char drive) {
  World& world = w();
  drive = char(std::toupper(static_cast<unsigned char>(drive)));
  if (drive == 'C') return world.sandbox;
  // These folders lie inside the sandbox, which is also the root of C:. Their leading dot keeps
  // them out of its listings.
  return world.sandbox + "/.drive-" + std::string(1, char(std::tolower(static_cast<unsigned char>(drive))));
}

// The attributes of a canonical path; false when it does not exist.
bool dosAttributes(const std::string& canonical, uint16_t* attributes) {
  World& world = w();
  auto given = world.dos.attributes.find(canonical);
  std::error_code ec;
  const std::string host = mapPath(canonical);
  const fs::file_status st = fs::status(host, ec);
  if (ec || !fs::exists(st)) return false;
  uint16_t a = fs::is_directory(st) ? FA_DIRECTORY : FA_ARCHIVE;
  // Attributes set by the testing side replace the host's entirely, the directory bit included,
  // but they do not make an absent path exist.
  if (given != world.dos.attributes.end()) a = given->second;
  *attributes = a;
  return true;
}

}  // namespace plat::detail

using namespace plat::detail;

// ---- attributes and procedure instances -------------------------------------------------------------
uint16_t DosGetFileAttr(const char* oemPath, uint16_t* attributes) {
  // Returns 0 when the path exists, 2 when just the last name is missing and 3 when the path is
  // invalid or its parent is no directory. The output is written on 0 alone and may be null.
  std::string full;
  if (!oemPath || !dosCanonical(oemPath, &full)) return 3;
  uint16_t a = 0;
  if (dosAttributes(full, &a)) {
    if (attributes) *attributes = a;
    return 0;
  }
  const size_t slash = full.rfind('\\');
  // The root keeps its backslash: "C:\A.TXT" has the parent "C:\".
  std::string parent = full.substr(0, slash == 2 ? 3 : slash);
  uint16_t pa = 0;
  return dosAttributes(parent, &pa) && (pa & FA_DIRECTORY) ? 2 : 3;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
  // The procedure's own address serves as the instance; it is recorded just so that frees can be
  // matched with makes. Null is handed back unrecorded.
  if (proc) instances().insert(proc);
  return proc;
}

void FreeProcInstance(FARPROC instance) {
  auto& live = instances();
  auto it = live.find(instance);
  if (it == live.end()) {
    w().error("FreeProcInstance of an instance not made or already freed");
    return;
  }
  // Erasing by iterator removes one entry. Erasing by value would drop every instance of the same
  // procedure.
  live.erase(it);
}

// ---- directories ----------------------------------------------------------------------------------
int16_t GET_DIR(DIRECTORY* dir) {
  World& world = w();
  if (!dir) return 0;
  if (world.dos.failGetDir > 0) {
    --world.dos.failGetDir;
    return 0;
  }
  // A drive letter with nothing after it resolves to that drive's current directory.
  copyCut(dir->path, sizeof dir->path, upper(dosResolve(std::string(1, world.dos.currentDrive) + ":")));
  return 1;
}

int16_t DIR_TO_STR(const DIRECTORY* dir, char* buffer, int32_t size) {
  if (!dir || !buffer || size <= 0) return 0;
  // The length is bounded by the array, so a path without a terminator is not read past its end.
  const size_t n = strnlen(dir->path, sizeof dir->path);
  // The text is copied whole or not at all: "C:\DATA" has 7 characters and needs a size of 8, and
  // a smaller buffer becomes an empty string.
  if (n + 1 > size_t(size)) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, dir->path, n);
  buffer[n] = '\0';
  return 1;
}

// Checks the form of the path and not whether the directory exists; CHG_DIR does that. On failure
// the record is left unchanged.
int16_t STR_TO_DIR(const char* text, DIRECTORY* dir) {
  std::string full;
  if (!text || !*text || !dir || !dosCanonical(text, &full)) return 0;
  if (full.find_first_of("*?") != std::string::npos || full.size() + 1 > sizeof dir->path) return 0;
  copyCut(dir->path, sizeof dir->path, full);
  return 1;
}

int16_t CHG_DIR(const DIRECTORY* dir) {
  std::string full;
  if (!dir || !dosCanonical(std::string(dir->path, strnlen(dir->path, sizeof dir->path)), &full)) return 0;
  uint16_t a = 0;
  if (!dosAttributes(full, &a) || !(a & FA_DIRECTORY)) return 0;
  DosFs& dos = w().dos;
  // Drive and directory change together, after all the checks, so a failed call changes neither.
  // The directory is stored without its drive: "D:\DATA" is kept as "\DATA" under D.
  dos.currentDrive = full[0];
  dos.cwd[full[0]] = full.substr(2);
  return 1;
}

void SET_LIST_FILES_FLAGS(const int16_t* brackets, const int16_t* drives) {
  g_bracketsFlag = brackets;
  g_drivesFlag = drives;
}

// Lists the current directory and nothing else, so a caller must change there first. A result of 0
// means failure; a listing without matches is an empty list.
SLIST LIST_FILES(const char*, const char* pattern, int16_t directories) {
  World& world = w();
  std::string pat = upper(pattern ? pattern : "");
  if (world.dos.failListings > 0) {
    --world.dos.failListings;
    world.dos.listingFailures.push_back(pat);
    return 0;
  }
  // only the name part of a pattern is matched
  if (const size_t cut = pat.find_last_of("\\:"); cut != std::string::npos) pat = pat.substr(cut + 1);
  std::string patBase, patExt;
  splitExt(pat, &patBase, &patExt);
  auto matches = [&](const std::string& name) {
    if (pat.empty()) return true;
    std::string base, ext;
    splitExt(name, &base, &ext);
    return matchPart(patBase, base) && matchPart(patExt, ext);
  };

  const std::string here = upper(dosResolve(std::string(1, world.dos.currentDrive) + ":"));
  std::vector<std::string> names;
  std::error_code ec;
  // The error-code forms keep host errors from throwing. An error ends the loop, and the check
  // after it then discards the names gathered so far.
  for (fs::directory_iterator it(mapPath(here), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = upper(it->path().filename().string());
    if (name.empty() || name[0] == '.') continue;  // the drives' folders and host dot files
    // the entry's own status: no second look-up of its name per entry
    std::error_code sec;
    const bool hostDir = it->is_directory(sec);
    // An entry whose kind cannot be read is left out without failing the listing.
    if (sec) continue;
    uint16_t a = hostDir ? FA_DIRECTORY : FA_ARCHIVE;
    if (!world.dos.attributes.empty()) {
      // The key must have the form that fileAttributes stores, so a root, which already ends in a
      // backslash, gets no second one.
      auto given = world.dos.attributes.find(here + (here.size() > 3 ? "\\" : "") + name);
      if (given != world.dos.attributes.end()) a = given->second;
    }
    const bool isDir = (a & FA_DIRECTORY) != 0;
    // One call returns either directories or files. Hidden, system and volume entries are left out
    // of file listings, while a directory with those attributes is still listed.
    if (isDir != (directories != 0)) continue;
    if (!isDir && (a & (FA_HIDDEN | FA_SYSTEM | FA_VOLUME))) continue;
    if (!matches(name)) continue;
    names.push_back(std::move(name));
  }
  if (ec) {
    world.dos.listingFailures.push_back(pat);
    return 0;
  }
  // The host gives entries in no fixed order, so sorting makes the result repeatable. It happens
  // before the brackets are added, and the parent entry and the drives keep their places at the
  // two ends.
  std::sort(names.begin(), names.end());
  SLIST list = SLIST_NEW();
  if (!list) return 0;
  // Both flags matter to directory listings alone, and one not yet registered counts as off.
  const bool brackets = directories && g_bracketsFlag && *g_bracketsFlag;
  const bool drives = directories && g_drivesFlag && *g_drivesFlag;
  if (brackets) SLIST_ADD(list, 0, "[..]", 0);
  for (const std::string& n : names) SLIST_ADD(list, 0, (brackets ? "[" + n + "]" : n).c_str(), 0);
  if (drives)
    for (char d : world.dos.drives) {
      const std::string item = std::string("[-") + char(std::tolower(static_cast<unsigned char>(d))) + "-]";
      SLIST_ADD(list, 0, item.c_str(), 0);
    }
  return list;
}

// ---- testing side ---------------------------------------------------------------------------------------
namespace plat::testing {

// Anything but a letter is ignored. The drive's folder is created at once so that its root exists
// for CHG_DIR and for listings.
void addDrive(char letter) {
  World& world = w();
  const char d = char(std::toupper(static_cast<unsigned char>(letter)));
  if (!isDriveLetter(d)) return;
  world.dos.drives.insert(d);
  std::error_code ec;
  fs::create_directories(dosHostRoot(d), ec);
}

void makeDirectory(const std::string& dosPath) {
  std::error_code ec;
  fs::create_directories(mapPath(dosResolve(dosPath)), ec);
}

// False leaves the current drive and directory as they were.
bool currentDirectory(const std::string& dosDir) {
  DIRECTORY d;
  return STR_TO_DIR(dosDir.c_str(), &d) && CHG_DIR(&d);
}

std::string currentDirectory() { return upper(dosResolve(std::string(1, w().dos.currentDrive) + ":")); }

std::string driveDirectory(char drive) { return upper(dosResolve(std::string(1, drive) + ":")); }

void fileAttributes(const std::string& dosPath, uint16_t attributes) {
  // The path need not exist yet: the attributes take effect once a file or directory of that name
  // is there.
  w().dos.attributes[upper(dosResolve(dosPath))] = attributes;
}

// Each listing uses up one of the count, so 2 makes the next two fail and the third work again.
void failListings(int count) { w().dos.failListings = count; }
void failGetDir(int count) { w().dos.failGetDir = count; }
const std::vector<std::string>& listingFailures() { return w().dos.listingFailures; }
int liveProcInstances() { return int(instances().size()); }

}  // namespace plat::testing
