#!/usr/bin/env bash
# Start-up to the sign-in window, against a minimal Qt program with one text box.
# Usage: bench/signin.sh BUILD_DIR [ROUNDS]; needs DISPLAY (an X server without window manager is best).
set -euo pipefail
build=$1
rounds=${2:-11}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_RUNTIME_DIR=$home
out=$(XDG_CONFIG_HOME=$home "$build/bench_firstwindow" "$rounds" \
  "$(printf '\uff9b\uff78\uff9e\uff75\uff9d')" -- "$build/brenlowtool" ::: \
  minimal -- "$build/bench_minimal_window")
ours=$(echo "$out" | sed -n 1p)
ref=$(echo "$out" | sed -n 2p)
ms_ours=$(echo "$ours" | cut -f2 | cut -d' ' -f1)
ms_ref=$(echo "$ref" | cut -f2 | cut -d' ' -f1)
mb_ours=$(echo "$ours" | cut -f3 | cut -d' ' -f1)
mb_ref=$(echo "$ref" | cut -f3 | cut -d' ' -f1)
ratio=$(awk -v a="$ms_ours" -v b="$ms_ref" 'BEGIN { printf "%.2f", a / b }')
printf '%-34s %10s %10s %8s %8s\n' "benchmark" "ours" "reference" "ratio" "target"
printf '%-34s %8s ms %8s ms %8s %8s\n' "start to sign-in window shown" "$ms_ours" "$ms_ref" "${ratio}x" "<=1.15x"
printf '%-34s %8s MB %8s MB %8s %8s\n' "peak memory at that point" "$mb_ours" "$mb_ref" \
  "$(awk -v a="$mb_ours" -v b="$mb_ref" 'BEGIN { printf "%.2fx", a / b }')" "-"
