#!/bin/sh
# tests/style.sh clang-format | shellcheck: checks every C++ file, or every shell script (the
# bash completion files too), of the tree (the files git tracks and those it would add) in the folder it runs in; names each
# file that fails and fails then.
set -eu
files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard
    else
        find . -type f ! -path './build*' | sed 's,^\./,,'
    fi
}
status=0
case "${1:-}" in
clang-format)
    for file in $(files | grep -E '\.(cpp|hpp)$'); do
        [ -f "$file" ] || continue
        clang-format --dry-run --Werror "$file" 2>/dev/null || { echo "not formatted: $file"; status=1; }
    done
    ;;
shellcheck)
    for file in $(files); do
        [ -f "$file" ] || continue
        case "$file" in
            completion/*) shellcheck -s bash "$file" || status=1; continue ;;
        esac
        case "$(head -n 1 "$file")" in
            '#!/bin/sh'* | '#!/usr/bin/env bash'* | '#!/bin/bash'*)
                shellcheck -x "$file" || status=1 ;;
        esac
    done
    ;;
*)
    echo "usage: $0 clang-format|shellcheck" >&2
    exit 2
    ;;
esac
exit $status
