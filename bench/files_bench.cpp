// Timing of the DOS file system's listings at the size of a large data
// folder: 32,768 files with lower-case host names (every name differs in
// case from its DOS form), listed by a pattern and as directories.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/quorxvtw.h"
#include "platform/testing/files.h"
#include "platform/testing/world.h"

namespace {

namespace pt = plat::testing;

constexpr int kFiles = 32768;

void folder() {
  pt::reset();
  // made on the host directly: the names are new, so no DOS look-up is needed
  const std::string dir = pt::sandbox() + "/data";
  std::filesystem::create_directories(dir);
  for (int i = 0; i < kFiles; ++i) std::ofstream(dir + "/file" + std::to_string(i) + (i % 2 ? ".qdt" : ".txt"));
  pt::currentDirectory("C:\\DATA");
}

void BM_ListFilesByPattern(benchmark::State& state) {
  folder();
  for (auto _ : state) {
    SLIST l = LIST_FILES("", "*.QDT", 0);
    benchmark::DoNotOptimize(SLIST_COUNT(l));
    SLIST_DISPOSE(l);
  }
  pt::reset();
}
BENCHMARK(BM_ListFilesByPattern)->Unit(benchmark::kMillisecond);

void BM_ListDirectories(benchmark::State& state) {
  folder();
  for (auto _ : state) {
    SLIST l = LIST_FILES("", "", 1);
    benchmark::DoNotOptimize(SLIST_COUNT(l));
    SLIST_DISPOSE(l);
  }
  pt::reset();
}
BENCHMARK(BM_ListDirectories)->Unit(benchmark::kMillisecond);

}  // namespace
