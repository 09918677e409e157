#!/usr/bin/env bash
# The bytes the program sends to the terminal for a large level, on each terminal type the
# goal names: a run of one large level and a run of 1 + LEVELS, both with disk output through
# a pseudo-terminal of 80x25 (seed 1); the difference over LEVELS is one level's cost, from its
# question to the next one's, the menu and the closing notice left out. A large map is built
# within a frame, so its room count is seldom sent: the last column is what one change of the
# count costs where it is (the e2e tests' status_probe, counting up every 20 ms). The keys are
# typed one at a time as the screen falls quiet, as a person answers: keys typed ahead skip
# the screens they answer, which would leave those out.
#   bench/terminal_bytes.sh [build folder, default build] [levels, default 10]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
levels=${2:-10}
program="$build/vorlantic"
probe="$build/tests/e2e/status_probe"
for tool in "$program" "$probe"; do
    [ -x "$tool" ] || { echo "no $tool: build it first (make build)"; exit 1; }
done
"$top/scripts/install-deps" "$top/bench/packages.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# keys N: large map, disk, build; N levels, each at character level 7.
keys() {
    printf '356%s\r' "$1"
    for ((n = 1; n <= $1; n++)); do printf '7\r'; done
}
keys 1 >"$work/keys.one"
keys $((levels + 1)) >"$work/keys.more"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 CUPS_SERVER=/dev/null/no-print-server

# sent KEYS: the terminal bytes of a run from a fresh folder.
sent() {
    rm -rf "$work/run"
    mkdir "$work/run"
    cp "$top"/tables/*.tbl "$work/run/"
    (cd "$work/run" && python3 "$top/bench/pty_run.py" --pace 0.3 "$1" "$program" --seed 1) |
        awk '{print $2}'
}

# counted N: the terminal bytes of the probe counting up to N; its three key waits are typed.
printf '   ' >"$work/keys.probe"
counted() { python3 "$top/bench/pty_run.py" "$work/keys.probe" "$probe" "$1" | awk '{print $2}'; }

printf '%-16s %-8s %-22s %s\n' TERM colours "bytes per large level" "bytes per count change"
for term in xterm xterm-256color screen tmux-256color linux vt100; do
    export TERM=$term
    one=$(sent "$work/keys.one")
    more=$(sent "$work/keys.more")
    short=$(counted 2)
    long=$(counted 42)
    colours=$(tput colors)
    printf '%-16s %-8s %-22d %.1f\n' "$term" "$([ "$colours" -gt 0 ] && echo "$colours" || echo none)" \
        $(((more - one) / levels)) "$(echo "($long - $short) / 40" | bc -l)"
done
