// The procedure table's records in memory.  The definition file's byte
// layout is decoded into these named fields (see cbf_format.h); nothing here
// is read or written as raw bytes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

enum class Kind : int16_t { Push = 1, Check = 2, Radio = 3, Edit = 4, SList = 5, VList = 6, Static = 7, DropDown = 8 };

constexpr int kProcCount = 250;       // procedure 0 to 249 (menu command id - 100)
constexpr int kActionSlots = 163;     // action numbers 0 to 162
constexpr int32_t kBlockLimit = 65396;  // 0xFF74: largest block of the library

// The ten 16-bit words of an op: p1..p10 are the five int32 parameters in
// memory order, low word first (p1p2 is parameter 1).
struct OpWords {
  std::array<int16_t, 10> w{};
  int16_t p(int n) const { return w[size_t(n - 1)]; }
  int32_t pp(int n) const {  // p1p2 (n = 1), p3p4 (n = 3), ...
    return int32_t(uint32_t(uint16_t(w[size_t(n - 1)])) | (uint32_t(uint16_t(w[size_t(n)])) << 16));
  }
  static OpWords fromParams(const std::array<int32_t, 5>& a) {
    OpWords o;
    for (size_t i = 0; i < 5; ++i) {
      o.w[2 * i] = int16_t(uint16_t(uint32_t(a[i]) & 0xFFFF));
      o.w[2 * i + 1] = int16_t(uint16_t(uint32_t(a[i]) >> 16));
    }
    return o;
  }
  static OpWords of(std::initializer_list<int16_t> words) {
    OpWords o;
    size_t i = 0;
    for (int16_t v : words) if (i < 10) o.w[i++] = v;
    return o;
  }
};

using ActionFn = void (*)(const OpWords& words, int32_t proc);

struct OpRecord {
  int32_t action = 0;            // action number as read from the file
  ActionFn fn = nullptr;         // bound routine; null = nothing runs
  std::array<int32_t, 5> params{};
  OpWords words() const { return OpWords::fromParams(params); }
};

struct OpListRef {               // one event slot's op list: a range of ProcImage::ops
  int32_t first = 0;
  int16_t count = 0;
};

struct DialogRecord {
  int32_t id = 0;
  int32_t controlCount = 0;      // vectors of this dialog, layer copies counted
  int32_t firstVector = 0;       // index of its first vector in ProcImage::vectors
  WINDOW window = 0;             // while open
  int16_t closeStatus = 0;
};

struct ControlVector {
  int32_t id = 0;
  Kind kind = Kind::Push;
  uint8_t workingInUse = 0;      // the working value is the current one
  int8_t layer = 1;              // 1 ordinary / first copy; -2..-n further copies; >0 active copy
  int16_t enableRule = 0;
  uint8_t extra10 = 0, extra11 = 0;
  int32_t reorder = -1;          // <0 no reorder; 0 reorderable; >0 partner list id
  int16_t lengthWord = 0;        // text capacity (kinds 4, 7, NUL included) / push-button word
  int16_t validation = 0;        // edit validation kind
  std::array<uint8_t, 8> kindData{};  // file bytes 20..27, read through the accessors
  std::array<int16_t, 6> opCount{};   // ops per event slot
  std::array<OpListRef, 6> slots{};   // bound op lists
  std::array<uint8_t, 24> compilerData{};  // file bytes 48..71, kept only for round trips

  int16_t i16(int off) const { return int16_t(uint16_t(kindData[size_t(off)]) | uint16_t(kindData[size_t(off + 1)]) << 8); }
  int32_t i32(int off) const {
    return int32_t(uint32_t(kindData[size_t(off)]) | uint32_t(kindData[size_t(off + 1)]) << 8 |
                   uint32_t(kindData[size_t(off + 2)]) << 16 | uint32_t(kindData[size_t(off + 3)]) << 24);
  }
  float f32(int off) const;      // IEEE single at that kind-data offset
  int16_t radioBefore() const { return i16(0); }   // buttons of the group before this one
  int16_t radioAfter() const { return i16(2); }
  float rangeLow() const { return f32(0); }
  float rangeHigh() const { return f32(4); }
  int16_t dropFirstRes() const { return i16(0); }
  int16_t dropCount() const { return i16(4); }
  // lists: the item maximum at file byte 16, the type mask (a string list's
  // format word) at 18, the check-before-run word at 20, the source mark at 22
  int16_t listItemMax() const { return lengthWord; }
  int16_t listTypeMask() const { return validation; }
  int16_t checkBeforeRun() const { return i16(0); }
  int16_t sourceMark() const { return i16(2); }    // variable list: nonzero = source list
};

struct CommandSyntaxEntry { std::string text; int16_t ownEntries = 0; int16_t subcommands = 0; };
struct SubcommandSyntaxEntry { std::string text; int16_t entries = 0; };
struct ControlSyntaxEntry {
  int32_t controlId = 0;         // 9000 + id: a required entry
  std::string prefix, suffix, onText, offText;
  int16_t kind = 0;              // 1, 2, 4 or 8
};

