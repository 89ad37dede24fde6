# Shared by the set-up scripts: makes sure the build's tools and libraries
# are present.  As root a missing package is installed with apt-get (the
# package lists are updated once per run); otherwise the script says which
# packages to install and stops.
#
#   need_packages TOOL-OR-FILE=PACKAGE ...
#
# A requirement is a command name (found on PATH) or an absolute file path.

QUOR_APT_UPDATED=${QUOR_APT_UPDATED:-0}

need_packages() {
  local missing=() req what pkg
  for req in "$@"; do
    what=${req%%=*}
    pkg=${req#*=}
    if [[ $what == /* ]]; then
      compgen -G "$what" >/dev/null && continue
    else
      command -v "$what" >/dev/null 2>&1 && continue
    fi
    [[ " ${missing[*]} " == *" $pkg "* ]] || missing+=("$pkg")
  done
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing build dependencies; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  if [[ $QUOR_APT_UPDATED != 1 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -q
    QUOR_APT_UPDATED=1
    export QUOR_APT_UPDATED
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What every build needs.
BUILD_REQUIREMENTS=(
  cmake=cmake ninja=ninja-build g++=g++
  /usr/include/gtest/gtest.h=libgtest-dev
  /usr/include/benchmark/benchmark.h=libbenchmark-dev
)
# What the fuzz build needs in addition: clang and its libFuzzer runtime.
FUZZ_REQUIREMENTS=(
  clang++=clang
  '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a=libclang-rt-14-dev'
)
