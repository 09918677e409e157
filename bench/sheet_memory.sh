#!/usr/bin/env bash
# The sheet program's memory, measured with GNU time (peak resident memory) on the real program:
# 1, 10 and 30 copies of the fixtures' large level in all four formats at once (and the address
# space one such run reserves, which an address-space limit counts), then the
# largest legal level, which the builder makes here (a large map at character level 32767, a
# module of 30 to 47 MB, removed afterwards): its pictures, and its reading alone through
# build/bench/sheet_bench. With --pdf, the largest level's PDF as well (a minute or more, laid out
# and written a page at a time; bench/sheet_largest.sh measures its own memory).
#   bench/sheet_memory.sh [build folder, default build] [--pdf]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
pdf=${2:-}
sheet="$build/vorlantic-sheet"
for program in "$sheet" "$build/vorlantic"; do
    [ -x "$program" ] || { echo "no program at $program: build it first (make build)"; exit 1; }
done
"$top/scripts/install-deps" "$top/bench/packages.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

measure() { # what, then the command
    local what=$1
    shift
    /usr/bin/time -f '%e %M' -o time.txt "$@" >/dev/null 2>&1
    read -r wall peak <time.txt
    printf '%-44s %7.2f s %8d KB\n' "$what" "$wall" "$peak"
}

# The most address space the run reserves (VmPeak), read while it runs.
address_space() {
    "$@" >/dev/null 2>&1 &
    local pid=$! peak=0 now
    while kill -0 "$pid" 2>/dev/null; do
        now=$(awk '/^VmPeak/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$now" ] && peak=$now
        sleep 0.002
    done
    wait "$pid" || true
    echo "$peak"
}

mkdir files
for ((n = 1; n <= 30; n++)); do cp "$top/tests/fixtures/sheet/large.mod" "files/DLEV$n.MOD"; done
echo "large level (fixtures), pdf + svg + png + uvtt, $(nproc) cores"
for n in 1 10 30; do
    names=()
    for ((k = 1; k <= n; k++)); do names+=("files/DLEV$k.MOD"); done
    measure "$n file(s)" "$sheet" -q -f pdf -f svg -f png -f uvtt "${names[@]}"
done
printf '%-44s %19d KB\n' "address space reserved, 1 file" \
    "$(address_space "$sheet" -q -f pdf -f svg -f png -f uvtt files/DLEV1.MOD)"

# 3 = large map, 5 = disk, 6 = build; one level; the characters' level.
mkdir largest
cp "$top"/tables/*.tbl largest/
printf '3561\r32767\r' >largest/keys
(cd largest && TERM=xterm-256color python3 "$top/bench/pty_run.py" keys "$build/vorlantic" --seed 3141592653 >/dev/null)
level=largest/DLEV1.MOD
[ -s "$level" ] || { echo "the builder made no level"; exit 1; }
echo
echo "largest legal level: $(stat -c %s "$level") bytes, $(grep -c '^Room ' "$level") rooms"
measure "png + svg + uvtt" "$sheet" -q -f png -f svg -f uvtt "$level"
measure "players' pdf + png" "$sheet" -q --players -f pdf -f png "$level"
if [ -x "$build/bench/sheet_bench" ]; then
    measure "reading all its text (sheet_bench)" env VORLANTIC_LARGEST="$level" \
        "$build/bench/sheet_bench" --benchmark_filter='BM_ReadLargest/1$'
    measure "reading what the map shows (sheet_bench)" env VORLANTIC_LARGEST="$level" \
        "$build/bench/sheet_bench" --benchmark_filter='BM_ReadLargest/0$'
fi
if [ "$pdf" = --pdf ]; then
    measure "pdf" "$sheet" -q -f pdf "$level"
fi
