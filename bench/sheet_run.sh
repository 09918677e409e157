#!/usr/bin/env bash
# Whole-run figures of vorlantic-sheet: the large level of the fixtures in all four formats,
# RUNS times at the default grid and once at the largest, measured with GNU time (wall time,
# CPU time, peak memory).
#   bench/sheet_run.sh [build folder, default build] [runs, default 10]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-10}
program="$build/vorlantic-sheet"
[ -x "$program" ] || { echo "no program at $program: build it first (make build)"; exit 1; }
[ "${DEPS:-yes}" = no ] || "$top/scripts/install-deps" "$top/bench/packages.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top/tests/fixtures/sheet/large.mod" "$work/DLEV1.MOD"
cd "$work"

measure() {
    /usr/bin/time -f '%e %U %S %M' -o time.txt "$program" -q "$@" \
        -f pdf -f svg -f png -f uvtt DLEV1.MOD
    tail -n 1 time.txt
}

: >runs.txt
for ((n = 1; n <= runs; n++)); do measure >>runs.txt; done
sort -n runs.txt >sorted.txt
read -r best _ _ _ < <(head -n 1 sorted.txt)
read -r median user sys _ < <(sed -n "$(((runs + 1) / 2))p" sorted.txt)
peak=$(awk '$4 > max { max = $4 } END { print max }' runs.txt)
echo "large level, pdf + svg + png + uvtt, --grid 20, $runs runs"
echo "wall time:         best ${best}s, median ${median}s"
echo "CPU time (median): ${user}s user + ${sys}s system"
echo "peak memory:       ${peak} KB"
for f in DLEV1.pdf DLEV1.svg DLEV1.png DLEV1.dd2vtt; do printf "%-18s %9d bytes\n" "$f" "$(stat -c %s "$f")"; done
read -r wall40 _ _ peak40 < <(measure --grid 40)
echo "at --grid 40:      ${wall40}s, peak memory ${peak40} KB"
