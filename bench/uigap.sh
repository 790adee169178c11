#!/usr/bin/env bash
# How long the windows stand still: the longest gap of a 1 ms heartbeat on the UI thread
# during the sign-in's password check, the viewer's open and save of a 24 and a 100 megapixel
# JPEG, and a 10 MB paste into the memo, beside each action's own time. The pictures are made
# here and removed. Usage: bench/uigap.sh BUILD_DIR [ROUNDS]; needs DISPLAY.
set -euo pipefail
build=$1
rounds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
QT_QPA_PLATFORM=offscreen "$build/bench_picture" generate "$work/24mp.jpg" 6000 4000
QT_QPA_PLATFORM=offscreen "$build/bench_picture" generate "$work/100mp.jpg" 12500 8000
echo "input: 6000 x 4000 and 12500 x 8000 JPEGs; $rounds rounds each, medians"
"$build/bench_uigap" "$rounds" "$work/24mp.jpg" "$work/100mp.jpg"
