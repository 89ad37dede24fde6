// Timing of the definition file: a file of 250 procedures is written with
// the writer and read back whole through the reader, the way start-up and
// the first opening of every procedure read it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "platform/testing/world.h"
#include "quordlg/cbf.h"

namespace {

// A procedure of middling size: a main dialog with a variable picker, a
// few options and the button row, a sub-dialog, default ops and a command
// with two subcommands.
void addProcedure(cbfw::File& f, int32_t index) {
  cbfw::Proc& p = f.proc(index);
  {
    cbfw::Dialog& d = p.dialog(index + 100);
    d.varList(101).source().on(0, {cbfw::op(26, {101, 0, 103, 0, 102, 0})});
    d.varList(102).on(0, {cbfw::op(27, {102, 0, 103, 0})});
    d.push(103).on(1, {cbfw::op(8, {101, 0, 102, 0})}).on(2, {cbfw::op(8, {102, 0, 101, 0})});
    for (int32_t id = 110; id < 118; ++id) d.check(id);
    d.radioGroup({120, 121, 122});
    d.edit(130, 32).validation(2).range(0, 100);
    d.push(21).on(0, {cbfw::op(69, {int16_t(2000 + index)})});
    for (int32_t id : {1, 2, 6, 8, 900}) d.push(id);
  }
  {
    cbfw::Dialog& d = p.dialog(2000 + index);
    for (int32_t id = 201; id < 207; ++id) d.check(id);
    for (int32_t id : {20, 2, 900}) d.push(id);
  }
  p.defaultOp(cbfw::op(1, {101})).defaultOp(cbfw::op(28, {103})).defaultOp(cbfw::op(36, {110}));
  cbfw::CommandBuilder c = p.command("PROCEDURE");
  c.entry(102, "VARIABLES=", "", "!", "", 1);
  c.subcommand("/OPTIONS");
  for (int32_t id = 110; id < 118; ++id) c.entry(id, " ", "", "OPT", "", 1);
  c.subcommand("/STATISTICS");
  for (int32_t id = 201; id < 207; ++id) c.entry(id, " ", "", "STAT", "", 1);
}

// Reads one procedure's blocks as a load does: head, then each of the two
// blocks sized first and read second; *bytes grows by the blocks' sizes.
// False when any read fails.
bool readProcedure(int32_t proc, const uint8_t* map, CbfHandle* h, std::vector<uint8_t>* buffer, int64_t* bytes) {
  int32_t head[16] = {};
  if (!_READCBFPROCHEAD(proc, map, head, h)) return false;
  for (auto reader : {_READCBFDIALOGS, _READCBFOPSANDSYNTAX}) {
    int32_t size = 0;
    if (!reader(proc, map, head, nullptr, &size, h) || size < 0) return false;
    buffer->resize(size_t(size));
    if (!reader(proc, map, head, buffer->data(), &size, h)) return false;
    *bytes += int64_t(buffer->size());
  }
  return true;
}

void BM_WriteAndReadDefinitionFile(benchmark::State& state) {
  plat::testing::reset();
  const std::string path = plat::testing::sandbox() + "/QUORDLG.CBF";
  constexpr int kProcedures = 250;
  std::vector<uint8_t> map, buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    cbfw::File f;
    for (int32_t i = 0; i < kProcedures; ++i) addProcedure(f, i);
    if (!f.write(path)) {
      state.SkipWithError("the definition file cannot be written");
      return;
    }

    CbfHandle h;
    uint16_t capacity = 0;
    if (_OPENCBFFILE(path.c_str(), 0, nullptr, &capacity, 0, &h) != CBF_OK) {
      state.SkipWithError("the size query failed");
      return;
    }
    map.assign(capacity, 0);
    if (_OPENCBFFILE(path.c_str(), 0, map.data(), &capacity, 0, &h) != CBF_OK) {
      state.SkipWithError("the map cannot be read");
      return;
    }
    for (int32_t i = 0; i < kProcedures; ++i) {
      if (!readProcedure(i, map.data(), &h, &buffer, &bytes)) {
        _CLOSECBFFILE(&h);
        state.SkipWithError("a procedure cannot be read");
        return;
      }
    }
    _CLOSECBFFILE(&h);
  }
  state.SetItemsProcessed(state.iterations() * kProcedures);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteAndReadDefinitionFile)->Unit(benchmark::kMillisecond);

}  // namespace
