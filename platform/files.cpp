// The file layer: host paths ("C:\DIR\FILE.EXT") map case-insensitively onto
// the world's sandbox directory, which stands in for drive C:; a plain host
// path ("/tmp/x/FILE") is used as it stands.  A relative DOS path is taken
// from its drive's current directory (dosfs.cpp).  Also WIN.INI profile strings and
// the tick clock.
#include "platform/world_state.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat::detail {

namespace {
// The entry of dir whose name equals name ignoring case; name itself when none.
std::string matchEntry(const std::string& dir, const std::string& name) {
  // An exact match wins, so where a directory holds names differing only in case, the one asked
  // for is taken. A name with no match comes back unchanged, which lets the caller create a new
  // file spelled as given.
  std::error_code ec;
  if (fs::exists(dir + "/" + name, ec)) return name;
  std::string want = upper(name);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (upper(entry) == want) return entry;
  }
  return name;
}
}  // namespace

// The result need not exist on the host. An empty result means either an empty path or a DOS path
// with no sandbox set.
std::string mapPath(const std::string& path) {
  if (path.empty()) return path;
  if (path[0] == '/') return path;
  World& world = w();
  if (world.sandbox.empty()) return std::string();  // no drive C: to map onto
  // A relative DOS path lies in its drive's current directory.
  std::string rest = dosResolve(path);
  std::string root = world.sandbox;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    char drive = char(std::toupper(static_cast<unsigned char>(rest[0])));
    // Drives other than C: live in a hidden directory inside the sandbox, made on first use:
    // "D:\A.TXT" becomes ".drive-d/A.TXT" under the sandbox root.
    if (drive != 'C') {
      root = world.sandbox + "/.drive-" + std::string(1, char(std::tolower(drive)));
      std::error_code ec;
      fs::create_directories(root, ec);
    }
    rest = rest.substr(2);
  }
  std::string out = root;
  size_t i = 0;
  // The last part ends at rest.size(), after which i is one past it and the loop stops. Doubled or
  // trailing separators yield empty parts, which are skipped.
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string::npos) j = rest.size();
    std::string part = rest.substr(i, j - i);
    if (!part.empty() && part != ".") {
      if (part == "..") {
        // At the root ".." does nothing, so "C:\..\..\X" maps to X directly under the root and the
        // parts cannot climb out of the sandbox.
        if (out.size() > root.size()) out = out.substr(0, out.rfind('/'));
      } else {
        // Each part is looked up in the host directory found so far, so case is ignored at every
        // level and not just for the file name.
        out += "/" + matchEntry(out, part);
      }
    }
    i = j + 1;
  }
  return out;
}

}  // namespace plat::detail

using namespace plat::detail;

// ---- byte-level access ------------------------------------------------------------------------
int32_t plat_open(const char* path, bool write) {
  // Neither mode creates or truncates: opening for writing needs an existing file and keeps its
  // contents. Callers get an id from world.files, not the host descriptor.
  if (!path || !*path) return -1;
  World& world = w();
  std::string host = mapPath(path);
  int fd = write ? ::open(host.c_str(), O_RDWR | O_CLOEXEC)
                 : ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  // The host lets a directory be opened for reading, so it has to be turned away here.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  int32_t id = world.nextFd++;
  world.files[id] = fd;
  return id;
}

int32_t plat_read(int32_t fd, void* buffer, int32_t count) {
  World& world = w();
  auto it = world.files.find(fd);
  if (it == world.files.end() || count < 0 || (!buffer && count > 0)) return -1;
  // A negative budget means no limit. With 10 bytes left, a read of 16 returns up to 10; once the
  // budget is 0, a further read of one byte or more fails.
  if (world.readBudget >= 0) {
    if (world.readBudget == 0 && count > 0) return -1;
    if (count > world.readBudget) count = int32_t(world.readBudget);
  }
  int32_t total = 0;
  // The host may deliver fewer bytes than asked, so reading goes on until the count is met or the
  // file ends. A result below count is therefore the end of the file or the budget's cut.
  while (total < count) {
    ssize_t n = ::read(it->second, static_cast<char*>(buffer) + total, size_t(count - total));
    if (n < 0) return -1;
    if (n == 0) break;
    total += int32_t(n);
  }
  if (world.readBudget >= 0) world.readBudget -= total;
  return total;
}

