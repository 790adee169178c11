#!/usr/bin/env bash
# Builds everything and runs the whole test suite: window tests on the offscreen platform,
# web-view and end-to-end tests under an X server started here. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

BUILD=build-tests
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DBRENLOW_WERROR=ON >/dev/null
cmake --build "$BUILD" -- --quiet

# A private X server with a small window manager for the tests that need real windows.
source scripts/xserver.sh
start_private_x

ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@"

# In CI (or when asked, and unless told not to: BRENLOW_SANITIZE_TESTS=0), the tests that do
# not start the web engine again under AddressSanitizer + UndefinedBehaviorSanitizer, with the
# fuzz targets for a short while. Offscreen only, without the X server: there the offscreen
# platform loads the OpenGL driver and unloads it before the leak check, which can then name
# no library for what the driver keeps (Debian 12).
sanitize=${BRENLOW_SANITIZE_TESTS:-}
[ -n "$sanitize" ] || { [ "${CI:-}" = true ] && sanitize=1; }
if [ "$sanitize" = 1 ]; then
  ensure_packages "${SANITIZE_PACKAGES[@]}"
  cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRENLOW_SANITIZE=ON -DBRENLOW_BENCHMARKS=OFF -DBUILD_TESTING=ON -DBRENLOW_WERROR=ON >/dev/null
  cmake --build build-asan -- --quiet
  env -u DISPLAY ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -L 'unit|widgets|fuzz' -LE webengine
fi
