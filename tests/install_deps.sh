#!/bin/sh
# Without root and without a sudo that works, scripts/install-deps installs nothing: it names
# the missing packages and the one apt-get line that installs them, and fails; DEPS=no is the
# way round it. Run as root, the check runs as nobody.
#   tests/install_deps.sh SOURCE-FOLDER
set -eu
top=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '# a list\nvorlantic-no-such-package\ncoreutils\n' >"$scratch/list.txt"
cp "$top/scripts/install-deps" "$scratch/install-deps"
chmod -R a+rX "$scratch"
if [ "$(id -u)" -eq 0 ]; then
    run() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }
else
    run() { "$@"; }
fi
status=0
run "$scratch/install-deps" "$scratch/list.txt" </dev/null >"$scratch/out" 2>&1 || status=$?
cat "$scratch/out"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
grep -q "missing: vorlantic-no-such-package$" "$scratch/out" || { echo "the missing package is not named"; exit 1; }
grep -q "apt-get install --no-install-recommends vorlantic-no-such-package$" "$scratch/out" ||
    { echo "no apt-get line"; exit 1; }
! grep -q coreutils "$scratch/out" || { echo "an installed package is named"; exit 1; }
echo "ok"
