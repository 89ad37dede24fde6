// The definition-file reader over files made by the writer (or cut short):
// result codes and diagnostics of the open, the block readers' refusals,
// and a round trip of every record kind through the decoders.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "engine/cbf_format.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "quordlg/cbf.h"

namespace {

namespace pt = plat::testing;
using cbfw::op;

// The tests share this path: put() stores the writer's bytes under it and openWithMap() opens it
// again. The map read there is then handed to the block readers, whose output is compared with the
// writer's bytes or passed to the decoders.
const char* const kPath = "C:\\QUOR\\QUORDLG.CBF";

class CbfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::reset();
    cbf::cbf_clear_traces();
  }
  // The handle is closed before the platform is reset, while its descriptor still belongs to an
  // open file. If a test has closed it already, the call just returns 0.
  void TearDown() override {
    _CLOSECBFFILE(&handle);
    pt::reset();
  }

  void put(const std::vector<uint8_t>& bytes) { pt::writeFile(kPath, bytes); }
  void put(const cbfw::File& f) { put(f.bytes()); }

  // Size query, then the map read into `map`; the result of the second call.
  int16_t openWithMap(int16_t trace = 0) {
    // With a null map the open only reports the size, N x 18 bytes, and closes the file again. The
    // second call needs that capacity and is the one that leaves the file open for the block
    // readers.
    uint16_t capacity = 0;
    int16_t r = _OPENCBFFILE(kPath, 0, nullptr, &capacity, trace, &handle);
    if (r != CBF_OK) return r;
    map.assign(capacity, 0xEE);
    return _OPENCBFFILE(kPath, 0, map.data(), &capacity, trace, &handle);
  }

  // Closing must put the handle back to its empty state and not merely release the descriptor. The
  // second close returns 0, which shows that the old descriptor is not closed twice.
  void expectClosed() {
    EXPECT_EQ(handle.fd, -1);
    EXPECT_EQ(handle.entries, 0);
    EXPECT_EQ(handle.trace, 0);
    EXPECT_EQ(_CLOSECBFFILE(&handle), 0);
  }

  CbfHandle handle;
  // The raw map, 18 bytes for each entry. The block readers take their file offsets from it, so it
  // has to come from the same file as the open handle.
  std::vector<uint8_t> map;
};

// A procedure with something of every record kind.
cbfw::File sampleFile() {
  cbfw::File f;
  cbfw::Proc& p = f.proc(5);
  cbfw::Dialog& d = p.dialog(105);
  d.push(1).on(0, {op(20, {1, 0, 7, -1}), op(13, {1})});
  d.check(301).rule(3).on(1, {op(7, {301, 0, 302})});
  d.radioGroup({311, 312, 313});
  d.edit(321, 32).validation(2).range(-1.5f, 100.25f).on(2, {op(60, {321})});
  d.varList(331).source().reorderable(332);
  d.dropDown(341, 4100, 3);
  // Three layers make three vectors with the same id. With one push, one check, three radios, one
  // edit, one variable list and one drop-down, this brings the dialog to 11 vectors.
  d.layered(351, Kind::Static, 3, 20).on(0, {op(96, {351, 0, 2})});
  cbfw::Dialog& s = p.dialog(1500);
  s.stringList(401).on(5, {op(40, {401})});
  // op() packs 16-bit words in pairs, whereas opParams() gives the five 32-bit parameters
  // directly. Values such as 0x12345678 and INT32_MIN show a parameter that is cut to 16 bits or
  // loses its sign.
  p.defaultOp(op(7, {301, 0, 1})).defaultOp(cbfw::opParams(1, {0x12345678, -2, 0, 0, INT32_MIN}));
  p.command("FREQUENCIES")
      .entry(331, "/VARIABLES=", "", "", "", 1)
      .entry(9321, "", "", "#", "", 1)
      .subcommand("/STATISTICS")
      .entry(301, "", "", "MEAN", "", 1)
      .entry(351, " ", "", "$", "", 4)
      .subcommand("!3");
  p.command("A-COMMAND-TEXT-LONGER-THAN-15").entry(341, "ABCDEFGHIJKLMNOPQRS", "x", "", "off", 8);
  f.proc(7).dialog(107).check(301);
  return f;
}