// Owner of a toolkit string list held in a value record.  Deleting it runs
// the element free routines when freeData is set (variable and string lists).
class OwnedSList {
 public:
  OwnedSList() = default;
  OwnedSList(SLIST l, bool freeData) : list_(l), freeData_(freeData) {}
  OwnedSList(const OwnedSList&) = delete;
  OwnedSList& operator=(const OwnedSList&) = delete;
  OwnedSList(OwnedSList&& o) noexcept : list_(o.list_), freeData_(o.freeData_) { o.list_ = 0; }
  OwnedSList& operator=(OwnedSList&& o) noexcept;
  ~OwnedSList() { reset(); }
  SLIST get() const { return list_; }
  bool freeData() const { return freeData_; }
  void reset(SLIST l = 0);       // deletes the list held (if any), then holds l
  SLIST release() { SLIST l = list_; list_ = 0; return l; }
  explicit operator bool() const { return list_ != 0; }
 private:
  SLIST list_ = 0;
  bool freeData_ = true;
};

// Text of an edit or static text: at most capacity - 1 bytes.
struct FixedText {
  std::string s;
  int16_t capacity = 0;          // bytes, terminating NUL included
  void assign(const std::string& t) { s = t.substr(0, capacity > 0 ? size_t(capacity - 1) : 0); }
};

struct ValueRecord {
  uint8_t enabled = 1;
  int8_t layer = 1;
  uint8_t bracket = 0;
  int16_t value = 0;             // push: event selector; check/radio: checked; edit: focused;
                                 // lists: item count; drop-down: selected index
  int16_t selCount = 0, selIndex = 0;  // kinds 5, 6
  int16_t validation = 0;        // kind 4
  FixedText text;                // kinds 4, 7
  OwnedSList list;               // kinds 5, 6, 8
  ValueRecord() = default;
  ValueRecord(const ValueRecord&) = delete;
  ValueRecord& operator=(const ValueRecord&) = delete;
  ValueRecord(ValueRecord&&) = default;
  ValueRecord& operator=(ValueRecord&&) = default;
};

// A heap block that stands for a pool's or block's legacy size, so that the
// heap's limits and accounting behave as the library's blocks did.
class HeapCharge {
 public:
  HeapCharge() = default;
  explicit HeapCharge(void* b) : block_(b) {}
  HeapCharge(const HeapCharge&) = delete;
  HeapCharge& operator=(const HeapCharge&) = delete;
  HeapCharge(HeapCharge&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
  HeapCharge& operator=(HeapCharge&& o) noexcept;
  ~HeapCharge() { reset(); }
  void reset();
  explicit operator bool() const { return block_ != nullptr; }
 private:
  void* block_ = nullptr;
};

struct ValuePool {               // one record per control vector, by vector index
  std::vector<ValueRecord> rec;
  int32_t legacySize = 0;
  HeapCharge charge;
};

struct ProcImage {
  std::array<int32_t, 16> head{};
  std::vector<DialogRecord> dialogs;
  std::vector<ControlVector> vectors;
  std::vector<OpRecord> ops;     // default ops first
  int16_t defaultOps = 0;
  std::vector<CommandSyntaxEntry> commands;
  std::vector<SubcommandSyntaxEntry> subcommands;
  std::vector<ControlSyntaxEntry> controlSyntax;
  int32_t dicSize = 0, opsSize = 0;   // legacy block sizes
  HeapCharge dicCharge, opsCharge;
  uint64_t generation = 0;       // bumps on every load: an op run notices its image went away
};

struct ProcRecord {
  std::unique_ptr<ProcImage> image;       // null = not loaded
  int32_t vectorCount = 0;                // V (survives a clear)
  std::unique_ptr<ValuePool> kept;        // PermP
  std::unique_ptr<ValuePool> working;     // TempP
  std::unique_ptr<ValuePool> permI;       // main-dialog snapshot
  std::unique_ptr<ValuePool> workI;       // sub-dialog snapshot
  int32_t pendingEdit = 0;                // -id focused edit; +id edit to correct first
  int32_t field64 = 0;
  int32_t blockOffset = 0;                // definition-file offset (survives a clear); 0 = none
  int32_t state = 0;                      // 0 not loaded; -1 first opening; -2 lists unfilled; else stamp
  int16_t valuesAccepted = 0;
  int32_t currentDialog = 0;
  int16_t stop = 0;                       // survives a clear
  int32_t seenAdded = 0, seenDeleted = 0;
  int32_t field92 = 0;                    // survives a clear
  int32_t seenSetStamp = 0;               // survives a clear
  int16_t refreshFlags = 0;
  // Generation of the loaded image whose main dialog has closed once since
  // the load (0 none): until it matches image->generation the opening under
  // way is the procedure's first.  Set when the main dialog's working pool is
  // freed; a reload never matches a stale value, so no clear is needed.
  uint64_t firstOpeningEnded = 0;

  bool loaded() const { return image != nullptr; }
  int16_t dialogCount() const { return image ? int16_t(image->dialogs.size()) : 0; }
};
