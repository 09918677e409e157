#!/usr/bin/env bash
# Builds LEVELS levels of each size with vorlantic (seeds FIRST, FIRST + 1, ...) and checks the
# joins of every one: no region left apart, and the walk from the entrance over the map with its
# joins opened reaches every floor square and nothing else.
#   bench/joins_soak.sh [levels per size, default 300] [first seed, default 1]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
levels=${1:-300}
first=${2:-1}
# The checker is built with the tests (make test configures build/ so).
cmake --build "$top/build" --target vorlantic joins_soak >/dev/null ||
    { echo "no joins_soak target in build/: run make test first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for size in small medium large; do
    for ((seed = first; seed < first + levels; seed++)); do
        # The tables are looked for in the folder vorlantic starts in.
        (cd "$top" && build/vorlantic --size "$size" --disk --levels 1 --character-level 5 \
            --seed "$seed" -C "$work/$size/$seed" >/dev/null 2>&1)
    done
    # A failing level is named by its seed: ./SEED/DLEV1.MOD.
    echo "$size, seeds $first to $((first + levels - 1)):"
    (cd "$work/$size" && "$top/build/bench/joins_soak" ./*/DLEV1.MOD) | sed 's/^/  /' || status=1
done
exit $status