TEST_F(CbfFile, OpenResultCodesAndDiagnostics) {
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;  // null: no file at all
    int16_t code;
    std::string trace;
  };
  auto file = [](std::function<void(cbfw::File&)> change) {
    // The captures are by value because the returned function runs later, in the case loop, when
    // the parameter of the enclosing lambda is gone.
    return [change] {
      cbfw::File f;
      change(f);
      return f.bytes();
    };
  };
  // The cut lengths follow the 17-byte header: nine version bytes, the magic word and the word
  // after it up to 13, the revision up to 15 and N up to 17. A cut at 13 therefore leaves the
  // magic whole and loses the revision.
  auto cut = [](size_t n) {
    return [n] {
      auto b = cbfw::File().bytes();
      b.resize(n);
      return b;
    };
  };
  const std::string readError = "Error reading CBF file.\n";
  // The version comparison includes a ninth byte that the message does not show, so the "ninth
  // byte" case reports the same text as expected and as found.
  const std::vector<Case> cases = {
      {"plain", file([](cbfw::File&) {}), CBF_OK, ""},
      {"missing", nullptr, CBF_CANNOT_OPEN, std::string("Open of CBF File ") + kPath + " failed.\n File not found.\n"},
      {"version", file([](cbfw::File& f) { f.version = "06.00.01"; }), CBF_BAD_VERSION,
       "CBF file version mismatch. Expected '06.00.00', got '06.00.01'\n"},
      {"ninth byte", file([](cbfw::File& f) { f.versionByte9 = 'X'; }), CBF_BAD_VERSION,
       "CBF file version mismatch. Expected '06.00.00', got '06.00.00'\n"},
      {"revision", file([](cbfw::File& f) { f.revision = 5; }), CBF_BAD_REVISION, "CBF file revision number mismatch.\n"},
      {"magic", file([](cbfw::File& f) { f.magic = 0x9318; }), CBF_BAD_MAGIC, "CBF file magic number is bad.\n"},
      {"word after magic", file([](cbfw::File& f) { f.one = 2; }), CBF_BAD_MAGIC, "CBF file magic number is bad.\n"},
      {"empty file", cut(0), CBF_READ_ERROR, readError},
      {"cut in version", cut(8), CBF_READ_ERROR, readError},
      {"cut in magic", cut(12), CBF_READ_ERROR, readError},
      {"cut before revision", cut(13), CBF_READ_ERROR, readError},
      {"cut in N", cut(16), CBF_READ_ERROR, readError},
      {"N 249", file([](cbfw::File& f) { f.entries = 249; }), CBF_READ_ERROR, "CBF file proc map too small.\n"},
      {"N negative", file([](cbfw::File& f) { f.entries = -250; }), CBF_READ_ERROR, "CBF file proc map too small.\n"},
      {"N 3634", file([](cbfw::File& f) { f.entries = 3634; }), CBF_MAP_TOO_BIG, "CBF file proc map too big.\n"},
      {"N 32767", file([](cbfw::File& f) { f.entries = 32767; }), CBF_MAP_TOO_BIG, "CBF file proc map too big.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, because the file of the case before would otherwise still be there when
    // "missing" runs.
    pt::reset();
    cbf::cbf_clear_traces();
    if (c.bytes) put(c.bytes());
    // The 1 is a marker: a failed open must leave it alone, and a successful size query replaces
    // it with 250 x 18 = 4500.
    uint16_t capacity = 1;
    handle = CbfHandle{};
    EXPECT_EQ(_OPENCBFFILE(kPath, 0, nullptr, &capacity, 1, &handle), c.code);
    EXPECT_EQ(cbf::cbf_last_trace(), c.trace);
    EXPECT_EQ(uint16_t(handle.magic), 0x9317);
    EXPECT_EQ(handle.one, 1);
    EXPECT_EQ(capacity, c.code == CBF_OK ? 250 * 18 : 1);
    expectClosed();  // the size query closes too
  }
  uint16_t capacity = 0;
  EXPECT_EQ(_OPENCBFFILE(kPath, 0, nullptr, &capacity, 0, nullptr), CBF_NO_HANDLE);
}

TEST_F(CbfFile, MapSizeLimits) {
  for (int16_t n : {250, 251, 3633}) {
    SCOPED_TRACE(n);
    cbfw::File f;
    f.entries = n;
    f.proc(n - 1).dialog(n + 99).check(1);  // the last entry holds a block
    put(f);
    ASSERT_EQ(openWithMap(), CBF_OK);
    // The largest accepted map, 3633 x 18 = 65394 bytes, still fits the 16-bit capacity.
    EXPECT_EQ(map.size(), size_t(n) * 18);
    EXPECT_EQ(handle.entries, n);
    EXPECT_NE(handle.fd, -1);
    std::vector<uint8_t> bytes = f.bytes();
    EXPECT_TRUE(std::equal(map.begin(), map.end(), bytes.begin() + 17));
    cbf::MapEntry e = cbf::mapEntry(map.data(), n - 1);
    EXPECT_EQ(e.id, n - 1 + 100);
    EXPECT_EQ(e.offset, f.blockOffset(n - 1));
    int32_t head[16];
    EXPECT_EQ(_READCBFPROCHEAD(n - 1, map.data(), head, &handle), 1);
    // Entries are numbered from 0, so n is the first index past the map. The call before it reads
    // n - 1, the last valid one, through the same handle.
    EXPECT_EQ(_READCBFPROCHEAD(n, map.data(), head, &handle), 0);
    EXPECT_EQ(_CLOSECBFFILE(&handle), 1);
  }
}

