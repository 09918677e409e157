#!/usr/bin/env bash
# Builds MAPS maps of each size (default 10000) and checks every one against the map rules.
#   bench/soak.sh [maps per size]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
make -C "$top" build >/dev/null
cmake --build "$top/build" --target map_soak >/dev/null
"$top/build/bench/map_soak" "${1:-10000}"
