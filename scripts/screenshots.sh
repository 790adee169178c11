#!/usr/bin/env bash
# Refreshes docs/screenshots/ from the end-to-end runs of the real program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build-tests -- --quiet
source scripts/xserver.sh
start_private_x
mkdir -p docs/screenshots
for script in tests/e2e/*.sh; do
  E2E_SCREENSHOTS=$PWD/docs/screenshots bash "$script" "$PWD/build-tests"
done
rm -f docs/screenshots/failure-*.png
ls docs/screenshots
