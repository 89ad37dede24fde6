// Timing of the string lists and list windows at the size of a large active
// file: 100,000 items added, copied with their element data, looked up by
// index and by text, and deleted in bulk, and the same number of lines in a
// list window, selected and deleted.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"

namespace {

constexpr int kItems = 100000;

long quiet(WINDOW, EVENT*) { return 1; }

std::string nameOf(int i) { return "VAR" + std::to_string(100000 + i); }

void freshWorld() {
  resetLibraryForTests();
  plat::testing::reset();
}

// A list of n variable items, each with element data and one attribute-free
// header, as a variable list's value holds them.
SLIST variableList(int n) {
  SLIST l = SLIST_NEW();
  for (int i = 0; i < n; ++i) SLIST_ADD(l, 0, nameOf(i).c_str(), SLIST_DATA(_NEWVLELEMENT(i, 0)));
  return l;
}

SLIST plainList(int n) {
  SLIST l = SLIST_NEW();
  for (int i = 0; i < n; ++i) SLIST_ADD(l, 0, nameOf(i).c_str(), 0);
  return l;
}

void BM_SlistAppend(benchmark::State& state) {
  freshWorld();
  const int n = int(state.range(0));
  for (auto _ : state) {
    SLIST l = plainList(n);
    benchmark::DoNotOptimize(l);
    SLIST_DISPOSE(l);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SlistAppend)->Arg(kItems)->Unit(benchmark::kMillisecond);

// Texts in an order that is not sorted, added in sorted order.
void BM_SlistAddSorted(benchmark::State& state) {
  freshWorld();
  const int n = int(state.range(0));
  for (auto _ : state) {
    SLIST l = SLIST_NEW();
    for (int i = 0; i < n; ++i) SLIST_ADD_SORTED(l, nameOf(int((int64_t(i) * 7919) % n)).c_str(), 0);
    benchmark::DoNotOptimize(l);
    SLIST_DISPOSE(l);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SlistAddSorted)->Arg(kItems)->Unit(benchmark::kMillisecond);

// The copy a working value or a snapshot makes of a variable list, and its
// deletion with the element data.
void BM_CopyAndDeleteVariableList(benchmark::State& state) {
  freshWorld();
  const int n = int(state.range(0));
  SLIST source = variableList(n);
  for (auto _ : state) {
    SLIST copy = _COPYVLSLIST(source);
    benchmark::DoNotOptimize(copy);
    _DELETESLIST(copy, 1);
  }
  _DELETESLIST(source, 1);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CopyAndDeleteVariableList)->Arg(kItems)->Unit(benchmark::kMillisecond);

// Every item by index, first to last.
void BM_EltFromIndexInOrder(benchmark::State& state) {
  freshWorld();
  const int n = int(state.range(0));
  SLIST l = plainList(n);
  for (auto _ : state)
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(_SLISTELTFROMINDEX(l, i));
  SLIST_DISPOSE(l);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EltFromIndexInOrder)->Arg(kItems)->Unit(benchmark::kMillisecond);

// Removing a selection of every other item by index, last first, as a
// transfer out of a list does; then the same from the first on, each index
// moved down by the items removed before it.
void BM_DeleteEveryOtherByIndex(benchmark::State& state) {
  freshWorld();
  const int n = int(state.range(0));
  const bool lastFirst = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    SLIST l = variableList(n);
    state.ResumeTiming();
    if (lastFirst) {
      for (int i = n - 2; i >= 0; i -= 2) _DELETESLISTELTBYINDEX(l, i);
    } else {
      for (int i = 0, removed = 0; i < n; i += 2, ++removed) _DELETESLISTELTBYINDEX(l, i - removed);
    }
    state.PauseTiming();
    _DELETESLIST(l, 1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n / 2);
}
BENCHMARK(BM_DeleteEveryOtherByIndex)
    ->Args({kItems, 1})
    ->Args({kItems, 0})
    ->Args({kItems / 10, 1})
    ->Unit(benchmark::kMillisecond);

// Inserting after an item found by index, as an ordered add into a list
// does, half the list long.
void BM_InsertAfterIndex(benchmark::State& state) {
  freshWorld();
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    SLIST l = plainList(n / 2);
    state.ResumeTiming();
    for (int i = 0; i < n / 2; ++i) SLIST_ADD(l, _SLISTELTFROMINDEX(l, 2 * i), "new", 0);
    state.PauseTiming();
    SLIST_DISPOSE(l);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n / 2);
}
BENCHMARK(BM_InsertAfterIndex)->Arg(kItems)->Arg(kItems / 10)->Unit(benchmark::kMillisecond);

// One search for a text that no item has: the whole list is read.
void BM_UniqueAndFromString(benchmark::State& state) {
  freshWorld();
  const int n = int(state.range(0));
  SLIST l = plainList(n);
  for (auto _ : state) {
    int32_t at = -1;
    benchmark::DoNotOptimize(_LBOX_UNIQUE(l, "NOSUCH", &at));
    benchmark::DoNotOptimize(_SLISTELTFROMSTRING(l, "NOSUCH"));
  }
  SLIST_DISPOSE(l);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UniqueAndFromString)->Arg(kItems)->Unit(benchmark::kMillisecond);

// ---- list windows -----------------------------------------------------------------------------

struct ListWindows {
  WINDOW dialog = 0, single = 0, multi = 0;
  ListWindows() {
    freshWorld();
    plat::testing::dialogTemplate(300, {{810, CtlClass::ListBox, ""}, {820, CtlClass::ListBox, "", LBS_EXTENDEDSEL}});
    dialog = CREATE_RES_DIALOG(WD_MODELESS, 300, -1, quiet, 0);
    single = GET_CTL_WINDOW(dialog, 810);
    multi = GET_CTL_WINDOW(dialog, 820);
  }
};

void BM_WinListAddAll(benchmark::State& state) {
  ListWindows w;
  const int n = int(state.range(0));
  SLIST l = plainList(n);
  for (auto _ : state) {
    WIN_LIST_SUSPEND(w.multi);
    WIN_LIST_CLEAR(w.multi);
    WIN_LIST_ADD_SLIST(w.multi, -1, l);
    WIN_LIST_RESUME(w.multi);
  }
  SLIST_DISPOSE(l);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WinListAddAll)->Arg(kItems)->Unit(benchmark::kMillisecond);

// Lines added one at a time, each at the end, then each at the front.
void BM_WinListAddLines(benchmark::State& state) {
  ListWindows w;
  const int n = int(state.range(0));
  const int32_t at = state.range(1) != 0 ? 0 : -1;
  for (auto _ : state) {
    WIN_LIST_CLEAR(w.multi);
    for (int i = 0; i < n; ++i) WIN_LIST_ADD(w.multi, at, "VAR100000");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WinListAddLines)->Args({kItems, 0})->Args({kItems, 1})->Unit(benchmark::kMillisecond);

// Every other line selected, then the selection read as a list and line by line.
void BM_WinListSelection(benchmark::State& state) {
  ListWindows w;
  const int n = int(state.range(0));
  SLIST l = plainList(n);
  WIN_LIST_ADD_SLIST(w.multi, -1, l);
  SLIST_DISPOSE(l);
  for (auto _ : state) {
    WIN_LIST_SET_SEL(w.multi, -1, 0);
    for (int i = 0; i < n; i += 2) WIN_LIST_SET_SEL(w.multi, i, 1);
    SLIST sel = WIN_LIST_GET_SEL(w.multi);
    int32_t count = 0;
    for (int i = 0; i < n; ++i) count += WIN_LIST_IS_SEL(w.multi, i);
    benchmark::DoNotOptimize(count);
    SLIST_DISPOSE(sel);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WinListSelection)->Arg(kItems)->Unit(benchmark::kMillisecond);

// Deleting the selected half of the lines, last first.
void BM_WinListDeleteSelected(benchmark::State& state) {
  ListWindows w;
  const int n = int(state.range(0));
  SLIST l = plainList(n);
  for (auto _ : state) {
    state.PauseTiming();
    WIN_LIST_CLEAR(w.multi);
    WIN_LIST_ADD_SLIST(w.multi, -1, l);
    for (int i = 0; i < n; i += 2) WIN_LIST_SET_SEL(w.multi, i, 1);
    state.ResumeTiming();
    SLIST sel = WIN_LIST_GET_SEL(w.multi);
    std::vector<int32_t> lines;
    for (SLIST_ELT e = SLIST_FIRST(sel); e != 0; e = SLIST_NEXT(sel, e)) {
      SLIST_DATA d = 0;
      SLIST_GET(sel, e, &d);
      lines.push_back(int32_t(d));
    }
    SLIST_DISPOSE(sel);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) WIN_LIST_DELETE(w.multi, *it);
  }
  SLIST_DISPOSE(l);
  state.SetItemsProcessed(state.iterations() * n / 2);
}
BENCHMARK(BM_WinListDeleteSelected)->Arg(kItems)->Unit(benchmark::kMillisecond);

// The first selected line asked for again after each deletion of it, with
// the selection at the end of the list.
void BM_WinListDeleteFirstSelectedRepeatedly(benchmark::State& state) {
  ListWindows w;
  const int n = int(state.range(0));
  const int selected = int(state.range(1));
  SLIST l = plainList(n);
  for (auto _ : state) {
    state.PauseTiming();
    WIN_LIST_CLEAR(w.multi);
    WIN_LIST_ADD_SLIST(w.multi, -1, l);
    for (int i = n - selected; i < n; ++i) WIN_LIST_SET_SEL(w.multi, i, 1);
    state.ResumeTiming();
    for (int32_t i = WIN_LIST_GET_SEL_INDEX(w.multi); i >= 0; i = WIN_LIST_GET_SEL_INDEX(w.multi))
      WIN_LIST_DELETE(w.multi, i);
  }
  SLIST_DISPOSE(l);
  state.SetItemsProcessed(state.iterations() * selected);
}
BENCHMARK(BM_WinListDeleteFirstSelectedRepeatedly)->Args({kItems, 1000})->Unit(benchmark::kMillisecond);

// Insert positions in a window of ordered numbers: the new item goes last.
void BM_NumericAndTripleInsertPos(benchmark::State& state) {
  ListWindows w;
  const int n = int(state.range(0));
  WIN_LIST_SUSPEND(w.single);
  for (int i = 0; i < n; ++i) {
    const std::string line = std::to_string(i) + " " + std::to_string(i % 80) + "-" + std::to_string(i % 80 + 3);
    WIN_LIST_ADD(w.single, -1, line.c_str());
  }
  WIN_LIST_RESUME(w.single);
  for (auto _ : state) {
    benchmark::DoNotOptimize(_FINDNUMERICINSERTPOS(w.single, "9999999"));
    benchmark::DoNotOptimize(_FINDTRIPLEINSERTPOS(w.single, "9999999 1-2"));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NumericAndTripleInsertPos)->Arg(kItems)->Unit(benchmark::kMillisecond);

}  // namespace
