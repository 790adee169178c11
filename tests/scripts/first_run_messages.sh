#!/usr/bin/env bash
# What a new user's first ./run.sh says when something outside the program is missing: no
# display, no sudo for the missing packages; and that with sudo the install goes through it
# with debconf kept quiet. Runs as an unprivileged user (nobody, when started as root).
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Without any display run.sh stops at once, before installing or building anything.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$source/run.sh" >"$work/out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "run.sh without a display: status $status"
grep -q 'needs a graphical session' "$work/out" || fail "run.sh without a display says: $(cat "$work/out")"
grep -q './test.sh needs none' "$work/out" || fail "run.sh does not point to ./test.sh: $(cat "$work/out")"

# ensure_packages as a user, with a PATH that has only what it calls (and, in one case, a
# sudo that records what it was asked to do).
cp "$source/scripts/packages.sh" "$work/"
mkdir "$work/bin" "$work/bin-sudo"
for tool in dpkg-query grep id; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
  ln -s "$(command -v "$tool")" "$work/bin-sudo/$tool"
done
printf '#!/bin/sh\necho "$@" >>%s/sudo.log\n' "$work" >"$work/bin-sudo/sudo"
chmod 755 "$work/bin-sudo/sudo"
as_user=()
[ "$(id -u)" -ne 0 ] || { as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups); chmod 777 "$work"; }
ensure() {  # PATH, packages...: prints the status, output in $work/out
  local path=$1
  shift
  local rc=0
  # shellcheck disable=SC2016 # expanded by that shell
  "${as_user[@]}" env -i PATH="$path" /bin/bash -c 'set -eu; source "$0/packages.sh"; ensure_packages "$@"' \
    "$work" "$@" >"$work/out" 2>&1 || rc=$?
  echo "$rc"
}

[ "$(ensure "$work/bin" bash)" = 0 ] || fail "an installed package: $(cat "$work/out")"
[ ! -s "$work/out" ] || fail "an installed package still printed: $(cat "$work/out")"

[ "$(ensure "$work/bin" bash brenlow-absent-a brenlow-absent-b)" = 1 ] || fail "no sudo: not refused"
grep -q 'no sudo here' "$work/out" || fail "no sudo: $(cat "$work/out")"
grep -qx '  apt-get update && apt-get install --no-install-recommends brenlow-absent-a brenlow-absent-b' "$work/out" \
  || fail "no sudo: no apt-get line for root: $(cat "$work/out")"

[ "$(ensure "$work/bin-sudo" bash brenlow-absent-a)" = 0 ] || fail "with sudo: $(cat "$work/out")"
[ "$(cat "$work/sudo.log")" = "apt-get update -qq
env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends brenlow-absent-a" ] \
  || fail "with sudo, asked: $(cat "$work/sudo.log")"
echo "first_run_messages: passed"
