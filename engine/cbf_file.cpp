// Reader of the dialog-definition file: header and procedure map at start-up,
// one procedure block (head, dialogs and vectors, ops and syntax) per load.
// All file access goes through the platform's byte-level file layer.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "engine/cbf_format.h"
#include "platform/win16.h"
#include "quordlg/cbf.h"

namespace {

constexpr size_t kTraceBuffer = 1024;
constexpr size_t kTraceHistory = 16;
// The version text with its terminating NUL: all nine bytes must match.
constexpr char kVersionBytes[9] = {'0', '6', '.', '0', '0', '.', '0', '0', '\0'};
constexpr int16_t kTraceLevel = 2;   // diagnostics of a failed open
constexpr int16_t kPositionLevel = 1;  // file positions of the block readers

std::deque<std::string>& traceHistory() {
  static std::deque<std::string> h;
  return h;
}

bool handleUsable(const CbfHandle* h) {
  return h != nullptr && uint16_t(h->magic) == cbf::kMagic && h->one == 1 && h->fd != -1;
}

// Closes the descriptor and leaves the handle in its closed state, so that a
// handle never keeps a descriptor the file layer may hand out again.
void closeHandle(CbfHandle* h) {
  if (h->fd != -1) plat_close(h->fd);
  h->fd = -1;
  h->entries = 0;
  h->trace = 0;
}

// Reads exactly n bytes; false on a short read or an error.
bool readExact(int32_t fd, void* buffer, int64_t n) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (n > 0) {
    int32_t chunk = n > 0x40000000 ? 0x40000000 : int32_t(n);
    int32_t got = plat_read(fd, p, chunk);
    if (got <= 0) return false;
    p += got;
    n -= got;
  }
  return true;
}

// Seeks from the file start; true only when the file lands exactly there.
bool seekExact(int32_t fd, int64_t offset) {
  if (offset < 0) return false;
  return plat_seek(fd, offset) == offset;
}

// Validates the handle and the procedure index and decodes the index's map
// entry.  The map buffer holds the handle's N entries.
bool procEntry(int32_t proc, const uint8_t* map, const CbfHandle* h, cbf::MapEntry* e) {
  if (!handleUsable(h) || map == nullptr) return false;
  if (proc < 0 || proc >= h->entries) return false;
  *e = cbf::mapEntry(map, proc);
  return true;
}

// Shared by the dialogs and the ops-and-syntax readers: size query, or a
// read of `size` bytes at block offset + `at`.
int16_t readPart(int32_t proc, const uint8_t* map, const int32_t* head, uint8_t* buffer, int32_t* capacity,
                 const CbfHandle* h, int64_t at, int64_t size, const char* traceFormat) {
  cbf::MapEntry e;
  if (head == nullptr || capacity == nullptr || !procEntry(proc, map, h, &e)) return 0;
  if (at < 0 || at > INT32_MAX || size < 0 || size > INT32_MAX) return 0;
  if (buffer == nullptr) {
    *capacity = int32_t(size);
    return 1;
  }
  int64_t position = int64_t(e.offset) + cbf::kBlockHeadSize + at;
  if (e.offset < 0 || !seekExact(h->fd, position)) return 0;
  if (h->trace) _CBFTRACE(kPositionLevel, traceFormat, long(position));
  if (*capacity < size) return 0;
  return readExact(h->fd, buffer, size) ? 1 : 0;
}

}  // namespace

namespace cbf {

std::string cbf_last_trace() { return traceHistory().empty() ? std::string() : traceHistory().back(); }

std::vector<std::string> cbf_recent_traces() {
  return std::vector<std::string>(traceHistory().begin(), traceHistory().end());
}

void cbf_clear_traces() { traceHistory().clear(); }

}  // namespace cbf