TEST_F(CbfFile, MapReadNeedsTheWholeCapacityAndTheWholeMap) {
  put(cbfw::File());
  uint16_t capacity = 0;
  ASSERT_EQ(_OPENCBFFILE(kPath, 0, nullptr, &capacity, 0, &handle), CBF_OK);
  ASSERT_EQ(capacity, 4500);

  // One byte short of the map: refused, with both diagnostics.
  std::vector<uint8_t> small(4499);
  capacity = 4499;
  EXPECT_EQ(_OPENCBFFILE(kPath, 0, small.data(), &capacity, 0, &handle), CBF_MAP_TOO_BIG);
  auto traces = cbf::cbf_recent_traces();
  ASSERT_GE(traces.size(), 2u);
  EXPECT_EQ(traces[traces.size() - 2], "Attempting to add proc past end of proc map.\n");
  EXPECT_EQ(traces.back(), "--> Rebuild CBF with bigger map size.\n");
  expectClosed();

  // A map cut short in the file, and a read the file layer stops short.
  auto bytes = cbfw::File().bytes();
  // The file ends one byte before the end of the map, after a complete header. The size query
  // would still succeed, so the failure has to come from the map read.
  bytes.resize(17 + 4499);
  put(bytes);
  std::vector<uint8_t> buffer(4500);
  capacity = 4500;
  EXPECT_EQ(_OPENCBFFILE(kPath, 0, buffer.data(), &capacity, 0, &handle), CBF_READ_ERROR);
  EXPECT_EQ(cbf::cbf_last_trace(), "Error reading CBF file.\n");
  expectClosed();

  put(cbfw::File());
  // Here the file is complete but reading stops after 2017 bytes: the header passes and the map
  // arrives in part. A partial read must count as an error.
  pt::failReadAfter(17 + 2000);
  EXPECT_EQ(_OPENCBFFILE(kPath, 0, buffer.data(), &capacity, 0, &handle), CBF_READ_ERROR);
  expectClosed();
}

TEST_F(CbfFile, DefaultNameAndUpdateFlag) {
  cbfw::File f;
  pt::writeFile("QUORDLG.CBF", f.bytes());
  uint16_t capacity = 0;
  EXPECT_EQ(_OPENCBFFILE(nullptr, 1, nullptr, &capacity, 0, &handle), CBF_OK);
  EXPECT_EQ(capacity, 4500);

  // The map read leaves the file open: for reading only, or for reading and
  // writing with the update flag.
  std::vector<uint8_t> buffer(capacity);
  // The order matters: the write with the update flag changes the file, so it comes last and no
  // later open sees the altered bytes.
  for (int16_t update : {0, 1}) {
    SCOPED_TRACE(update);
    ASSERT_EQ(_OPENCBFFILE(nullptr, update, buffer.data(), &capacity, 0, &handle), CBF_OK);
    const uint8_t byte = 0;
    // Writing one byte reveals how the descriptor was opened, since a file opened for reading only
    // refuses it with -1.
    EXPECT_EQ(plat_write(handle.fd, &byte, 1), update ? 1 : -1);
    EXPECT_EQ(_CLOSECBFFILE(&handle), 1);
  }
}

