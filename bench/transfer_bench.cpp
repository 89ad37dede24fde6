// Moving variables at the dictionary's scale: every variable of a source list
// moved to a target list and back, against building the same number of list
// items (the source list filled from the dictionary and drawn).  The real
// road: start-up, the dictionary built from the active file, the dialog
// opened by its menu command; and the whole selection made one click at a
// time, then moved.  3,000 and 30,000 variables: bench/main.cpp
// prints each timing as a ratio to the baseline and the growth per item.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <string>
#include <vector>

#include "bench_support.h"
#include "cbfwriter/cbfwriter.h"
#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "quordlg/actions.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/list_transfer.h"

namespace {

constexpr int32_t P = 20;
constexpr int32_t kMain = P + 100;
constexpr int32_t kSource = 101, kTarget = 102, kArrow = 103;

OpWords ids(std::initializer_list<int32_t> params) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : params) a[i++] = v;
  return OpWords::fromParams(a);
}

// Start-up with n variables, the dictionary built and the picker open.
// With numericTarget, every variable is numeric, the target takes numeric
// variables only and each selection change of the source runs the arrow's
// check (action 26), which counts the compatible selected items.
bool openPicker(int n, bool numericTarget = false) {
  resetLibraryForTests();
  plat::testing::reset();
  plat::testing::directories("C:\\QUORDLG\\", "C:\\QUORDLG\\BIN\\", "C:\\TEMP\\");
  plat::testing::frameMenu(plat::testing::defaultFrameMenu());
  for (int32_t number = 1003; number <= 1008; ++number)
    plat::testing::resourceString(number, std::to_string(int("#$&*+!"[number - 1003])));
  for (int i = 0; i < n; ++i) {
    VarDescriptor d;
    const std::string name = "V" + std::to_string(100000 + i).substr(1);
    std::snprintf(d.name, sizeof d.name, "%s", name.c_str());
    d.type = !numericTarget && i % 7 == 0 ? 2 : 1;
    plat::testing::addVariable(d);
  }
  cbfw::File f;
  cbfw::Proc& p = f.proc(P);
  auto& d = p.dialog(kMain);
  cbfw::Control& source = d.varList(kSource).source().typeMask(7);
  d.varList(kTarget).typeMask(numericTarget ? 1 : 7);
  if (numericTarget) source.on(1, {cbfw::op(26, {kSource, kArrow, kTarget})});
  d.push(kArrow);
  d.push(1);
  d.push(2);
  p.defaultOp(cbfw::op(1, {int16_t(kSource)}));
  benchfx::installFile(f, P);
  if (_DIALOGFACILINIT() != 1) return false;
  _BUILDDLGDICT();
  _BSTATSDIALOG(kMain);
  return plat::testing::dialogWindow(kMain) != 0;
}

WINDOW list(int32_t id) { return GET_CTL_WINDOW(plat::testing::dialogWindow(kMain), id); }

void moveAll(int32_t from, int32_t to) {
  WIN_LIST_SET_SEL(list(from), -1, 1);
  _MOVESELECTTOLIST(ids({from, to}), P);
}

void BM_ScaleTransferBuildItems(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!openPicker(n)) {
    state.SkipWithError("the picker does not open");
    return;
  }
  for (auto _ : state) _ACTIONROUTINE(1)(ids({kSource}), P);
  if (WIN_LIST_COUNT_ALL(list(kSource)) != n) state.SkipWithError("the source does not show every variable");
  state.SetItemsProcessed(state.iterations() * n);
}

// Every variable moved one way, timed; moved back untimed.
void moveBench(benchmark::State& state, bool right) {
  const int n = int(state.range(0));
  if (!openPicker(n)) {
    state.SkipWithError("the picker does not open");
    return;
  }
  const int32_t from = right ? kSource : kTarget, to = right ? kTarget : kSource;
  if (!right) moveAll(kSource, kTarget);
  for (auto _ : state) {
    state.PauseTiming();
    WIN_LIST_SET_SEL(list(from), -1, 1);
    state.ResumeTiming();
    _MOVESELECTTOLIST(ids({from, to}), P);
    state.PauseTiming();
    if (WIN_LIST_COUNT_ALL(list(to)) != n) {
      state.SkipWithError("not every variable moved");
      break;
    }
    moveAll(to, from);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Every line of the source selected one click at a time, each click
// followed by the arrow's check, then the arrow: timed; moved back untimed.
void BM_ScaleTransferClickEachAndMove(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!openPicker(n, true)) {
    state.SkipWithError("the picker does not open");
    return;
  }
  const WINDOW dialog = plat::testing::dialogWindow(kMain);
  for (auto _ : state) {
    for (int32_t line = 0; line < n; ++line) plat::testing::addSelectedLine(dialog, kSource, line);
    _MOVESELECTTOLIST(ids({kSource, kTarget}), P);
    state.PauseTiming();
    if (WIN_LIST_COUNT_ALL(list(kTarget)) != n) {
      state.SkipWithError("not every variable moved");
      break;
    }
    moveAll(kTarget, kSource);
    WIN_LIST_SET_SEL(list(kSource), -1, 0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ScaleTransferMoveRight(benchmark::State& state) { moveBench(state, true); }
void BM_ScaleTransferMoveBack(benchmark::State& state) { moveBench(state, false); }

#define SIZES(f) BENCHMARK(f)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)
SIZES(BM_ScaleTransferBuildItems);
SIZES(BM_ScaleTransferMoveRight);
SIZES(BM_ScaleTransferMoveBack);
SIZES(BM_ScaleTransferClickEachAndMove);

}  // namespace
