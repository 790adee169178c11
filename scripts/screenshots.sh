#!/usr/bin/env bash
# Refreshes docs/screenshots/ as a Japanese user's installed program shows them: the Debian
# package built and installed in a fresh Debian 12 system, the end-to-end tests run there on a
# Japanese desktop (ja_JP.UTF-8) with the program's clock starting at 2026-12-18 12:00 (see
# scripts/check-package.sh, which takes the pictures). Needs root and the network.
#
#   scripts/screenshots.sh              # build the package, take the pictures
#   scripts/screenshots.sh FILE.deb     # with a package built before
set -euo pipefail
cd "$(dirname "$0")/.."
BRENLOW_COMPARE_SHOTS=0 scripts/check-package.sh 12 "$@"
mkdir -p docs/screenshots
for shot in build-deb/12/shots/*.png; do
  case $(basename "$shot") in failure-* | *-differences.png) continue ;; esac
  cp "$shot" docs/screenshots/
done
ls docs/screenshots
