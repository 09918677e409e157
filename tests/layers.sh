#!/usr/bin/env bash
# The folders of src/ stand in layers; a file may include its own folder and those below it,
# never one above:
#   platform < program < printer < map < module < flow < sheet
# Prints every include that reaches up, and fails when there is one.
#   tests/layers.sh [source folder, default the src/ beside this script]
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
layers=(platform program printer map module flow sheet)
rank() {
    local n
    for n in "${!layers[@]}"; do
        [ "${layers[$n]}" = "$1" ] && { echo "$n"; return; }
    done
    echo -1
}
status=0
while IFS= read -r found; do
    file=${found%%:*}
    folder=${file#"$src"/}
    folder=${folder%%/*}
    included=$(sed -n 's/.*#include "\([a-z_]*\)\/.*/\1/p' <<<"$found")
    [ -n "$included" ] || continue
    from=$(rank "$folder")
    to=$(rank "$included")
    if [ "$from" -lt 0 ] || [ "$to" -lt 0 ]; then
        echo "${file#"$src"/}: a folder of no layer ($folder or $included)"
        status=1
    elif [ "$to" -gt "$from" ]; then
        echo "${file#"$src"/}: $folder includes $included, which stands above it"
        status=1
    fi
done < <(grep -rn '#include "' "$src" --include='*.cpp' --include='*.hpp')
exit $status
