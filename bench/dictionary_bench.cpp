// The dialog dictionary and the variable lists at the active file's full
// size: builds in both orders against a std::sort of the names, and the
// first opening of a dialog whose source list shows every variable and the
// refreshes at focus after 1,000 additions or deletions against building
// as many list items from the names.  bench/main.cpp prints each timing as
// a ratio to its baseline and the growth from 3,000 to 30,000 variables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cbfwriter/cbfwriter.h"
#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

namespace {

constexpr int32_t P = 50, kMain = P + 100, kSource = 10;
constexpr int kChanges = 1000;

// Names in no particular order.
std::string nameOf(int i) { return "V" + std::to_string((uint32_t(i) * 2654435761u) % 10000000u); }

VarDescriptor var(const std::string& name, int i) {
  VarDescriptor d;
  // At most 8 characters of the name; the descriptor's own zeros end it.
  std::memcpy(d.name, name.data(), std::min<size_t>(name.size(), 8));
  d.type = uint8_t(1 + i % 3);
  d.identifier = i + 1;
  return d;
}

void activeFile(int n) {
  pt::clearVariables();
  for (int i = 0; i < n; ++i) pt::addVariable(var(nameOf(i), i));
}

void BM_DictSortBaseline(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(nameOf(i));
  for (auto _ : state) {
    std::vector<std::string> v = names;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void build(benchmark::State& state, int16_t order) {
  resetLibraryForTests();
  pt::reset();
  const int n = int(state.range(0));
  activeFile(n);
  _SETDLGDICTORDER(order);
  for (auto _ : state) {
    _BUILDDLGDICT();
    benchmark::DoNotOptimize(_DLGDICT.entriesUsed);
  }
  if (_DLGDICT.entriesUsed != n) state.SkipWithError("not every variable entered");
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_DictBuildAlphabetical(benchmark::State& state) { build(state, 1); }
void BM_DictBuildFileOrder(benchmark::State& state) { build(state, 0); }

// n list items made from the names: the work a list of the file's variables
// cannot do without.
void BM_DictItemsBaseline(benchmark::State& state) {
  resetLibraryForTests();
  pt::reset();
  const int n = int(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(nameOf(i));
  for (auto _ : state) {
    const SLIST l = SLIST_NEW();
    for (const std::string& s : names) SLIST_ADD(l, 0, s.c_str(), 0);
    benchmark::DoNotOptimize(l);
    SLIST_DISPOSE(l);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Start-up with procedure 50, whose default ops fill its source list of
// every type from the dictionary, and the dictionary of n variables.
bool startUp(int n) {
  resetLibraryForTests();
  pt::reset();
  pt::directories("C:\\QUORDLG\\", "C:\\QUORDLG\\BIN\\", "C:\\TEMP\\");
  pt::frameMenu(pt::defaultFrameMenu());
  for (int32_t number = 1003; number <= 1008; ++number)
    pt::resourceString(number, std::to_string(int("#$&*+!"[number - 1003])));
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(kMain);
  d.varList(kSource).source().typeMask(7);
  d.push(1);
  d.push(2);
  p.defaultOp(cbfw::op(1, {kSource}));
  benchfx::installFile(f, P);
  if (_DIALOGFACILINIT() != 1) return false;
  activeFile(n);
  _BUILDDLGDICT();
  return true;
}

size_t shownLines() { return pt::listLines(GET_CTL_WINDOW(pt::dialogWindow(kMain), kSource)).size(); }

void BM_DictFirstOpening(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!startUp(n)) {
    state.SkipWithError("start-up fails");
    return;
  }
  size_t lines = 0;
  for (auto _ : state) {
    _BSTATSDIALOG(kMain);
    state.PauseTiming();
    lines = shownLines();
    pt::click(pt::dialogWindow(kMain), 2);  // a first opening's Cancel unloads
    state.ResumeTiming();
  }
  if (lines != size_t(n)) state.SkipWithError("the source list does not show every variable");
  state.SetItemsProcessed(state.iterations() * n);
}

// The refresh at focus after the host's changes; every round starts from a
// dialog opened on the file of n variables.
void refresh(benchmark::State& state, bool additions) {
  const int n = int(state.range(0));
  size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!startUp(n)) {
      state.SkipWithError("start-up fails");
      return;
    }
    _BSTATSDIALOG(kMain);
    const WINDOW dialog = pt::dialogWindow(kMain);
    if (additions) {
      for (int i = 0; i < kChanges; ++i) {
        pt::addVariable(var("W" + std::to_string(i), i));
        _ADDTODLGDICT(n + i + 1, 0);
      }
    } else {
      // every n/1000-th variable
      const int step = n / kChanges;
      for (int i = kChanges - 1; i >= 0; --i) _DELETEFROMDLGDICT(1 + i * step, 1 + i * step);
    }
    EVENT ev;
    ev.type = E_FOCUS;
    ev.focus.gained = true;
    state.ResumeTiming();
    pt::dispatch(dialog, ev);
    state.PauseTiming();
    lines = shownLines();
    state.ResumeTiming();
  }
  if (lines != size_t(additions ? n + kChanges : n - kChanges)) state.SkipWithError("the refresh missed a change");
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_DictRefreshAdditions(benchmark::State& state) { refresh(state, true); }
void BM_DictRefreshDeletions(benchmark::State& state) { refresh(state, false); }

#define DICT(f) BENCHMARK(f)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)
DICT(BM_DictSortBaseline);
DICT(BM_DictBuildAlphabetical);
DICT(BM_DictBuildFileOrder);
DICT(BM_DictItemsBaseline);
DICT(BM_DictFirstOpening);
DICT(BM_DictRefreshAdditions)->Iterations(5);
DICT(BM_DictRefreshDeletions)->Iterations(5);

}  // namespace