TEST_F(CbfFile, BlockReadsAndTheirTraces) {
  cbfw::File f = sampleFile();
  put(f);
  ASSERT_EQ(openWithMap(1), CBF_OK);
  EXPECT_EQ(handle.trace, 1);
  const int32_t at = f.blockOffset(5);
  EXPECT_EQ(at, 17 + 4500);  // the first block follows the map

  int32_t head[16];
  ASSERT_EQ(_READCBFPROCHEAD(5, map.data(), head, &handle), 1);
  EXPECT_EQ(cbf::cbf_last_trace(), "Proc head reading from " + std::to_string(at) + "\n");
  // The head is 16 numbers of 4 bytes after the block's 4-byte leading index, which is why the
  // dialogs start 68 bytes into the block.
  auto expected = f.procs.at(5).head();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), head));

  const std::vector<uint8_t> block = f.procs.at(5).block();
  int32_t size = -5;
  ASSERT_EQ(_READCBFDIALOGS(5, map.data(), head, nullptr, &size, &handle), 1);
  EXPECT_EQ(cbf::vectorCount(head), 12);  // 11 in the main dialog (layer copies counted), 1 in the other
  // A dialog record takes 18 bytes and a vector 72, or 4 x 18. Two dialogs and twelve vectors give
  // (2 + 48) x 18 = 900 bytes.
  EXPECT_EQ(size, (2 + 4 * 12) * 18);
  // Three spare bytes with a known filler make the capacity larger than needed. The reader has to
  // go by the size from the head and not fill the whole buffer.
  std::vector<uint8_t> dialogs(size_t(size) + 3, 0xAA);
  int32_t capacity = int32_t(dialogs.size());
  ASSERT_EQ(_READCBFDIALOGS(5, map.data(), head, dialogs.data(), &capacity, &handle), 1);
  EXPECT_EQ(cbf::cbf_last_trace(), "DlgVec read at " + std::to_string(at + 68) + "\n");
  EXPECT_TRUE(std::equal(dialogs.begin(), dialogs.begin() + size, block.begin() + 68));
  EXPECT_EQ(dialogs[size_t(size)], 0xAA);  // nothing read past the size

  int32_t opsSize = 0;
  ASSERT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, nullptr, &opsSize, &handle), 1);
  // Eight ops, two commands, two subcommands and five control entries give 192 + 40 + 36 + 350 =
  // 618 bytes.
  EXPECT_EQ(opsSize, 24 * 8 + 20 * 2 + 18 * 2 + 70 * 5);
  std::vector<uint8_t> ops(static_cast<size_t>(opsSize));
  ASSERT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, ops.data(), &opsSize, &handle), 1);
  EXPECT_EQ(cbf::cbf_last_trace(), "Optable read at " + std::to_string(at + 68 + size) + "\n");
  EXPECT_TRUE(std::equal(ops.begin(), ops.end(), block.begin() + 68 + size));
  // 68 + 900 + 618 = 1586: the three reads cover the block with no gap and nothing left over.
  EXPECT_EQ(size_t(68 + size + opsSize), block.size());

  // Without the trace flag the readers say nothing.
  ASSERT_EQ(_CLOSECBFFILE(&handle), 1);
  ASSERT_EQ(openWithMap(0), CBF_OK);
  cbf::cbf_clear_traces();
  ASSERT_EQ(_READCBFPROCHEAD(5, map.data(), head, &handle), 1);
  ASSERT_EQ(_READCBFDIALOGS(5, map.data(), head, dialogs.data(), &capacity, &handle), 1);
  EXPECT_TRUE(cbf::cbf_recent_traces().empty());
}

TEST_F(CbfFile, BlockReadersRefuse) {
  cbfw::File f = sampleFile();
  f.proc(9).leadingIndex = 10;                                      // block says it is procedure 10
  f.mapOverride(11, {111, 1, 0});                                   // offset 0: the header
  f.mapOverride(12, {112, 1, -1});                                  // offset -1: no block
  f.mapOverride(13, {113, 1, f.blockOffset(5) + 1});                // lands inside a block
  f.mapOverride(14, {114, 1, 1 << 30});                             // past the end of the file
  f.mapOverride(15, {115, 1, INT32_MIN});
  f.proc(-1).dialog(99).check(1);  // a block that carries the index -1
  put(f);
  ASSERT_EQ(openWithMap(), CBF_OK);
  int32_t head[16];

  // The bytes in front of the map look like an entry for index -1 whose block
  // carries that index: a negative index must still be refused.
  std::vector<uint8_t> framed(18, 0);
  const int32_t minusOne = f.blockOffset(-1);
  // The offset field takes bytes 12 to 15 of an entry, lowest byte first.
  for (int i = 0; i < 4; ++i) framed[size_t(12 + i)] = uint8_t(uint32_t(minusOne) >> (8 * i));
  framed.insert(framed.end(), map.begin(), map.end());
  EXPECT_EQ(_READCBFPROCHEAD(-1, framed.data() + 18, head, &handle), 0);
  // Index 5 works through the same shifted pointer, so the refusal above is due to the negative
  // index and not to the way the buffer was framed.
  EXPECT_EQ(_READCBFPROCHEAD(5, framed.data() + 18, head, &handle), 1);
  // 250 is one past the last entry, 20 is an entry without a block, and INT32_MIN would overflow
  // if it were multiplied by the entry size before being checked.
  for (int32_t proc : {-1, INT32_MIN, 250, 9, 11, 12, 13, 14, 15, 20}) {
    SCOPED_TRACE(proc);
    std::fill(head, head + 16, 77);
    EXPECT_EQ(_READCBFPROCHEAD(proc, map.data(), head, &handle), 0);
    EXPECT_EQ(head[0], 77);  // untouched on failure
  }
  EXPECT_EQ(_READCBFPROCHEAD(5, nullptr, head, &handle), 0);
  EXPECT_EQ(_READCBFPROCHEAD(5, map.data(), nullptr, &handle), 0);

  ASSERT_EQ(_READCBFPROCHEAD(5, map.data(), head, &handle), 1);
  int32_t dsize = 0, osize = 0;
  ASSERT_EQ(_READCBFDIALOGS(5, map.data(), head, nullptr, &dsize, &handle), 1);
  ASSERT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, nullptr, &osize, &handle), 1);
  std::vector<uint8_t> buffer(size_t(std::max(dsize, osize)));
  // One byte less than the size reported by the query is enough for a refusal; the reader does not
  // deliver a shortened block.
  int32_t capacity = dsize - 1;
  EXPECT_EQ(_READCBFDIALOGS(5, map.data(), head, buffer.data(), &capacity, &handle), 0);
  capacity = osize - 1;
  EXPECT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, buffer.data(), &capacity, &handle), 0);
  capacity = int32_t(buffer.size());
  // The head passed along is the good one of procedure 5, so these refusals must come from the
  // index and its map entry. The two readers cannot rely on an earlier head read to have checked
  // them.
  for (int32_t proc : {-1, 250, 12}) {
    SCOPED_TRACE(proc);
    EXPECT_EQ(_READCBFDIALOGS(proc, map.data(), head, buffer.data(), &capacity, &handle), 0);
    EXPECT_EQ(_READCBFOPSANDSYNTAX(proc, map.data(), head, buffer.data(), &capacity, &handle), 0);
  }
  EXPECT_EQ(_READCBFDIALOGS(5, map.data(), head, buffer.data(), nullptr, &handle), 0);
  EXPECT_EQ(_READCBFDIALOGS(5, map.data(), nullptr, buffer.data(), &capacity, &handle), 0);
  EXPECT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), nullptr, nullptr, &capacity, &handle), 0);

  // A read the file layer stops short.
  pt::failReadAfter(dsize - 1);
  EXPECT_EQ(_READCBFDIALOGS(5, map.data(), head, buffer.data(), &capacity, &handle), 0);
}

