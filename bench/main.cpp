// The benchmarks' main: the usual console report, then, when the scale
// benchmarks ran, each of their timings as a ratio to the baseline of the
// same item count (CPU time, the fastest of the repetitions) and the growth
// of the time per item from the smallest count to the largest.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.run_name.function_name;
      const std::string& args = r.run_name.args;
      if ((name.rfind("BM_Scale", 0) != 0 && name.rfind("BM_Dict", 0) != 0) || args.empty()) continue;
      const long n = std::stol(args);
      const double seconds = r.cpu_accumulated_time / double(r.iterations);
      auto [it, fresh] = best_[name].emplace(n, seconds);
      if (!fresh && seconds < it->second) it->second = seconds;
    }
  }

  // The baseline a timing is set against: the dictionary's builds against a
  // sort of the names, its other timings against building as many list
  // items; the list timings against their plain vector.
  static std::string baselineOf(const std::string& name) {
    if (name.rfind("BM_DictBuild", 0) == 0) return "BM_DictSortBaseline";
    if (name.rfind("BM_Dict", 0) == 0) return "BM_DictItemsBaseline";
    return "BM_ScaleBaseline";
  }

  void print() const {
    std::fflush(stdout);
    if (best_.empty()) return;
    std::printf("\n%-34s %10s %12s %10s %12s\n", "ratio to the baseline", "items", "time (ms)", "ratio",
                "per-item growth");
    for (const auto& [name, byCount] : best_) {
      if (name.find("Baseline") != std::string::npos) continue;
      auto base = best_.find(baselineOf(name));
      if (base == best_.end()) continue;
      const double first = byCount.begin()->second / double(byCount.begin()->first);
      for (const auto& [n, seconds] : byCount) {
        auto b = base->second.find(n);
        const double growth = (seconds / double(n)) / first;
        if (b == base->second.end()) {  // no baseline of that size
          std::printf("%-34s %10ld %12.3f %10s %11.2fx\n", name.c_str() + 3, n, seconds * 1e3, "-", growth);
          continue;
        }
        std::printf("%-34s %10ld %12.3f %9.2fx %11.2fx\n", name.c_str() + 3, n, seconds * 1e3, seconds / b->second,
                    growth);
      }
    }
  }

 private:
  std::map<std::string, std::map<long, double>> best_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print();
  benchmark::Shutdown();
  return 0;
}
