// Variable information of the package's data files, for the package's other
// modules: the header and then one variable per call, without the engine.
//
// Two layouts are read.  Layout A starts with "$FL2"; its variable records
// follow the 176-byte header, each with its label and missing values.
// Layout B starts with a directory of six sections (offset, length): the
// header lies at section 0, 32-byte variable records at section 1, labels
// at section 2.  A file written on a machine of the other byte order is
// recognised by its layout code (A) or its header offset (B), and every
// number is then decoded the other way round.  Numbers are decoded byte by
// byte, never overlaid on the host's integers.
//
// Everything in the file is treated as hostile: counts, lengths and offsets
// are checked against what can be read before they are used, and a file that
// does not hold what it claims reads as a read error (status 3).  No count
// makes a call loop longer than the file is long.
//
// The file is opened read-only for the handle's life; unlike the package's
// original host, the system here has no mandatory deny-write sharing, so
// other writers are not locked out.
#include "quordlg/datafile.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"

struct SysInfoHandle {
  char tag[10];          // "GenFilBlk": every routine refuses a handle without it
  char path[255];        // the path as given, at most 254 characters
  int32_t fd;            // the open file (platform descriptor); -1 none
  int64_t position;      // offset of the next variable record
  struct Section { int32_t offset, length; } sections[6];  // layout B only
  char letter;           // 'S' layout A; layout B: byte 2 of its header
  int32_t layoutCode;    // layout A only
  int16_t swapped;       // 1: the file's numbers are in the other byte order
  int32_t recordCount;   // variable records, continuation records included
  int32_t nextIndex;     // records consumed so far
  int32_t headerNumber;  // kept for the callers' sake; not read here
  char headerText[81];
};