TEST_F(CbfFile, HostileHeadCountsAreRefused) {
  put(sampleFile());
  ASSERT_EQ(openWithMap(), CBF_OK);
  struct Case { int index; int32_t value; bool dialogsOk, opsOk; };
  const std::vector<Case> cases = {
      {1, -1, false, false},        // a negative count spoils both offsets
      {4, -3, false, false},
      {9, INT32_MIN, false, false},
      {11, -1, true, false},
      {15, -1, true, false},
      {13, INT32_MAX, true, false},  // 20 x count does not fit the size word
      {2, INT32_MAX, false, false},  // (D + 4V) x 18 wraps in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // A consistent head to start from: one dialog, two vectors, three ops, one command and two
    // control entries. Each case spoils a single slot, so the outcome can be traced to that slot.
    int32_t head[16] = {0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 2};
    head[c.index] = c.value;
    // The marker shows that a refused size query does not write to the caller's variable.
    int32_t size = 12345;
    EXPECT_EQ(_READCBFDIALOGS(5, map.data(), head, nullptr, &size, &handle), c.dialogsOk ? 1 : 0);
    if (!c.dialogsOk) { EXPECT_EQ(size, 12345); }
    size = 12345;
    EXPECT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, nullptr, &size, &handle), c.opsOk ? 1 : 0);
    if (!c.opsOk) { EXPECT_EQ(size, 12345); }
  }
  int32_t head[16] = {};
  // One count at the 32-bit limit is still a valid total, but its size, 2147483647 x 72 =
  // 154618822584, exists only in 64 bits. The limit check has to use that wide value.
  head[2] = INT32_MAX;
  EXPECT_EQ(cbf::vectorCount(head), INT32_MAX);
  EXPECT_EQ(cbf::dialogsSize(head), int64_t(INT32_MAX) * 72);
  // Plain addition would give 2147483646 and hide the bad slot. A negative count has to make the
  // total negative, whatever the other counts are.
  head[3] = -1;
  EXPECT_LT(cbf::vectorCount(head), 0);
  EXPECT_LT(cbf::dialogsSize(head), 0);
}

TEST_F(CbfFile, EmptyOpsAndSyntaxReadNothing) {
  cbfw::File f;
  f.proc(3).dialog(103).check(301);  // no ops, no syntax: the block ends with its vectors
  put(f);
  ASSERT_EQ(openWithMap(), CBF_OK);
  int32_t head[16];
  ASSERT_EQ(_READCBFPROCHEAD(3, map.data(), head, &handle), 1);
  int32_t size = -1;
  ASSERT_EQ(_READCBFOPSANDSYNTAX(3, map.data(), head, nullptr, &size, &handle), 1);
  EXPECT_EQ(size, 0);
  uint8_t byte = 0x5A;
  // A real buffer with capacity 0 is still a data read. Zero bytes wanted and zero bytes room must
  // succeed and must not be taken for a failed read.
  int32_t capacity = 0;
  EXPECT_EQ(_READCBFOPSANDSYNTAX(3, map.data(), head, &byte, &capacity, &handle), 1);
  EXPECT_EQ(byte, 0x5A);
}