extern "C" {

int16_t _CBFTRACE(int16_t level, const char* format, ...) {
  (void)level;
  if (format == nullptr) return 0;
  char text[kTraceBuffer];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  // The message goes nowhere the user could see it; only the short history
  // below keeps it for tests.
  auto& h = traceHistory();
  h.emplace_back(text);
  while (h.size() > kTraceHistory) h.pop_front();
  return 0;
}

int16_t _OPENCBFFILE(const char* path, int16_t update, uint8_t* map, uint16_t* capacity, int16_t trace,
                     CbfHandle* handle) {
  if (handle == nullptr) return CBF_NO_HANDLE;
  // A handle still open from an earlier call gives its descriptor back first.
  if (handleUsable(handle)) closeHandle(handle);
  handle->magic = int16_t(cbf::kMagic);
  handle->one = 1;
  handle->fd = -1;
  handle->entries = 0;
  handle->trace = trace ? 1 : 0;

  const std::string name = path ? path : "QUORDLG.CBF";
  // The update flag opens the existing file for reading and writing.
  int32_t fd = plat_open(name.c_str(), update != 0);
  if (fd != -1 && (fd < 0 || fd > INT16_MAX)) {  // cannot be kept in the handle's word
    plat_close(fd);
    fd = -1;
  }
  if (fd == -1) {
    _CBFTRACE(kTraceLevel, "Open of CBF File %s failed.\n File not found.\n", name.c_str());
    handle->trace = 0;
    return CBF_CANNOT_OPEN;
  }
  handle->fd = int16_t(fd);

  auto fail = [handle](int16_t code, const char* message) {
    _CBFTRACE(kTraceLevel, "%s", message);
    closeHandle(handle);
    return code;
  };
  const char* readError = "Error reading CBF file.\n";

  char version[9];
  if (!readExact(fd, version, sizeof version)) return fail(CBF_READ_ERROR, readError);
  if (std::memcmp(version, kVersionBytes, sizeof version) != 0) {
    _CBFTRACE(kTraceLevel, "CBF file version mismatch. Expected '%s', got '%.8s'\n", cbf::kVersion, version);
    closeHandle(handle);
    return CBF_BAD_VERSION;
  }

  uint8_t word[4];
  if (!readExact(fd, word, 4)) return fail(CBF_READ_ERROR, readError);
  if (cbf::u16(word) != cbf::kMagic || cbf::u16(word + 2) != 1)
    return fail(CBF_BAD_MAGIC, "CBF file magic number is bad.\n");

  if (!readExact(fd, word, 2)) return fail(CBF_READ_ERROR, readError);
  if (cbf::i16(word) != cbf::kRevision) return fail(CBF_BAD_REVISION, "CBF file revision number mismatch.\n");

  if (!readExact(fd, word, 2)) return fail(CBF_READ_ERROR, readError);
  const int16_t entries = cbf::i16(word);
  if (entries < cbf::kMinEntries) return fail(CBF_READ_ERROR, "CBF file proc map too small.\n");
  const int32_t mapBytes = int32_t(entries) * cbf::kMapEntrySize;
  if (mapBytes > kBlockLimit) return fail(CBF_MAP_TOO_BIG, "CBF file proc map too big.\n");
  handle->entries = entries;

  if (map == nullptr) {
    closeHandle(handle);
    if (capacity != nullptr) *capacity = uint16_t(mapBytes);
    return CBF_OK;
  }
  if (capacity == nullptr || *capacity < mapBytes) {
    _CBFTRACE(kTraceLevel, "Attempting to add proc past end of proc map.\n");
    return fail(CBF_MAP_TOO_BIG, "--> Rebuild CBF with bigger map size.\n");
  }
  if (!readExact(fd, map, mapBytes)) return fail(CBF_READ_ERROR, readError);
  return CBF_OK;
}

int16_t _CLOSECBFFILE(CbfHandle* handle) {
  if (!handleUsable(handle)) return 0;
  closeHandle(handle);
  return 1;
}

int16_t _READCBFPROCHEAD(int32_t proc, const uint8_t* map, int32_t* head, CbfHandle* handle) {
  cbf::MapEntry e;
  if (head == nullptr || !procEntry(proc, map, handle, &e)) return 0;
  if (!seekExact(handle->fd, e.offset)) return 0;
  if (handle->trace) _CBFTRACE(kPositionLevel, "Proc head reading from %ld\n", long(e.offset));
  uint8_t bytes[cbf::kBlockHeadSize];
  if (!readExact(handle->fd, bytes, sizeof bytes)) return 0;
  if (cbf::i32(bytes) != proc) return 0;
  for (int i = 0; i < 16; ++i) head[i] = cbf::i32(bytes + 4 + 4 * i);
  return 1;
}

int16_t _READCBFDIALOGS(int32_t proc, const uint8_t* map, const int32_t* head, uint8_t* buffer, int32_t* size,
                        CbfHandle* handle) {
  if (head == nullptr) return 0;
  return readPart(proc, map, head, buffer, size, handle, 0, cbf::dialogsSize(head), "DlgVec read at %ld\n");
}

int16_t _READCBFOPSANDSYNTAX(int32_t proc, const uint8_t* map, const int32_t* head, uint8_t* buffer,
                             int32_t* size, CbfHandle* handle) {
  if (head == nullptr) return 0;
  return readPart(proc, map, head, buffer, size, handle, cbf::dialogsSize(head), cbf::opsAndSyntaxSize(head),
                  "Optable read at %ld\n");
}

}  // extern "C"
