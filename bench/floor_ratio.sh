#!/usr/bin/env bash
# The whole run against its floor: LEVELS large levels with disk output (seed 1), driven
# through a pseudo-terminal of 80x25, and the same run's system calls made again without
# computation (floor_replay, from a recording with strace turned into a binary record by
# floor_record.py). The replay is first checked: it must write the run's files and terminal
# output byte for byte. Each round then runs the program and the floor with the menu's tones
# and without them (no_sleep, preloaded into both), each from a fresh folder; the floor's
# figures leave out the reading of its record. Prints every round and the medians.
#   bench/floor_ratio.sh [build folder, default build] [levels, default 99] [rounds, default 5]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
levels=${2:-99}
rounds=${3:-5}
program="$build/vorlantic"
replay="$build/bench/floor_replay"
no_sleep="$build/bench/libno_sleep.so"
for tool in "$program" "$replay" "$no_sleep"; do
    [ -e "$tool" ] || { echo "no $tool: build it first (make build)"; exit 1; }
done
[ "${DEPS:-yes}" = no ] || "$top/scripts/install-deps" "$top/bench/packages.txt"

# The replay starts as the program does only while it loads the same libraries.
libraries() { ldd "$1" | awk '{print $1}' | sort; }
if ! diff <(libraries "$program") <(libraries "$replay") >/dev/null; then
    echo "warning: the program and floor_replay load different libraries:"
    diff <(libraries "$program") <(libraries "$replay") || true
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    printf '356%s\r' "$levels"
    for ((n = 1; n <= levels; n++)); do printf '7\r'; done
} >"$work/keys"
export TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8 CUPS_SERVER=/dev/null/no-print-server

# fresh: a new working folder with the shipped tables, as the program finds them when run.
fresh() {
    rm -rf "$work/run"
    mkdir "$work/run"
    cp "$top"/tables/*.tbl "$work/run/"
}

fresh
(cd "$work/run" && python3 "$top/bench/pty_run.py" --output "$work/run.terminal" "$work/keys" \
    strace -f -qq -s 0 -v -X raw -e write=all -o "$work/trace" "$program" --seed 1 >/dev/null)
mv "$work/run" "$work/recorded"
python3 "$top/bench/floor_record.py" "$work/trace" "$work/record"
tones=$(awk '/clock_nanosleep\(|nanosleep\(/ {
    match($0, /tv_sec=[0-9]+/); s = substr($0, RSTART + 7, RLENGTH - 7)
    match($0, /tv_nsec=[0-9]+/); n = substr($0, RSTART + 8, RLENGTH - 8)
    total += s + n / 1e9 } END {printf "%.3f", total}' "$work/trace")
rm "$work/trace"

# The check: the replay writes what the run wrote, and every call gives the run's result.
fresh
(cd "$work/run" && python3 "$top/bench/pty_run.py" --output "$work/floor.terminal" "$work/keys" \
    "$replay" "$work/record" "$work/floor.times" >/dev/null)
read -r _ calls _ differing < <(sed -n 2p "$work/floor.times")
if [ "$differing" != 0 ] || ! diff -r "$work/recorded" "$work/run" >/dev/null ||
    ! cmp -s "$work/run.terminal" "$work/floor.terminal"; then
    echo "the floor does not replay the run: $differing of $calls calls differ"
    tail -n +3 "$work/floor.times"
    diff -r "$work/recorded" "$work/run" | head -5 || true
    cmp "$work/run.terminal" "$work/floor.terminal" || true
    exit 1
fi
echo "levels: $levels large, disk output; the floor replays $calls calls, its files and" \
    "$(wc -c <"$work/run.terminal") terminal bytes byte-identical to the run's;" \
    "its record is $(($(wc -c <"$work/record") / 1024)) KB; sleeps (the tones): ${tones}s"

# timed PRELOAD COMMAND...: wall, user and system seconds of the command in the terminal, and
# the bytes it sent there. The floor's own reading of its record is taken off its figures.
timed() {
    local preload=$1
    shift
    fresh
    rm -f "$work/floor.times"
    read -r _ bytes < <(cd "$work/run" && LD_PRELOAD=$preload python3 "$top/bench/pty_run.py" \
        --times "$work/time" "$work/keys" "$@")
    read -r wall user sys <"$work/time"
    if [ -e "$work/floor.times" ]; then
        read -r _ lw lu ls < <(head -n 1 "$work/floor.times")
        read -r wall user sys < <(echo "$wall $user $sys $lw $lu $ls" |
            awk '{printf "%.6f %.6f %.6f\n", $1 - $4, $2 - $5, $3 - $6}')
    fi
    echo "$wall $(echo "$user + $sys" | bc) $bytes"
}

printf '%-6s %-17s %-17s %-17s %-17s %-7s %-9s %-7s %-9s\n' round "program" "floor" \
    "program -tones" "floor -tones" "wall" "wall-tones" "cpu" "cpu-tones"
for ((round = 1; round <= rounds; round++)); do
    read -r pw pc pb < <(timed "" "$program" --seed 1)
    read -r fw fc _ < <(timed "" "$replay" "$work/record" "$work/floor.times")
    read -r qw qc qb < <(timed "$no_sleep" "$program" --seed 1)
    read -r gw gc _ < <(timed "$no_sleep" "$replay" "$work/record" "$work/floor.times")
    awk -v r="$round" -v pw="$pw" -v pc="$pc" -v fw="$fw" -v fc="$fc" -v qw="$qw" -v qc="$qc" \
        -v gw="$gw" -v gc="$gc" 'BEGIN {
        printf "%-6s %5.3fs / %5.3fs %5.3fs / %5.3fs %5.3fs / %5.3fs %5.3fs / %5.3fs " \
            "%-7.3f %-9.3f %-7.3f %-9.3f\n", r, pw, pc, fw, fc, qw, qc, gw, gc,
            pw / fw, qw / gw, pc / fc, qc / gc
    }' | tee -a "$work/rounds"
    # The floor replays one run's terminal updates; a run refreshes at most once a frame, so
    # one that took longer over a map may have sent a few more.
    for bytes in $pb $qb; do
        [ "$bytes" = "$(wc -c <"$work/run.terminal")" ] ||
            echo "       (this run sent $bytes terminal bytes, the recorded one" \
                "$(wc -c <"$work/run.terminal"))"
    done
done
# The machine is shared: the median of the rounds says more than any one of them.
for column in 14 15 16 17; do
    sort -n -k"$column" "$work/rounds" | awk -v c="$column" '{v[NR] = $c} END {
        printf "%s", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
    echo
done | paste -s -d' ' | awk '{printf "median ratios: wall %.3f, wall without the tones %.3f," \
    " cpu %.3f, cpu without the tones %.3f\n", $1, $2, $3, $4}'
