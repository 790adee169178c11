#!/usr/bin/env bash
# Start-up to the sign-in window, against a minimal Qt program with one text box; and the
# longest stop of the user-interface thread from Enter to the launcher on screen, against
# the password check alone.
# Usage: bench/signin.sh BUILD_DIR [ROUNDS]; needs DISPLAY (an X server without window manager is best).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/table.sh"
build=$1
rounds=${2:-21}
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

# The shipped password, against the shipped configuration.
gaps=()
for _ in $(seq $(( (rounds + 1) / 2 ))); do
  gaps+=("$(XDG_CONFIG_HOME=$home QT_LOGGING_RULES=qt.webenginecontext.info=false "$build/bench_signin_gap" opensesame 2>/dev/null)")
done
gap=$(median 1 "${gaps[@]}")
check=$(median 2 "${gaps[@]}")

printf '%-52s %10s %10s %8s %8s\n' "benchmark" "ours" "reference" "ratio" "target"
printf '%-52s %7s ms %7s ms %8s %8s\n' "start to sign-in window shown" "$ms_ours" "$ms_ref" "$(ratio "$ms_ours" "$ms_ref")" "<=1.05x"
printf '%-52s %7s MB %7s MB %8s %8s\n' "peak memory at that point" "$mb_ours" "$mb_ref" "$(ratio "$mb_ours" "$mb_ref")" "-"
printf '%-52s %7s ms %7s ms %8s %8s\n' "longest UI-thread stop, sign-in (ratio: to check)" "$gap" "$check" \
  "$(ratio "$gap" "$check")" "-"
