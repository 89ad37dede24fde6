// Field-by-field decoders of the definition file's records and the block
// size helpers.  Every multi-byte number is little-endian in the file; the
// decoders never cast the file bytes to a structure.
#include "engine/cbf_format.h"

#include <cstring>
#include <limits>

namespace cbf {

// The bounds of numeric edits are IEEE singles in the file, taken over bit
// for bit.
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "float must be an IEEE single");

std::string fixedText(const uint8_t* p, size_t n) {
  const char* s = reinterpret_cast<const char*>(p);
  return std::string(s, strnlen(s, n));
}

MapEntry mapEntry(const uint8_t* map, int32_t index) {
  const uint8_t* p = map + int64_t(index) * kMapEntrySize;
  MapEntry e;
  e.id = i32(p);
  e.present = i16(p + 8);
  e.reserved10 = i16(p + 10);
  e.offset = i32(p + 12);
  e.length = u16(p + 16);
  return e;
}

DialogRecord decodeDialog(const uint8_t* p) {
  DialogRecord d;
  d.id = i32(p);
  d.controlCount = i32(p + 4);
  d.firstVector = 0;  // the pointer slot at 8 means nothing in the file
  d.window = i32(p + 12);
  d.closeStatus = i16(p + 16);
  return d;
}

ControlVector decodeVector(const uint8_t* p) {
  ControlVector v;
  v.id = i32(p);
  v.kind = Kind(i16(p + 4));
  v.workingInUse = p[6];
  v.layer = int8_t(p[7]);
  v.enableRule = i16(p + 8);
  v.extra10 = p[10];
  v.extra11 = p[11];
  v.reorder = i32(p + 12);
  v.lengthWord = i16(p + 16);
  v.validation = i16(p + 18);
  std::memcpy(v.kindData.data(), p + 20, v.kindData.size());
  // 28 and 32 are the value-record slots, filled at load.
  for (size_t s = 0; s < v.opCount.size(); ++s) v.opCount[s] = i16(p + 36 + 2 * s);
  std::memcpy(v.compilerData.data(), p + 48, v.compilerData.size());
  return v;
}

OpRecord decodeOp(const uint8_t* p) {
  OpRecord o;
  o.action = i32(p);
  for (size_t i = 0; i < o.params.size(); ++i) o.params[i] = i32(p + 4 + 4 * i);
  return o;
}

CommandSyntaxEntry decodeCommand(const uint8_t* p) {
  CommandSyntaxEntry c;
  c.text = fixedText(p, kTextField);
  c.ownEntries = i16(p + 16);
  c.subcommands = i16(p + 18);
  return c;
}

SubcommandSyntaxEntry decodeSubcommand(const uint8_t* p) {
  SubcommandSyntaxEntry s;
  s.text = fixedText(p, kTextField);
  s.entries = i16(p + 16);
  return s;
}

ControlSyntaxEntry decodeControlSyntax(const uint8_t* p) {
  ControlSyntaxEntry e;
  e.controlId = i32(p);
  e.prefix = fixedText(p + 4, kTextField);
  e.suffix = fixedText(p + 20, kTextField);
  e.onText = fixedText(p + 36, kTextField);
  e.offText = fixedText(p + 52, kTextField);
  e.kind = i16(p + 68);
  return e;
}

int64_t vectorCount(const int32_t* head) {
  int64_t v = 0;
  for (int k = 2; k <= 9; ++k) {
    if (head[k] < 0) return -1;
    v += head[k];
  }
  return v;
}

int64_t dialogsSize(const int32_t* head) {
  int64_t v = vectorCount(head);
  if (v < 0 || head[1] < 0) return -1;
  return (int64_t(head[1]) + 4 * v) * kDialogSize;
}

int64_t opsAndSyntaxSize(const int32_t* head) {
  if (head[11] < 0 || head[13] < 0 || head[14] < 0 || head[15] < 0) return -1;
  return int64_t(kOpSize) * head[11] + int64_t(kCommandSize) * head[13] + int64_t(kSubcommandSize) * head[14] +
         int64_t(kControlSyntaxSize) * head[15];
}

}  // namespace cbf
