// Byte layout of the dialog-definition file, decoded field by field
// (little-endian) into the native records of records.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quordlg/records.h"

namespace cbf {

constexpr int32_t kHeaderSize = 17;
constexpr int32_t kMapEntrySize = 18;
constexpr int32_t kBlockHeadSize = 68;   // int32 index + 16 int32 counts
constexpr int32_t kDialogSize = 18;
constexpr int32_t kVectorSize = 72;      // 4 x 18
constexpr int32_t kOpSize = 24;
constexpr int32_t kCommandSize = 20;
constexpr int32_t kSubcommandSize = 18;
constexpr int32_t kControlSyntaxSize = 70;
constexpr int32_t kTextField = 16;       // char[16] fields of the syntax entries
constexpr char kVersion[9] = "06.00.00";
constexpr uint16_t kMagic = 0x9317;
constexpr int16_t kRevision = 4;
constexpr int16_t kMinEntries = 250;

inline uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t i16(const uint8_t* p) { return int16_t(u16(p)); }
inline int32_t i32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
std::string fixedText(const uint8_t* p, size_t n);  // up to the first NUL, at most n bytes

struct MapEntry {
  int32_t id = 0;
  int16_t present = 0;
  int16_t reserved10 = -1;
  int32_t offset = 0;        // 0 or -1: no block
  uint16_t length = 0;
};
MapEntry mapEntry(const uint8_t* map, int32_t index);  // entry index of the map buffer
inline bool hasBlock(const MapEntry& e) { return e.offset != 0 && e.offset != -1; }

// Decoders of one record each; p points at the record's first byte.
DialogRecord decodeDialog(const uint8_t* p);   // firstVector left 0; window/closeStatus as in the file
ControlVector decodeVector(const uint8_t* p);  // slots left empty; opCount from bytes 36..47
OpRecord decodeOp(const uint8_t* p);           // fn left null
CommandSyntaxEntry decodeCommand(const uint8_t* p);
SubcommandSyntaxEntry decodeSubcommand(const uint8_t* p);
ControlSyntaxEntry decodeControlSyntax(const uint8_t* p);

// Sizes of a procedure's blocks from its 16 head counts, in 64 bits so that
// hostile counts cannot wrap; negative when a count is negative.
int64_t vectorCount(const int32_t* head);      // head[2] + ... + head[9]
int64_t dialogsSize(const int32_t* head);      // (D + 4V) x 18
int64_t opsAndSyntaxSize(const int32_t* head); // 24 ops + 20 cmds + 18 subs + 70 entries

// What _CBFTRACE formatted, for tests: the reader's diagnostics are otherwise
// discarded.  The history holds the most recent messages, oldest first.
std::string cbf_last_trace();
std::vector<std::string> cbf_recent_traces();
void cbf_clear_traces();

}  // namespace cbf
