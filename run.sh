#!/usr/bin/env bash
# Builds a release build into build/ and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
# Without a display Qt can only abort (and suggests reinstalling); say what is missing instead.
# A platform chosen in QT_QPA_PLATFORM is the user's business.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "brenlowtool needs a graphical session, and neither DISPLAY (X11) nor WAYLAND_DISPLAY is set." >&2
  echo "Start it from a terminal inside the desktop (or over ssh -X). ./test.sh needs none: it starts its own X server." >&2
  exit 1
fi
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build -- --quiet
exec ./build/brenlowtool "$@"
