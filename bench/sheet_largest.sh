#!/usr/bin/env bash
# The PDF's memory against the module's size: the builder writes large levels for characters of
# level 1200, 6000 and 32767 (the largest module it can write, some 30-47 MB), and each is made
# into its PDF twice: by build/bench/sheet_pdf_memory, which reports the PDF's own peak above
# the level it was read into, and by the real program under GNU time (wall time, peak memory).
#   bench/sheet_largest.sh [build folder, default build] [seed, default 7]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
seed=${2:-7}
for program in vorlantic vorlantic-sheet bench/sheet_pdf_memory; do
    [ -x "$build/$program" ] || { echo "no $build/$program: build it first (make build)"; exit 1; }
done
"$top/scripts/install-deps" "$top/bench/packages.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8
for level in 1200 6000 32767; do
    mkdir "$work/$level"
    cd "$work/$level"
    cp "$top"/tables/*.tbl .
    # 3 = large map, 5 = disk, 6 = build, one level, then the characters' level.
    printf '3561\r%s\r' "$level" >keys
    python3 "$top/bench/pty_run.py" keys "$build/vorlantic" --seed "$seed" >/dev/null
    "$build/bench/sheet_pdf_memory" DLEV1.MOD | sed "s|^DLEV1.MOD|characters of level $level|"
    if /usr/bin/time -f '%e %M' -o time.txt "$build/vorlantic-sheet" -q DLEV1.MOD 2>err.txt; then
        read -r wall peak <time.txt
        echo "  vorlantic-sheet DLEV1.MOD: ${wall}s, peak memory ${peak} KB"
    else
        echo "  vorlantic-sheet DLEV1.MOD: $(cat err.txt)"
    fi
done
