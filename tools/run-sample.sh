#!/usr/bin/env bash
# Builds the dialog library and the host program, then runs the host on the
# built-in sample script and prints its transcript.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
need_packages "${BUILD_REQUIREMENTS[@]}"

cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
ninja -C "$root/build" quorhost
echo "== quorhost on the built-in sample"
exec "$root/build/quorhost"
