#!/usr/bin/env bash
# Whole-run figures of the real program: LEVELS large levels with disk output, driven through a
# pseudo-terminal of 80x25 (bench/pty_run.py), measured with GNU time. Prints wall time, CPU
# time, peak memory and the bytes the program sent to the terminal (in all and per map).
#   bench/whole_run.sh [build folder, default build] [levels, default 99]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
levels=${2:-99}
program="$build/vorlantic"
[ -x "$program" ] || { echo "no program at $program: build it first (make build)"; exit 1; }
[ "${DEPS:-yes}" = no ] || "$top/scripts/install-deps" "$top/bench/packages.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$top"/tables/*.tbl . 2>/dev/null || true

# 3 = large map, 5 = disk, 6 = build; the levels; then a character level for each level.
{
    printf '356%s\r' "$levels"
    for ((n = 1; n <= levels; n++)); do printf '7\r'; done
} >keys

export TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8
# GNU time runs inside the terminal, so its figures are the program's own.
read -r wall bytes < <(python3 "$top/bench/pty_run.py" keys \
    /usr/bin/time -f '%U %S %M' -o time.txt "$program")
read -r user sys peak < <(tail -n 1 time.txt)
files=$(find . -maxdepth 1 -name "DLEV*.MOD" | wc -l)
echo "levels built:      $files of $levels (large maps, disk output)"
echo "wall time:         ${wall}s"
echo "CPU time:          ${user}s user + ${sys}s system"
echo "peak memory:       ${peak} KB"
echo "terminal output:   $bytes bytes, $((bytes / (files > 0 ? files : 1))) per map"
