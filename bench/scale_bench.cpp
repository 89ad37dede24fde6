// Lists at the dictionary's scale and beyond: 30,000 and 300,000 items,
// each timing set against the plain work of the same number of items, a
// reserved std::vector filled with the item texts (BM_ScaleBaseline).
// bench/main.cpp prints each timing as a ratio to that baseline and the
// growth of the time per item from 30,000 to 300,000.
//
// First openings run the real road: start-up with the definition file and
// the dialog templates, the procedure loaded and its kept list filled, then
// the menu command; the dialog's windows show the list.  The value copies
// run the routines of an opening and a close on the same kind of procedure
// with two lists of N items (variables with element data, and names).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cbfwriter/cbfwriter.h"
#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/value_copies.h"

namespace {

constexpr int32_t P = 50;
constexpr int32_t kMain = P + 100;
constexpr int32_t kVars = 332;
constexpr int32_t kNames = 331;

std::string nameOf(int i) { return "VAR" + std::to_string(100000 + i); }

void BM_ScaleBaseline(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    std::vector<std::string> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i) v.push_back(nameOf(i));
    benchmark::DoNotOptimize(v.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

SLIST variables(int n) {
  SLIST l = SLIST_NEW();
  for (int i = 0; i < n; ++i) SLIST_ADD(l, 0, nameOf(i).c_str(), SLIST_DATA(_NEWVLELEMENT(i, 0)));
  return l;
}

SLIST names(int n) {
  SLIST l = SLIST_NEW();
  for (int i = 0; i < n; ++i) SLIST_ADD(l, 0, (nameOf(i) + " = " + std::to_string(i % 5)).c_str(), 0);
  return l;
}

ValueRecord& kept(int32_t id) { return _PROCEDUREVECTOR[P].kept->rec[size_t(_LGETCTLINDEXINPROCVEC(P, id))]; }

// ---- first openings -------------------------------------------------------------------

enum class Shown { StringList, SourceList };

// Start-up with one procedure whose main dialog holds the list and its
// buttons; false when that fails.
bool startUp(Shown shown) {
  resetLibraryForTests();
  plat::testing::reset();
  plat::testing::directories("C:\\QUORDLG\\", "C:\\QUORDLG\\BIN\\", "C:\\TEMP\\");
  plat::testing::frameMenu(plat::testing::defaultFrameMenu());
  for (int32_t number = 1003; number <= 1008; ++number)  // the type marks
    plat::testing::resourceString(number, std::to_string(int("#$&*+!"[number - 1003])));
  cbfw::File f;
  auto& d = f.proc(P).dialog(kMain);
  if (shown == Shown::StringList) d.stringList(kNames);
  else d.varList(kVars).source();
  d.push(1);
  d.push(2);
  benchfx::installFile(f, P);
  return _DIALOGFACILINIT() == 1;
}

void firstOpening(benchmark::State& state, Shown shown) {
  const int n = int(state.range(0));
  if (!startUp(shown)) {
    state.SkipWithError("start-up fails");
    return;
  }
  const int32_t id = shown == Shown::StringList ? kNames : kVars;
  size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (_LOADPROCIMAGE(P) != 1) {
      state.SkipWithError("the procedure does not load");
      break;
    }
    kept(id).list = OwnedSList(shown == Shown::StringList ? names(n) : variables(n), true);
    kept(id).value = int16_t(std::min(n, 0x7FFF));
    state.ResumeTiming();
    _BSTATSDIALOG(kMain);
    state.PauseTiming();
    const WINDOW dialog = plat::testing::dialogWindow(kMain);
    lines = plat::testing::listLines(GET_CTL_WINDOW(dialog, id)).size();
    // Cancel at a first opening unloads the procedure again
    plat::testing::click(dialog, 2);
    state.ResumeTiming();
  }
  if (lines != size_t(n)) {
    for (const auto& l : plat::testing::transcript()) std::fprintf(stderr, "%s\n", l.c_str());
    std::fprintf(stderr, "lines %zu\n", lines);
    state.SkipWithError("the list window does not show every item");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ScaleFirstOpeningStringList(benchmark::State& state) { firstOpening(state, Shown::StringList); }
void BM_ScaleFirstOpeningSourceList(benchmark::State& state) { firstOpening(state, Shown::SourceList); }

// ---- value copies -------------------------------------------------------------------------

bool loadTwoLists(int n) {
  resetLibraryForTests();
  plat::testing::reset();
  cbfw::File f;
  auto& d = f.proc(P).dialog(kMain);
  d.stringList(kNames);
  d.varList(kVars);
  d.push(1);
  plat::testing::writeFile("C:\\QUORDLG.CBF", f.bytes());
  uint16_t cap = 0;
  if (_OPENCBFFILE("C:\\QUORDLG.CBF", 0, nullptr, &cap, 0, &g_cbf) != CBF_OK) return false;
  g_procMap = static_cast<uint8_t*>(XVT_RMALLOC(cap));
  if (g_procMap == nullptr || _OPENCBFFILE("C:\\QUORDLG.CBF", 0, g_procMap, &cap, 0, &g_cbf) != CBF_OK) return false;
  g_procMapSize = cap;
  g_mapEntriesInUse = int16_t(std::min<int>(g_cbf.entries, kProcCount));
  _PROCEDUREVECTOR[P].blockOffset = f.blockOffset(P);
  if (_LOADPROCIMAGE(P) != 1) return false;
  kept(kVars).list = OwnedSList(variables(n), true);
  kept(kNames).list = OwnedSList(names(n), true);
  return true;
}

void BM_ScaleWorkingCopyAndCommit(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!loadTwoLists(n)) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  DialogRecord& dialog = _PROCEDUREVECTOR[P].image->dialogs[0];
  for (auto _ : state) benchfx::workingCopyAndCommit(P, dialog);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ScaleSnapshotAndRestore(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!loadTwoLists(n)) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  for (auto _ : state) {
    _PROCIMAGEOP(P, 6);
    _PROCIMAGEOP(P, 2);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ScaleReset(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!loadTwoLists(0)) {
    state.SkipWithError("the procedure does not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    kept(kVars).list = OwnedSList(variables(n), true);
    kept(kNames).list = OwnedSList(names(n), true);
    state.ResumeTiming();
    _CLEARMEM(P);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

#define SCALE(f) BENCHMARK(f)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond)
SCALE(BM_ScaleBaseline);
SCALE(BM_ScaleFirstOpeningStringList);
SCALE(BM_ScaleFirstOpeningSourceList);
SCALE(BM_ScaleWorkingCopyAndCommit);
SCALE(BM_ScaleSnapshotAndRestore);
SCALE(BM_ScaleReset);

}  // namespace
