#!/usr/bin/env bash
# Builds everything twice, optimised (build/, RelWithDebInfo, so that what
# users and the benchmarks build is what the tests run) and unoptimised with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/, Debug), and
# runs the whole test suite in both.  Each ctest run's output is also kept in its build directory as
# ctest.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
need_packages "${BUILD_REQUIREMENTS[@]}"
jobs=$(nproc)

run_suite() {  # build directory, cmake options...
  local dir=$1
  shift
  echo "== $dir: build"
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  ninja -C "$root/$dir"
  echo "== $dir: tests"
  ctest --test-dir "$root/$dir" -j "$jobs" --output-on-failure 2>&1 | tee "$root/$dir/ctest.log"
}

run_suite build -DQUORDLG_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  run_suite build-asan -DQUORDLG_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
