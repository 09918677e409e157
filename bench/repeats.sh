#!/usr/bin/env bash
# How often a large level repeats itself: the share of levels in which some room's description,
# some container or some room name stands twice, for a run of LEVELS large levels (seed 100,
# characters of level 9) without --fresh and with it. A room's description is told by its first
# line, a container by its "These items are contained in" line; empty rooms, whose words no table
# gives, are left out.
#   bench/repeats.sh [build folder, default build] [levels, default 100]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
levels=${2:-100}
[ -x "$build/vorlantic" ] || { echo "no $build/vorlantic: build it first (make build)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-14s %-13s %-11s %s\n' run descriptions containers "room names"
for fresh in "" --fresh; do
    dir="$work/run$fresh"
    (cd "$top" && "$build/vorlantic" -C "$dir" --seed 100 --size large --levels "$levels" \
        --character-level 9 $fresh >/dev/null 2>&1)
    python3 - "$dir" "${fresh:-plain}" <<'PY'
import glob, re, sys
shares = [0, 0, 0]
files = sorted(glob.glob(sys.argv[1] + "/DLEV*.MOD"))
for path in files:
    text = open(path, encoding="latin-1", newline="").read()
    rooms = re.split(r"\r\nRoom [0-9]+\r\n----\r\n", text)[1:]
    names, descriptions, containers = [], [], []
    for room in rooms:
        lines = room.split("\r\n")
        if lines[0] == "****Empty Room****":  # no table gives an empty room's texts
            continue
        names.append(lines[0])
        if len(lines) > 2:
            descriptions.append(lines[2])
        containers += [l for l in lines if l.startswith("These items are contained in ")]
    for k, seen in enumerate((descriptions, containers, names)):
        shares[k] += len(set(seen)) < len(seen)
print(f"{sys.argv[2]:<14} " + " ".join(f"{s}/{len(files)}".ljust(13 if k == 0 else 11)
                                       for k, s in enumerate(shares)))
PY
done