namespace {

constexpr char kTag[10] = "GenFilBlk";
constexpr int32_t kHeaderSize = 176;
constexpr int32_t kRecordSize = 32;
constexpr int32_t kLabelMax = 120;

int32_t le32(const uint8_t* b) {
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
int32_t be32(const uint8_t* b) {
  return int32_t(uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24);
}
int16_t le16(const uint8_t* b) { return int16_t(uint16_t(b[0] | b[1] << 8)); }
int16_t be16(const uint8_t* b) { return int16_t(uint16_t(b[1] | b[0] << 8)); }

int32_t num32(const SysInfoHandle& h, const uint8_t* b) { return h.swapped ? be32(b) : le32(b); }
int16_t num16(const SysInfoHandle& h, const uint8_t* b) { return h.swapped ? be16(b) : le16(b); }

// An 8-byte value into the package's (little-endian) order.
void value8(const SysInfoHandle& h, const uint8_t* from, uint8_t* to) {
  for (int i = 0; i < 8; ++i) to[i] = h.swapped ? from[7 - i] : from[i];
}

bool validHandle(const SysInfoHandle* h) { return h != nullptr && std::memcmp(h->tag, kTag, sizeof kTag) == 0; }

bool seekTo(const SysInfoHandle& h, int64_t offset) { return offset >= 0 && plat_seek(h.fd, offset) == offset; }

// Exactly `count` bytes, or false.
bool readExact(const SysInfoHandle& h, void* buffer, int64_t count) {
  if (count < 0 || count > INT32_MAX) return false;
  return plat_read(h.fd, buffer, int32_t(count)) == int32_t(count);
}

// Whether the file reaches at least to `end` (the byte before it exists):
// how a block too long to read byte by byte is checked without reading it.
bool reaches(const SysInfoHandle& h, int64_t end) {
  uint8_t last = 0;
  return end > 0 && seekTo(h, end - 1) && readExact(h, &last, 1);
}

// The stored name without trailing blanks and NULs; the first character is
// always kept.
void storeName(const uint8_t* stored, char* name) {
  int len = 8;
  while (len > 1 && (stored[len - 1] == ' ' || stored[len - 1] == '\0')) --len;
  std::memcpy(name, stored, size_t(len));
  name[len] = '\0';
}

void headerText(const uint8_t* at, char* text) {
  std::memcpy(text, at, 80);
  text[80] = '\0';
}

// Layout A header: 0 read, 2 not this layout, 3 read error.
int16_t openLayoutA(SysInfoHandle& h) {
  uint8_t head[kHeaderSize];
  h.position = kHeaderSize;
  if (!readExact(h, head, kHeaderSize)) return 3;
  if (std::memcmp(head, "$FL2", 4) != 0) return 2;
  h.swapped = le32(head + 64) > 127 ? 1 : 0;
  h.layoutCode = num32(h, head + 64);
  h.recordCount = num32(h, head + 68);
  h.headerNumber = num32(h, head + 76);
  headerText(head + 92, h.headerText);
  h.letter = 'S';
  return 0;
}

// Layout B directory and header: 0 read, 2 not this layout, 3 read error.
int16_t openLayoutB(SysInfoHandle& h) {
  uint8_t dir[8 + 6 * 8];
  if (!seekTo(h, 0) || !readExact(h, dir, sizeof dir)) return 3;
  const uint8_t* pairs = dir + 8;
  if (le32(pairs) > 256) {
    if (be32(pairs) != 256) return 2;
    h.swapped = 1;
  }
  for (int i = 0; i < 6; ++i) {
    h.sections[i].offset = num32(h, pairs + 8 * i);
    h.sections[i].length = num32(h, pairs + 8 * i + 4);
  }
  uint8_t head[kHeaderSize];
  if (!seekTo(h, h.sections[0].offset) || !readExact(h, head, kHeaderSize)) return 3;
  h.letter = char(head[2]);
  h.recordCount = num16(h, head + 84);
  h.headerNumber = num16(h, head + 88);
  headerText(head + 96, h.headerText);
  h.position = h.sections[1].offset;
  return 0;
}

// One record of layout A: 0 a variable, 1 a continuation record (read
// another), -1 none left, 3 read error.
int16_t nextLayoutA(SysInfoHandle& h, SysVarInfo* out) {
  if (int64_t(h.nextIndex) + 1 > h.recordCount) return -1;
  out->label[0] = '\0';
  std::memset(out->missing, 0, sizeof out->missing);
  ++h.nextIndex;
  if (!seekTo(h, h.position)) return 3;
  uint8_t rec[kRecordSize];
  if (!readExact(h, rec, kRecordSize)) return 3;
  const int32_t type = num32(h, rec + 4);
  out->type = type;
  out->printFormat = num32(h, rec + 16);
  storeName(rec + 24, out->name);

  const bool hasLabel = le32(rec + 8) != 0;  // only tested for nonzero
  const int64_t count = num32(h, rec + 12);
  const int64_t values = count < 0 ? -count : count;
  const bool lengthWord = hasLabel && h.layoutCode != 1;
  int64_t padded = 0;  // the label's bytes in the file
  int64_t labelRead = 0;
  if (hasLabel) {
    int64_t length = kLabelMax;
    if (lengthWord) {
      uint8_t word[4];
      if (!readExact(h, word, 4)) return 3;
      length = num32(h, word);
      if (length < 0) return 3;  // a damaged file: no byte count below zero
      padded = (length + 3) / 4 * 4;
    } else {
      padded = kLabelMax;
    }
    labelRead = padded < kLabelMax ? padded : kLabelMax;
    char label[kLabelMax];
    if (!readExact(h, label, labelRead)) return 3;
    const int64_t kept = length < kLabelMax ? length : kLabelMax;
    std::memcpy(out->label, label, size_t(kept));
    out->label[kept] = '\0';
  }
  const int64_t valuesAt = h.position + kRecordSize + (lengthWord ? 4 : 0) + padded;
  if (values != 0) {
    if (labelRead < padded && !seekTo(h, valuesAt)) return 3;
    const int64_t stored = values < 3 ? values : 3;
    uint8_t raw[3][8];
    if (!readExact(h, raw, 8 * stored)) return 3;
    // the values past the third are not kept, but must be in the file
    if (values > stored && !reaches(h, valuesAt + 8 * values)) return 3;
    for (int64_t i = 0; i < stored; ++i) value8(h, raw[i], out->missing[i]);
  }
  h.position = valuesAt + 8 * values;
  return type < 0 ? 1 : 0;
}

// One record of layout B: 0 a variable, 1 a skipped record, -1 none left,
// 3 read error.
int16_t nextLayoutB(SysInfoHandle& h, SysVarInfo* out) {
  if (int64_t(h.nextIndex) + 1 > h.recordCount) return -1;
  out->label[0] = '\0';
  ++h.nextIndex;
  if (!seekTo(h, h.position)) return 3;
  uint8_t rec[kRecordSize];
  if (!readExact(h, rec, kRecordSize)) return 3;
  const int32_t format = num32(h, rec + 12);
  out->printFormat = format;
  value8(h, rec + 24, out->missing[0]);
  storeName(rec + 16, out->name);

  const int32_t typePart = format / 65536;
  const int32_t widthPart = (format % 65536) / 256;
  if (typePart == 0) out->type = -1;
  else if (typePart == 1) out->type = widthPart;
  else if (typePart > 1) out->type = 0;
  // a negative type part (a damaged file) leaves the caller's type

  const int64_t labelOffset = num32(h, rec + 8);
  if (!seekTo(h, int64_t(h.sections[2].offset) + labelOffset + 7)) return 3;
  if (labelOffset > 0 && typePart != 0) {
    uint8_t length = 0;
    if (!readExact(h, &length, 1)) return 3;
    const int32_t kept = length < kLabelMax ? length : kLabelMax;
    if (!readExact(h, out->label, kept)) return 3;
    out->label[kept] = '\0';
  }
  h.position += kRecordSize;
  return typePart == 0 ? 1 : 0;
}

void freeHandle(SysInfoHandle* h) {
  h->tag[0] = '\0';  // a freed handle handed back is refused, not reused
  XVT_FREE(h);
}

}  // namespace

extern "C" {

SysInfoHandle* _SYSINFOPEN(const char* path, int16_t* status) {
  int16_t ignored = 0;
  int16_t& st = status != nullptr ? *status : ignored;
  st = 0;
  void* block = XVT_RMALLOC(sizeof(SysInfoHandle));
  if (block == nullptr) {
    st = 4;
    return nullptr;
  }
  SysInfoHandle* h = new (block) SysInfoHandle{};
  h->fd = -1;
  // The whole path is converted and opened: a path cut to fit a buffer
  // would name another file.
  std::string oem = path != nullptr ? path : "";
  AnsiToOem(oem.data(), oem.data());
  h->fd = oem.empty() ? -1 : plat_open(oem.c_str(), false);
  if (h->fd < 0) {
    st = 1;
    XVT_FREE(h);
    return nullptr;
  }
  std::memcpy(h->tag, kTag, sizeof kTag);
  QUORMGR_125(h->path, oem.c_str(), int16_t(sizeof h->path));

  st = openLayoutA(*h);
  if (st == 2) {
    h->swapped = 0;
    st = openLayoutB(*h);
  }
  if (st != 0) {
    SysInfoHandle* doomed = h;
    _SYSINFCLOSE(&doomed);
    return nullptr;
  }
  h->nextIndex = 0;
  return h;
}

int16_t _SYSINFGETVAR(SysInfoHandle* handle, SysVarInfo* out) {
  if (!validHandle(handle) || out == nullptr) return 1;
  int16_t r;
  do {
    r = handle->letter == 'S' ? nextLayoutA(*handle, out) : nextLayoutB(*handle, out);
  } while (r == 1);
  return r;
}

int16_t _SYSINFCLOSE(SysInfoHandle** handle) {
  if (handle == nullptr || !validHandle(*handle)) return 1;
  SysInfoHandle* h = *handle;
  int16_t result = 0;
  if (h->fd >= 0 && plat_close(h->fd) != 0) result = 2;
  freeHandle(h);
  *handle = nullptr;
  return result;
}

}  // extern "C"
