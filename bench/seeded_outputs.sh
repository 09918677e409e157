#!/usr/bin/env bash
# Writes the files and the terminal output of a fixed set of seeded runs (themes and --fresh
# among them) into a folder, one
# sub-folder a run, so that two builds can be compared byte for byte (diff -r): a change that
# must not change what the program writes leaves the two folders the same, but for the
# terminal's byte count (terminal.bytes), which may only become smaller.
#   bench/seeded_outputs.sh [build folder, default build] OUTPUT-FOLDER
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
program="$build/vorlantic"
[ -x "$program" ] || { echo "no program at $program: build it first (make build)"; exit 1; }

export TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8
# No run may reach a printer: printed levels land in DLEV<n>.PRN.
export CUPS_SERVER=/dev/null/no-print-server

# run NAME SEED KEYS [OPTION...]: the menu keys, the levels and every answer, typed at once.
run() {
    local name=$1 seed=$2 keys=$3
    shift 3
    local dir="$out/$name"
    rm -rf "$dir"
    mkdir -p "$dir"
    printf '%b' "$keys" >"$dir/keys"
    (cd "$dir" && python3 "$top/bench/pty_run.py" keys "$program" --seed "$seed" "$@" \
        | awk '{print $2}' >terminal.bytes)
    rm "$dir/keys"
}

run small-disk 1 ' 563\r1\r7\r30\r'
run medium-disk 77 ' 2562\r7\r12\r'
run large-disk 4294967295 ' 3562\r45\r3\r'
run small-printer 5 ' 462\r7\r\r9\r\r'
run large-printer 6 ' 3461\r20\r\r'
run crypt-theme 8 ' 3561\r9\r' --theme crypt
run large-fresh 9 ' 3562\r12\r20\r' --fresh
run flooded-fresh 10 ' 2561\r4\r' --theme flooded-caves --fresh
echo "seeded outputs in $out"
