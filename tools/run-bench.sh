#!/usr/bin/env bash
# Builds the benchmarks optimised (build-bench/, Release) and runs the list
# benchmarks at 30,000 and 300,000 items; after the timings it prints each
# one as a ratio to the baseline of the same size (a reserved std::vector
# filled with the item texts) and the growth of the time per item.  Further
# arguments go to the benchmark program, e.g. --benchmark_filter=. for all.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
need_packages "${BUILD_REQUIREMENTS[@]}"

cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORDLG_TESTS=OFF >/dev/null
ninja -C "$root/build-bench" quordlg_bench
exec "$root/build-bench/quordlg_bench" --benchmark_filter='^BM_Scale' --benchmark_repetitions=3 "$@"
