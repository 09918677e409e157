#!/usr/bin/env bash
# The whole run against its floor: LEVELS large levels with disk output (seed 1), driven
# through a pseudo-terminal of 80x25, and the same run's file and terminal calls made again
# without computation (floor_replay, from a recording with strace). Each round runs the
# program and then the floor, each from a fresh folder, and prints both and their ratios; the
# ratio "without the tones" takes the recorded sleeps (the menu's three tones) from both.
#   bench/floor_ratio.sh [build folder, default build] [levels, default 99] [rounds, default 5]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
levels=${2:-99}
rounds=${3:-5}
program="$build/vorlantic"
replay="$build/bench/floor_replay"
for tool in "$program" "$replay"; do
    [ -x "$tool" ] || { echo "no $tool: build it first (make build)"; exit 1; }
done
"$top/scripts/install-deps" "$top/bench/packages.txt"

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
(cd "$work/run" && python3 "$top/bench/pty_run.py" "$work/keys" strace -f -qq -s 0 \
    -e trace=openat,read,write,close,newfstatat,statx,flock,nanosleep,clock_nanosleep,poll \
    -o "$work/trace" "$program" --seed 1 >/dev/null)
python3 "$top/bench/floor_record.py" "$work/trace" "$work/ops"
tones=$(awk '$1 == "Z" {ns += $2} END {printf "%.3f", ns / 1e9}' "$work/ops")

# timed COMMAND...: wall, user and system seconds of the command, run in the terminal.
timed() {
    fresh
    (cd "$work/run" && python3 "$top/bench/pty_run.py" "$work/keys" \
        /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null)
    tail -n 1 "$work/time"
}

echo "levels: $levels large, disk output; sleeps recorded (tones): ${tones}s"
printf '%-6s %-22s %-22s %-10s %-10s %-10s\n' round "program wall/cpu" "floor wall/cpu" \
    "wall" "wall-tones" "cpu"
for ((round = 1; round <= rounds; round++)); do
    read -r pw pu ps < <(timed "$program" --seed 1)
    read -r fw fu fs < <(timed "$replay" "$work/ops")
    awk -v r="$round" -v pw="$pw" -v pc="$(echo "$pu + $ps" | bc)" -v fw="$fw" \
        -v fc="$(echo "$fu + $fs" | bc)" -v t="$tones" 'BEGIN {
        printf "%-6s %5.2fs / %5.2fs       %5.2fs / %5.2fs       %-10.2f %-10.2f %-10.2f\n",
            r, pw, pc, fw, fc, pw / fw, (pw - t) / (fw - t), (fc > 0 ? pc / fc : 0)
    }' | tee -a "$work/rounds"
done
# The machine is shared: the median of the rounds says more than any one of them.
for column in 8 9 10; do
    sort -n -k"$column" "$work/rounds" | awk -v c="$column" '{v[NR] = $c} END {
        printf "%s", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
    echo
done | paste -s -d' ' | awk '{printf "median ratios: wall %.2f, wall without the tones %.2f, cpu %.2f\n", $1, $2, $3}'
