#!/usr/bin/env bash
# Opening a 24-megapixel JPEG and saving it as a bitmap: the viewer's path against
# ImageMagick's convert on the same file, in the same run. The JPEG is made here and removed.
# Usage: bench/picture.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$1
rounds=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
QT_QPA_PLATFORM=offscreen "$build/bench_picture" generate "$work/in.jpg" 6000 4000
echo "input: 6000 x 4000 JPEG, $(( $(stat -c %s "$work/in.jpg") / 1024 / 1024 )) MB; $rounds rounds each"
"$build/bench_picture" compare "$rounds" "$work/in.jpg" "$work"