TEST_F(CbfFile, ClosedOrForeignHandleRefusesEverything) {
  put(sampleFile());
  ASSERT_EQ(openWithMap(1), CBF_OK);
  int32_t head[16];
  ASSERT_EQ(_READCBFPROCHEAD(5, map.data(), head, &handle), 1);
  CbfHandle copy = handle;
  ASSERT_EQ(_CLOSECBFFILE(&handle), 1);
  expectClosed();

  std::vector<uint8_t> buffer(4096);
  int32_t size = int32_t(buffer.size());
  EXPECT_EQ(_READCBFPROCHEAD(5, map.data(), head, &handle), 0);
  // The size query needs nothing but the head, yet it is refused on a closed handle like the reads
  // are.
  EXPECT_EQ(_READCBFDIALOGS(5, map.data(), head, nullptr, &size, &handle), 0);
  EXPECT_EQ(_READCBFDIALOGS(5, map.data(), head, buffer.data(), &size, &handle), 0);
  EXPECT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, nullptr, &size, &handle), 0);
  EXPECT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, buffer.data(), &size, &handle), 0);

  // A handle whose first words are not the reader's is refused though its
  // descriptor looks open.
  for (auto spoil : {+[](CbfHandle& h) { h.magic = 0; }, +[](CbfHandle& h) { h.one = 2; }}) {
    ASSERT_EQ(openWithMap(), CBF_OK);
    copy = handle;
    spoil(copy);
    EXPECT_EQ(_READCBFPROCHEAD(5, map.data(), head, &copy), 0);
    EXPECT_EQ(_READCBFDIALOGS(5, map.data(), head, nullptr, &size, &copy), 0);
    EXPECT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, nullptr, &size, &copy), 0);
    // The copy holds the same descriptor as the good handle. Its close must return 0 without
    // touching that descriptor, which the successful close on the next line confirms.
    EXPECT_EQ(_CLOSECBFFILE(&copy), 0);
    EXPECT_EQ(_CLOSECBFFILE(&handle), 1);
  }
  EXPECT_EQ(_CLOSECBFFILE(nullptr), 0);
}

TEST_F(CbfFile, ReopeningAnOpenHandleStartsAfresh) {
  put(sampleFile());
  ASSERT_EQ(openWithMap(1), CBF_OK);
  // No close stands between the two opens. The trace flag checked next must be that of the second
  // open, with nothing carried over from the first.
  ASSERT_EQ(openWithMap(0), CBF_OK);
  EXPECT_EQ(handle.trace, 0);
  int32_t head[16];
  EXPECT_EQ(_READCBFPROCHEAD(5, map.data(), head, &handle), 1);
}

