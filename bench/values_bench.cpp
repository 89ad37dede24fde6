// Timing of a procedure whose variable list holds the whole of a large
// active file: working copies, commit, the Cancel snapshot and its restore,
// the rendering of the list into command text, and a whole generation of a
// command text near its size limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_support.h"
#include "cbfwriter/cbfwriter.h"
#include "engine/library_state.h"
#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/world_state.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"
#include "quordlg/value_copies.h"

namespace {

constexpr int kItems = 100000;
constexpr int32_t P = 94;
constexpr int32_t kVars = 332;    // the variable list
constexpr int32_t kNames = 331;   // a string list of names
constexpr int32_t kPrefix = 341;  // a short string list, the prefix list of "@"
constexpr int32_t kLongPrefix = 342;  // a prefix list of 200 names

std::string nameOf(int i) { return "VAR" + std::to_string(100000 + i); }

// Installs the definition file as start-up does and loads the procedure;
// false when that fails.
bool loadProcedure() {
  resetLibraryForTests();
  plat::testing::reset();
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(194);
  d.stringList(kNames);
  d.varList(kVars);
  d.stringList(kPrefix);
  d.stringList(kLongPrefix);
  d.check(301);
  d.push(1);
  p.command("CMD").entry(kVars, "/VARIABLES=", "", "!", "", 1).subcommand("/OPTIONS").entry(301, " ", "", "ON", "", 1);
  const std::string path = "C:\\QUORDLG.CBF";
  plat::testing::writeFile(path, f.bytes());
  uint16_t cap = 0;
  if (_OPENCBFFILE(path.c_str(), 0, nullptr, &cap, 0, &g_cbf) != CBF_OK) return false;
  g_procMap = static_cast<uint8_t*>(XVT_RMALLOC(cap));
  if (g_procMap == nullptr || _OPENCBFFILE(path.c_str(), 0, g_procMap, &cap, 0, &g_cbf) != CBF_OK) return false;
  g_procMapSize = cap;
  g_mapEntriesInUse = int16_t(std::min<int>(g_cbf.entries, kProcCount));
  for (const auto& [proc, unused] : f.procs) _PROCEDUREVECTOR[proc].blockOffset = f.blockOffset(proc);
  return _LOADPROCIMAGE(P) == 1;
}

ValueRecord& kept(int32_t id) { return _PROCEDUREVECTOR[P].kept->rec[size_t(_LGETCTLINDEXINPROCVEC(P, id))]; }

void fillKept(int n) {
  SLIST vars = SLIST_NEW(), names = SLIST_NEW(), prefix = SLIST_NEW(), longPrefix = SLIST_NEW();
  for (int i = 0; i < n; ++i) {
    const std::string name = nameOf(i);
    SLIST_ADD(vars, 0, name.c_str(), SLIST_DATA(_NEWVLELEMENT(i, 0)));
    const std::string field = name + " = " + std::to_string(i % 5);
    SLIST_ADD(names, 0, field.c_str(), 0);
  }
  SLIST_ADD(prefix, 0, "ALL", 0);
  SLIST_ADD(prefix, 0, "BY", 0);
  for (int i = 0; i < 200; ++i) SLIST_ADD(longPrefix, 0, ("GROUP" + std::to_string(i)).c_str(), 0);
  kept(kVars).list = OwnedSList(vars, true);
  kept(kVars).value = int16_t(std::min(n, 0x7FFF));
  kept(kNames).list = OwnedSList(names, true);
  kept(kPrefix).list = OwnedSList(prefix, true);
  kept(kLongPrefix).list = OwnedSList(longPrefix, true);
}

// The messages and transcript of the stand-ins grow with every generation.
void forgetOutput() {
  plat::detail::World& world = plat::detail::w();
  world.transcript.clear();
  world.messages.clear();
  world.pasted.clear();
  world.submitted.clear();
}

// Opening (working copies), OK (commit), and the Cancel snapshot taken and
// restored, each over a list of n variables.
void BM_WorkingCopyAndCommit(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!loadProcedure()) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  fillKept(n);
  DialogRecord& dialog = _PROCEDUREVECTOR[P].image->dialogs[0];
  for (auto _ : state) benchfx::workingCopyAndCommit(P, dialog);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WorkingCopyAndCommit)->Arg(kItems)->Unit(benchmark::kMillisecond);

void BM_SnapshotAndRestore(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!loadProcedure()) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  fillKept(n);
  for (auto _ : state) {
    _PROCIMAGEOP(P, 6);
    _PROCIMAGEOP(P, 2);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SnapshotAndRestore)->Arg(kItems)->Unit(benchmark::kMillisecond);

void BM_Reset(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!loadProcedure()) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    fillKept(n);
    state.ResumeTiming();
    _CLEARMEM(P);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Reset)->Arg(kItems)->Unit(benchmark::kMillisecond);

// One list entry rendered in a format; with 100,000 items every format's
// text is over the size limit, so each rendering ends in the stop marker.
// The last case puts a prefix list of 200 names before every item.
void BM_RenderList(benchmark::State& state) {
  const int n = int(state.range(0));
  static const char* const kFormats[] = {"!", "`", "%", "<", "@= X1,0,", "@= X1,2,3,YBY ", "@= X1,0,"};
  const int format = int(state.range(1));
  const char* on = kFormats[format];
  if (!loadProcedure()) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  fillKept(n);
  ControlSyntaxEntry e;
  e.controlId = on[0] == '@' ? kNames : kVars;
  e.prefix = "/V=";
  e.suffix = "";
  e.onText = on;
  e.offText = on[0] == '@' ? std::to_string(format == 6 ? kLongPrefix : kPrefix) : "";
  e.kind = 1;
  const int32_t vi = _LGETCTLINDEXINPROCVEC(P, e.controlId);
  size_t length = 0;
  for (auto _ : state) {
    _BABORT = 0;
    auto piece = _CTLSYNTAXTEXT(e, vi, P);
    length = piece ? piece->size() : 0;
    benchmark::DoNotOptimize(piece);
    state.PauseTiming();
    forgetOutput();
    state.ResumeTiming();
  }
  state.counters["length"] = double(length);
  state.SetLabel(on);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenderList)
    ->ArgsProduct({{kItems, 6000}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond);

// A whole generation: the command with its list of n variables, pasted.
// 6,000 names make a text just under the limit (60,000 bytes and more);
// 100,000 stop it.
void BM_GenerateCommand(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!loadProcedure()) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  fillKept(n);
  kept(301).value = 1;
  size_t pasted = 0;
  for (auto _ : state) {
    _GENERATEPROCSYNTAX(P, 1);
    state.PauseTiming();
    pasted = plat::testing::pasted().empty() ? 0 : plat::testing::pasted().front().size();
    forgetOutput();
    state.ResumeTiming();
  }
  state.counters["length"] = double(pasted);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GenerateCommand)->Arg(6000)->Arg(kItems)->Unit(benchmark::kMillisecond);

// Appending small pieces up to the limit: the text grows in steps of a
// thousand bytes, each step a copy.
void BM_AppendSyntaxToLimit(benchmark::State& state) {
  resetLibraryForTests();
  plat::testing::reset();
  const std::string piece = "VAR100000 ";
  int64_t appended = 0;
  for (auto _ : state) {
    _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
    _BABORT = 0;
    while (_APPENDSYNTAX(piece.c_str()) == 0) ++appended;
    QUORHEAP_11(_SYNTAXPOOL);
    _SYNTAXPOOL = 0;
    state.PauseTiming();
    resetLibraryForTests();
    forgetOutput();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(appended);
}
BENCHMARK(BM_AppendSyntaxToLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
