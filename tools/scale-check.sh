#!/usr/bin/env bash
# Growth check through the host program: writes active files of SMALL and
# LARGE variables (3,000 and 30,000 unless given; at least 400) and host scripts that use
# them, runs quorhost on each and prints the time of each run and the ratio
# LARGE / SMALL (every path is to stay within 15x for 10x the variables).
#
#   tools/scale-check.sh [QUORHOST [SMALL LARGE]]
#
# QUORHOST defaults to build-bench/quorhost (tools/run-bench.sh builds it
# optimised).  The scripts:
#   dictionary  init with the variables, FREQUENCIES opened and closed, 100
#               variables added, 20 deleted one by one and 100 as a range,
#               FREQUENCIES opened again and closed
#   freq-move   FREQUENCIES: every source line selected, then the arrow (the
#               target must then hold every variable)
#   desc-move   DESCRIPTIVES (numeric target): the same
# The files stay in a temporary folder, named at the end.  Not a timed test:
# a machine under load gives rough figures only.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
host=${1:-$root/build-bench/quorhost}
small=${2:-3000}
large=${3:-30000}
[ -x "$host" ] || { echo "scale-check: no host program $host" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/scale-check-XXXXXX")

# N numeric variables V0000001... (8 characters), in no alphabetical order
vars() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) printf "V%07d\tN\t8\tVariable %d\n", (i * 7919) % 10000000, i + 1 }'
}
dictionary() {
  {
    echo init
    echo "menu 120"
    echo "click 2"
    for i in $(seq 1 100); do printf 'addvar W%05d N 8 "added %d"\n' "$i" "$i"; done
    for i in $(seq 1 20); do echo "deletevars $((i * 10)) $((i * 10))"; done
    echo "deletevars $(($1 / 2)) $(($1 / 2 + 99))"
    echo "menu 120"
    echo "click 2"
    echo quit
  }
}
# every line of the source list selected, then the arrow, in dialog MENU
move() {
  {
    echo init
    echo "menu $1"
    awk -v n="$2" 'BEGIN { printf "select 101"; for (i = 0; i < n; ++i) printf " %d", i; printf "\n" }'
    echo "click 103"
    echo "show 102"
    echo "click 2"
    echo quit
  }
}

declare -A seconds
for n in "$small" "$large"; do
  vars "$n" >"$work/vars-$n.txt"
  dictionary "$n" >"$work/dictionary-$n.qs"
  move 120 "$n" >"$work/freq-move-$n.qs"
  move 121 "$n" >"$work/desc-move-$n.qs"
  for s in dictionary freq-move desc-move; do
    start=$(date +%s%N)
    "$host" --vars "$work/vars-$n.txt" "$work/$s-$n.qs" >"$work/$s-$n.out" || {
      echo "scale-check: $s with $n variables failed (see $work/$s-$n.out)" >&2
      exit 1
    }
    seconds[$s-$n]=$(( ($(date +%s%N) - start) / 1000000 ))
    # a move must have taken every variable into the target list
    moved=$(awk '/^show 102 / { s = $0; sub(/.*items=\[/, "", s); sub(/\].*/, "", s); print s == "" ? 0 : gsub(/","/, "", s) + 1 }' "$work/$s-$n.out")
    if [ "$s" != dictionary ] && [ "$moved" != "$n" ]; then
      echo "scale-check: $s with $n variables moved ${moved:-none} of them (see $work/$s-$n.out)" >&2
      exit 1
    fi
  done
done
printf '%-12s %10s %10s %8s\n' script "$small (ms)" "$large (ms)" ratio
for s in dictionary freq-move desc-move; do
  a=${seconds[$s-$small]} b=${seconds[$s-$large]}
  printf '%-12s %10d %10d %7.1fx\n' "$s" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print (a > 0 ? b / a : 0) }')"
done
echo "files and transcripts: $work"