TEST_F(CbfFile, RoundTripThroughTheDecoders) {
  cbfw::File f = sampleFile();
  put(f);
  ASSERT_EQ(openWithMap(), CBF_OK);
  int32_t head[16];
  ASSERT_EQ(_READCBFPROCHEAD(5, map.data(), head, &handle), 1);
  int32_t dsize = 0, osize = 0;
  ASSERT_EQ(_READCBFDIALOGS(5, map.data(), head, nullptr, &dsize, &handle), 1);
  std::vector<uint8_t> dic(static_cast<size_t>(dsize));
  ASSERT_EQ(_READCBFDIALOGS(5, map.data(), head, dic.data(), &dsize, &handle), 1);
  ASSERT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, nullptr, &osize, &handle), 1);
  std::vector<uint8_t> ops(static_cast<size_t>(osize));
  ASSERT_EQ(_READCBFOPSANDSYNTAX(5, map.data(), head, ops.data(), &osize, &handle), 1);

  // Head: D, per-kind counts, text area, ops, default ops, syntax counts.
  const int32_t expectedHead[16] = {0, 2, 1, 1, 3, 1, 1, 1, 3, 1, 32 + 3 * 20, 8, 2, 2, 2, 5};
  // Slots 2 to 9 hold the counts by kind and add up to the 12 vectors. Slot 10 is 92: 32 for the
  // edit field and 20 for each of the three layers.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(head[i], expectedHead[i]) << "head " << i;

  DialogRecord d0 = cbf::decodeDialog(dic.data()), d1 = cbf::decodeDialog(dic.data() + 18);
  EXPECT_EQ(d0.id, 105);
  EXPECT_EQ(d0.controlCount, 11);
  EXPECT_EQ(d0.window, 0);
  EXPECT_EQ(d0.closeStatus, 0);
  EXPECT_EQ(d1.id, 1500);
  EXPECT_EQ(d1.controlCount, 1);

  std::vector<ControlVector> v;
  // The vectors start after both dialog records, at 2 x 18 = 36, and run on without a break
  // between dialogs: index 11 belongs to dialog 1500.
  for (int i = 0; i < 12; ++i) v.push_back(cbf::decodeVector(dic.data() + 36 + 72 * i));
  const int32_t ids[12] = {1, 301, 311, 312, 313, 321, 331, 341, 351, 351, 351, 401};
  const Kind kinds[12] = {Kind::Push, Kind::Check, Kind::Radio, Kind::Radio, Kind::Radio, Kind::Edit,
                          Kind::VList, Kind::DropDown, Kind::Static, Kind::Static, Kind::Static, Kind::SList};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[size_t(i)].id, ids[i]);
    EXPECT_EQ(v[size_t(i)].kind, kinds[i]);
    EXPECT_EQ(v[size_t(i)].workingInUse, 0);
  }
  EXPECT_EQ(v[0].opCount, (std::array<int16_t, 6>{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(v[1].enableRule, 3);
  EXPECT_EQ(v[1].opCount[1], 1);
  // Each radio button stores how many of its group come before and after it, so the group can be
  // found from any member: 312 has one on either side.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v[size_t(2 + i)].radioBefore(), i);
    EXPECT_EQ(v[size_t(2 + i)].radioAfter(), 2 - i);
  }
  EXPECT_EQ(v[5].lengthWord, 32);
  EXPECT_EQ(v[5].validation, 2);
  EXPECT_EQ(v[5].rangeLow(), -1.5f);
  EXPECT_EQ(v[5].rangeHigh(), 100.25f);
  EXPECT_NE(v[6].sourceMark(), 0);
  EXPECT_EQ(v[6].reorder, 332);
  EXPECT_EQ(v[1].reorder, -1);
  EXPECT_EQ(v[7].dropFirstRes(), 4100);
  EXPECT_EQ(v[7].dropCount(), 3);
  // The first layer is stored as 1 and the copies as negative numbers, -2 and -3, which lets a
  // walk over the vectors tell a first copy from the rest.
  EXPECT_EQ(v[8].layer, 1);
  EXPECT_EQ(v[9].layer, -2);
  EXPECT_EQ(v[10].layer, -3);
  // Ops are counted on the first copy alone. Counting them on the other layers too would move
  // every later op slot in the table.
  EXPECT_EQ(v[8].opCount[0], 1);
  EXPECT_EQ(v[9].opCount[0], 0);
  EXPECT_EQ(v[10].lengthWord, 20);
  EXPECT_EQ(v[11].opCount[5], 1);

  // OpTable: default ops, then each first copy's slots in vector order.
  std::vector<OpRecord> o;
  for (int i = 0; i < head[11]; ++i) o.push_back(cbf::decodeOp(ops.data() + 24 * i));
  // The first two are the default ops. Then come 20 and 13 for control 1, 7 for 301, 60 for 321,
  // 96 for 351 and 40 for 401.
  const int32_t actions[8] = {7, 1, 20, 13, 7, 60, 96, 40};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(o[size_t(i)].action, actions[i]) << i;
  EXPECT_EQ(o[1].params, (std::array<int32_t, 5>{0x12345678, -2, 0, 0, INT32_MIN}));
  OpWords w = o[2].words();
  EXPECT_EQ(w.pp(1), 1);
  EXPECT_EQ(w.p(3), 7);
  EXPECT_EQ(w.p(4), -1);
  // Two 16-bit words share one parameter, the earlier in the low half: word 3 is 7 and word 4 is
  // -1, or 0xFFFF, which together make 0xFFFF0007.
  EXPECT_EQ(o[2].params[1], int32_t(0xFFFF0007));
  EXPECT_EQ(o[6].words().p(3), 2);

  // Syntax tables in the generator's walk order.
  const uint8_t* cmd = ops.data() + 24 * head[11];
  // The tables lie back to back, so each start depends on all the counts before it. The commands
  // begin at 24 x 8 = 192, the subcommands at 232 and the control entries at 268.
  const uint8_t* sub = cmd + 20 * head[13];
  const uint8_t* ent = sub + 18 * head[14];
  CommandSyntaxEntry c0 = cbf::decodeCommand(cmd), c1 = cbf::decodeCommand(cmd + 20);
  EXPECT_EQ(c0.text, "FREQUENCIES");
  // Own entries are those added before the first subcommand. The flat entry list is shared out by
  // counts alone: two here, two for /STATISTICS, none for !3 and one for the second command.
  EXPECT_EQ(c0.ownEntries, 2);
  EXPECT_EQ(c0.subcommands, 2);
  EXPECT_EQ(c1.text, "A-COMMAND-TEXT-");  // cut to 15 bytes and its NUL
  EXPECT_EQ(c1.ownEntries, 1);
  EXPECT_EQ(c1.subcommands, 0);
  SubcommandSyntaxEntry s0 = cbf::decodeSubcommand(sub), s1 = cbf::decodeSubcommand(sub + 18);
  EXPECT_EQ(s0.text, "/STATISTICS");
  EXPECT_EQ(s0.entries, 2);
  EXPECT_EQ(s1.text, "!3");
  EXPECT_EQ(s1.entries, 0);
  std::vector<ControlSyntaxEntry> e;
  for (int i = 0; i < head[15]; ++i) e.push_back(cbf::decodeControlSyntax(ent + 70 * i));
  EXPECT_EQ(e[0].controlId, 331);
  EXPECT_EQ(e[0].prefix, "/VARIABLES=");
  EXPECT_EQ(e[1].controlId, 9321);
  EXPECT_EQ(e[1].onText, "#");
  EXPECT_EQ(e[2].onText, "MEAN");
  EXPECT_EQ(e[3].controlId, 351);
  EXPECT_EQ(e[3].prefix, " ");
  EXPECT_EQ(e[3].kind, 4);
  EXPECT_EQ(e[4].prefix, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(e[4].suffix, "x");
  EXPECT_EQ(e[4].offText, "off");
  EXPECT_EQ(e[4].kind, 8);
}

TEST(CbfDecoders, FieldsAtTheirOffsets) {
  // Hand-made records with distinct bytes, so that a field read from the
  // wrong offset or with the wrong width shows.
  uint8_t vec[72];
  // With byte i holding i + 1, an expected value tells its own offset: the op counts start at
  // offset 36, so the first is bytes 37 and 38, read low byte first as 0x2625.
  for (int i = 0; i < 72; ++i) vec[i] = uint8_t(i + 1);
  vec[7] = 0xFE;  // layer -2
  ControlVector v = cbf::decodeVector(vec);
  EXPECT_EQ(v.id, 0x04030201);
  EXPECT_EQ(int16_t(v.kind), 0x0605);
  EXPECT_EQ(v.workingInUse, 7);
  EXPECT_EQ(v.layer, -2);
  EXPECT_EQ(v.enableRule, 0x0A09);
  EXPECT_EQ(v.extra10, 11);
  EXPECT_EQ(v.extra11, 12);
  EXPECT_EQ(v.reorder, 0x100F0E0D);
  EXPECT_EQ(v.lengthWord, 0x1211);
  EXPECT_EQ(v.validation, 0x1413);
  EXPECT_EQ(v.kindData[0], 21);
  EXPECT_EQ(v.kindData[7], 28);
  EXPECT_EQ(v.opCount[0], 0x2625);
  EXPECT_EQ(v.opCount[5], 0x302F);
  EXPECT_EQ(v.compilerData[0], 49);
  EXPECT_EQ(v.compilerData[23], 72);

  uint8_t dlg[18] = {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 9, 9, 9, 9, 4, 0, 0, 0, 0xFE, 0xFF};
  DialogRecord d = cbf::decodeDialog(dlg);
  EXPECT_EQ(d.id, -1);
  EXPECT_EQ(d.controlCount, 3);
  // Bytes 8 to 11 hold nines, yet the field is 0: the decoder does not take this value from the
  // record.
  EXPECT_EQ(d.firstVector, 0);
  EXPECT_EQ(d.window, 4);
  EXPECT_EQ(d.closeStatus, -2);

  // Text fields without a NUL stop at 16 bytes.
  uint8_t sub[18];
  std::memset(sub, 'A', 16);
  sub[16] = 0x01;
  sub[17] = 0x80;
  SubcommandSyntaxEntry s = cbf::decodeSubcommand(sub);
  EXPECT_EQ(s.text, std::string(16, 'A'));
  // The bytes 0x01 and 0x80 form 0x8001, which is negative as a signed word. It also shows that
  // the count is read right after the 16 text bytes.
  EXPECT_EQ(s.entries, int16_t(0x8001));
  EXPECT_EQ(cbf::fixedText(reinterpret_cast<const uint8_t*>("AB\0CD"), 5), "AB");

  uint8_t entry[18] = {100, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x34, 0x12};
  cbf::MapEntry m = cbf::mapEntry(entry, 0);
  EXPECT_EQ(m.id, 100);
  EXPECT_EQ(m.present, 1);
  EXPECT_EQ(m.reserved10, -1);
  EXPECT_EQ(m.offset, 0x40302010);
  EXPECT_EQ(m.length, 0x1234);
  EXPECT_TRUE(cbf::hasBlock(m));
  // Offset 0 would point at the file header, so it means no block just as -1 does, even though the
  // present word is still 1.
  m.offset = 0;
  EXPECT_FALSE(cbf::hasBlock(m));
  m.offset = -1;
  EXPECT_FALSE(cbf::hasBlock(m));
}

TEST(CbfTrace, LongMessagesAreCutAndDiscarded) {
  std::string big(5000, 'x');
  // The message is cut to 1023 characters, so the separator and the 42 are lost.
  EXPECT_EQ(_CBFTRACE(2, "%s|%d", big.c_str(), 42), 0);
  EXPECT_EQ(cbf::cbf_last_trace(), std::string(1023, 'x'));
  // A short message after the long one must come out whole, with nothing left over from the text
  // before it.
  EXPECT_EQ(_CBFTRACE(2, "n=%d", 7), 0);
  EXPECT_EQ(cbf::cbf_last_trace(), "n=7");
  EXPECT_EQ(_CBFTRACE(2, nullptr), 0);
}

}  // namespace