int32_t plat_write(int32_t fd, const void* buffer, int32_t count) {
  World& world = w();
  auto it = world.files.find(fd);
  if (it == world.files.end() || count < 0 || (!buffer && count > 0)) return -1;
  int32_t total = 0;
  // The caller gets the full count or -1, never a partial count, though some bytes may already be
  // in the file on failure. Treating 0 as an error keeps the loop from spinning.
  while (total < count) {
    ssize_t n = ::write(it->second, static_cast<const char*>(buffer) + total, size_t(count - total));
    if (n <= 0) return -1;
    total += int32_t(n);
  }
  return total;
}

int64_t plat_seek(int32_t fd, int64_t offset) {
  World& world = w();
  auto it = world.files.find(fd);
  if (it == world.files.end() || offset < 0) return -1;
  off_t r = ::lseek(it->second, off_t(offset), SEEK_SET);
  return r < 0 ? -1 : int64_t(r);
}

int32_t plat_close(int32_t fd) {
  World& world = w();
  auto it = world.files.find(fd);
  if (it == world.files.end()) return -1;
  ::close(it->second);
  // Once the id is erased, later reads, writes, seeks and closes with it return -1.
  world.files.erase(it);
  return 0;
}

namespace {
// A stream over a host stream that honours the world's read and write
// budgets, so that tests can make a read or a write fail part way.
struct BudgetStream {
  std::FILE* file = nullptr;
  // Remembers a failed write until the close, so budgetClose can report it even when the host
  // stream itself closes well.
  bool failed = false;
};
ssize_t budgetRead(void* cookie, char* buffer, size_t size) {
  auto* s = static_cast<BudgetStream*>(cookie);
  World& world = w();
  if (world.readBudget >= 0) {
    // A spent budget must give an error here, since returning 0 would look like an ordinary end of
    // file.
    if (world.readBudget == 0 && size > 0) return -1;
    if (int64_t(size) > world.readBudget) size = size_t(world.readBudget);
  }
  const size_t n = std::fread(buffer, 1, size, s->file);
  if (n == 0 && std::ferror(s->file)) return -1;
  if (world.readBudget >= 0) world.readBudget -= int64_t(n);
  return ssize_t(n);
}
ssize_t budgetWrite(void* cookie, const char* buffer, size_t size) {
  auto* s = static_cast<BudgetStream*>(cookie);
  World& world = w();
  // A write larger than the budget is cut to what is left: with 100 bytes left, 4096 become 100,
  // and the next write is cut to 0 and marks the stream failed.
  if (world.writeBudget >= 0 && int64_t(size) > world.writeBudget) size = size_t(world.writeBudget);
  if (size == 0) {
    s->failed = true;
    return -1;
  }
  const size_t n = std::fwrite(buffer, 1, size, s->file);
  if (world.writeBudget >= 0) world.writeBudget -= int64_t(n);
  if (n == 0) s->failed = true;
  return n == 0 ? -1 : ssize_t(n);
}
int budgetClose(void* cookie) {
  auto* s = static_cast<BudgetStream*>(cookie);
  // Closing flushes the host stream, so its result counts too. The cookie is owned by the wrapped
  // stream and is freed here, after its flag has been read.
  const int r = std::fclose(s->file);
  const bool failed = s->failed;
  delete s;
  return r != 0 || failed ? -1 : 0;
}
}  // namespace

// The budget is looked at when the file is opened: a stream opened while its budget is negative is
// the plain host stream and stays unlimited even if a budget is set later.
std::FILE* plat_fopen(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  std::FILE* f = std::fopen(mapPath(path).c_str(), mode);
  if (f == nullptr) return nullptr;
  World& world = w();
  // A mode such as "r+" counts as writing, so the write budget decides whether to wrap; once
  // wrapped, reads and writes each keep to their own budget.
  const bool writing = std::strpbrk(mode, "wa+") != nullptr;
  if ((writing ? world.writeBudget : world.readBudget) < 0) return f;
  auto* s = new BudgetStream{f};
  // With no seek function the wrapped stream can be used only in sequence.
  cookie_io_functions_t io{budgetRead, budgetWrite, nullptr, budgetClose};
  std::FILE* wrapped = fopencookie(s, mode, io);
  // Without a wrapped stream budgetClose will not run, so the host stream and the cookie are
  // released by hand.
  if (wrapped == nullptr) {
    std::fclose(f);
    delete s;
  }
  return wrapped;
}

