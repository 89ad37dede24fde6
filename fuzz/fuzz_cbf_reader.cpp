// Fuzz target of the definition-file reader.  The input is either a whole
// file, or a set of byte patches (and an optional cut) applied to a proper
// file made by the writer, so that the block readers are reached without a
// corpus.  The file goes through the platform's file layer; every map entry
// with a block is then read as the loader reads it, with the sizes capped at
// the library's block limit, and every record read is decoded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "file_patches.h"
#include "engine/cbf_format.h"
#include "platform/testing/world.h"
#include "quordlg/cbf.h"

namespace {

const char* const kPath = "C:\\QUORDLG.CBF";

std::vector<uint8_t>& baseFile() {
  static std::vector<uint8_t> base = [] {
    using cbfw::op;
    cbfw::File f;
    cbfw::Proc& p = f.proc(3);
    cbfw::Dialog& d = p.dialog(103);
    d.push(1).on(0, {op(20, {1})});
    d.check(301).on(1, {op(7, {301})});
    d.radioGroup({311, 312});
    d.edit(321, 16).range(0, 10);
    d.dropDown(331, 4000, 2);
    d.layered(341, Kind::VList, 2).source().on(3, {op(40, {341})});
    p.dialog(1301).staticText(401, 8);
    p.defaultOp(op(1, {301, 0, 1}));
    p.command("CMD").entry(301, "/A", "", "X", "", 1).subcommand("/SUB").entry(9321, "", "", "#", "", 1);
    f.proc(4).dialog(104).stringList(501);
    f.present(6, true);
    return f.bytes();
  }();
  return base;
}

// Reads procedure `proc` as the loader does and decodes what was read.
void readProc(int32_t proc, const std::vector<uint8_t>& map, CbfHandle* h) {
  int32_t head[16];
  if (!_READCBFPROCHEAD(proc, map.data(), head, h)) return;

  int32_t size = 0;
  if (!_READCBFDIALOGS(proc, map.data(), head, nullptr, &size, h)) return;
  if (size < 0 || size > kBlockLimit) return;
  std::vector<uint8_t> dic(static_cast<size_t>(size));
  if (_READCBFDIALOGS(proc, map.data(), head, dic.data(), &size, h)) {
    int64_t d = head[1], v = cbf::vectorCount(head);
    for (int64_t i = 0; i < d; ++i) (void)cbf::decodeDialog(dic.data() + cbf::kDialogSize * i);
    const uint8_t* vectors = dic.data() + cbf::kDialogSize * d;
    for (int64_t i = 0; i < v; ++i) {
      ControlVector cv = cbf::decodeVector(vectors + cbf::kVectorSize * i);
      (void)cv.rangeLow();
      (void)cv.rangeHigh();
    }
  }

  size = 0;
  if (!_READCBFOPSANDSYNTAX(proc, map.data(), head, nullptr, &size, h)) return;
  if (size < 0 || size > kBlockLimit) return;
  std::vector<uint8_t> ops(static_cast<size_t>(size));
  if (!_READCBFOPSANDSYNTAX(proc, map.data(), head, ops.data(), &size, h)) return;
  const uint8_t* p = ops.data();
  for (int32_t i = 0; i < head[11]; ++i, p += cbf::kOpSize) (void)cbf::decodeOp(p).words();
  for (int32_t i = 0; i < head[13]; ++i, p += cbf::kCommandSize) (void)cbf::decodeCommand(p);
  for (int32_t i = 0; i < head[14]; ++i, p += cbf::kSubcommandSize) (void)cbf::decodeSubcommand(p);
  for (int32_t i = 0; i < head[15]; ++i, p += cbf::kControlSyntaxSize) (void)cbf::decodeControlSyntax(p);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::reset();
  baseFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  if (n == 0) return 0;
  const uint8_t mode = data[0];
  ++data;
  --n;
  std::vector<uint8_t> file;
  if (mode & 1) {
    file.assign(data, data + n);
  } else {
    // The base file, cut (bit 2) and patched.
    file = baseFile();
    patchFile(file, data, n, 0, (mode & 2) != 0);
  }
  plat::testing::writeFile(kPath, file);
  plat::testing::failReadAfter((mode & 4) ? int64_t(mode >> 3) * 97 : -1);

  CbfHandle handle;
  uint16_t capacity = 0;
  const int16_t trace = (mode & 8) ? 1 : 0;
  if (_OPENCBFFILE(kPath, 0, nullptr, &capacity, trace, &handle) == CBF_OK) {
    std::vector<uint8_t> map(capacity);
    if (_OPENCBFFILE(kPath, 0, map.data(), &capacity, trace, &handle) == CBF_OK) {
      for (int32_t i = 0; i < handle.entries; ++i)
        if (cbf::hasBlock(cbf::mapEntry(map.data(), i))) readProc(i, map, &handle);
      // A few indexes the map does not hold must be refused.
      int32_t head[16];
      (void)_READCBFPROCHEAD(-1, map.data(), head, &handle);
      (void)_READCBFPROCHEAD(handle.entries, map.data(), head, &handle);
      _CLOSECBFFILE(&handle);
    }
  }
  _CLOSECBFFILE(&handle);
  plat::testing::failReadAfter(-1);
  return 0;
}
