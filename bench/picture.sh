#!/usr/bin/env bash
# Opening a 24-megapixel and a 100-megapixel JPEG and saving each as a bitmap: the viewer's
# path against ImageMagick's convert on the same file, in the same run. The JPEGs are made
# here and removed.
# Usage: bench/picture.sh BUILD_DIR [ROUNDS] (the 100 MP picture gets fewer rounds)
set -euo pipefail
build=$1
rounds=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
printf '%-52s %10s %10s %8s %8s\n' "benchmark" "ours" "convert" "ratio" "target"
for size in "6000 4000 $rounds" "10000 10000 $(( (rounds + 1) / 2 ))"; do
  read -r width height n <<<"$size"
  QT_QPA_PLATFORM=offscreen "$build/bench_picture" generate "$work/in.jpg" "$width" "$height"
  echo "input: $width x $height JPEG, $(( $(stat -c %s "$work/in.jpg") / 1024 / 1024 )) MB; $n rounds each"
  "$build/bench_picture" compare "$n" "$work/in.jpg" "$work"
  rm -f "$work"/*.bmp
done