int32_t plat_rename(const char* from, const char* to) {
  if (!from || !*from || !to || !*to) return -1;
  const std::string a = mapPath(from), b = mapPath(to);
  if (a.empty() || b.empty()) return -1;
  return std::rename(a.c_str(), b.c_str()) == 0 ? 0 : -1;
}

int32_t plat_remove(const char* path) {
  if (!path || !*path) return -1;
  std::string host = mapPath(path);
  std::error_code ec;
  // Directories and missing files are refused. The deletion is logged after it succeeds, with the
  // path as the caller wrote it.
  if (!fs::is_regular_file(host, ec)) return -1;
  if (!fs::remove(host, ec)) return -1;
  w().deleted.push_back(path);
  w().line("delete " + plat::testing::quote(path));
  return 0;
}

// ---- OpenFile -------------------------------------------------------------------------------------
HFILE OpenFile(const char* path, OFSTRUCT* of, uint16_t style) {
  if (!path || !*path) return -1;
  World& world = w();
  // The path is stored as given, before the outcome is known, so it is filled in even when the
  // call fails.
  if (of) copyCut(of->szPathName, sizeof of->szPathName, path);
  std::string host = mapPath(path);
  std::error_code ec;
  std::string base = upper(fs::path(host).filename().string());
  // A loaded module counts as existing without a file in the sandbox, unless it is listed as
  // missing; this matters for OF_EXIST alone.
  bool module = world.modules.count(base) && !world.missingModules.count(base);
  // Deleting is tested first, so a style with both OF_DELETE and OF_EXIST deletes.
  if (style & OF_DELETE) {
    return plat_remove(path) == 0 ? 1 : -1;
  }
  if (style & OF_EXIST) {
    if (module || fs::is_regular_file(host, ec)) return 5;  // a handle, closed again at once
    return -1;
  }
  return plat_open(path, (style & (OF_WRITE | OF_READWRITE)) != 0);
}

// ---- WIN.INI ----------------------------------------------------------------------------------------
int32_t GetProfileString(const char* section, const char* key, const char* dflt, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  World& world = w();
  std::string value = dflt ? dflt : "";
  // Names are looked up in lower case, so entries of winIni must be stored that way. A null
  // section or key gives the default, and the length returned is that of the text after any cut.
  if (section && key) {
    auto s = world.winIni.find(lower(section));
    if (s != world.winIni.end()) {
      auto k = s->second.find(lower(key));
      if (k != s->second.end()) value = k->second;
    }
  }
  copyCut(buffer, size, value);
  return int32_t(std::strlen(buffer));
}

// ---- clock and beeps --------------------------------------------------------------------------------
uint32_t GetTickCount() {
  World& world = w();
  // The clock moves on after it is read: with tick 1000 and tickStep 55, two calls give 1000 and
  // 1055, so a loop waiting for time to pass can end.
  uint32_t now = world.tick;
  world.tick += world.tickStep;
  return now;
}

void MessageBeep(uint16_t) {
  World& world = w();
  ++world.beeps;
  world.line("beep");
}

// ---- keyboard-driver texts ------------------------------------------------------------------------
void AnsiToOem(const char* ansi, char* oem) {
  // The bytes are copied without translation, terminator included. memmove allows the two buffers
  // to overlap.
  if (ansi && oem && ansi != oem) std::memmove(oem, ansi, std::strlen(ansi) + 1);
}
void OemToAnsi(const char* oem, char* ansi) {
  if (oem && ansi && oem != ansi) std::memmove(ansi, oem, std::strlen(oem) + 1);
}
char* AnsiUpper(char* text) {
  // Works in place and changes a to z only; accented letters keep their bytes.
  if (!text) return text;
  for (char* p = text; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
  return text;
}
