#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, and runs the whole-program end-to-end
# test against the installed program, started as its menu entry starts it. Removes the
# package again at the end. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

build=$(mktemp -d)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRENLOW_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -- --quiet
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brenlowtool_*.deb)
"${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null
remove_package() {
  "${sudo[@]}" apt-get remove -y -qq brenlowtool >/dev/null
  rm -rf "$build"
}
trap remove_package EXIT

entry=/usr/share/applications/brenlowtool.desktop
command -v desktop-file-validate >/dev/null && desktop-file-validate "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
echo "installed $(basename "$deb"); menu entry runs: $exec_line"

source scripts/xserver.sh
start_private_x
trap 'stop_private_x; remove_package' EXIT
BRENLOW_PROGRAM=$exec_line E2E_SCREENSHOTS=$build/shots bash tests/e2e/whole_program.sh "$build"
