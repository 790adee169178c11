#!/usr/bin/env bash
# The launcher's browser button: press to the first window's start page loaded, then a second
# window, against a minimal program that links the web engine, shows one view and loads the
# same page (timed from its own start). The launcher runs as after signing in: with warming
# on, pressed 3 s after it came up (a user who looks first) and after 0.3 s (one who presses at
# once); with warming off; and with warming on but Qt Quick on OpenGL (the software back end
# the plugin picks here, without a GPU, against what it would use on a GPU). Alternating
# rounds in one run; medians.
# Usage: bench/browser.sh BUILD_DIR [ROUNDS]; needs DISPLAY.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/table.sh"
build=$(cd "$1" && pwd)
rounds=${2:-7}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime
export QT_LOGGING_RULES=qt.webenginecontext.info=false
page=$build/home/index.html
for setting in true false; do
  mkdir -p "$scratch/warm-$setting/brenlowtool"
  printf '[Browser]\nWarmUp=%s\n' "$setting" >"$scratch/warm-$setting/brenlowtool/config.ini"
done

# One run of the launcher: WARMUP PRESS_AFTER_MS [VAR=VALUE...]
launcher() {
  local warm=$1 after=$2; shift 2
  (cd "$build" && env XDG_CONFIG_HOME="$scratch/warm-$warm" "$@" ./bench_browser_window "$after" 2>/dev/null)
}

ref=() on=() soon=() off=() gl=() alone=() split=()
for _ in $(seq "$rounds"); do
  alone+=("$("$build/bench_plugin_load" ui 2>/dev/null)")
  split+=("$("$build/bench_plugin_load" worker 2>/dev/null)")
  ref+=("$(XDG_CONFIG_HOME=$scratch/warm-true BENCH_START_NS=$(date +%s%N) "$build/bench_minimal_browser" "$page" 2>/dev/null)")
  on+=("$(launcher true 3000)")
  off+=("$(launcher false 3000)")
  soon+=("$(launcher true 300)")
  gl+=("$(launcher true 3000 QSG_RHI_BACKEND=opengl)")
done


ref_ms=$(median 1 "${ref[@]}")
on_first=$(median 1 "${on[@]}") on_second=$(median 2 "${on[@]}")
off_first=$(median 1 "${off[@]}")
gl_first=$(median 1 "${gl[@]}") gl_second=$(median 2 "${gl[@]}")

echo "browser window benchmark, median of $rounds rounds"
printf '%-52s %10s %10s %8s %8s\n' "" "ours" "reference" "ratio" "target"
row "first window, warming on, pressed 3 s after launcher" "$on_first" ms "$ref_ms" ms "<=0.50x"
row "first window, warming on, pressed after 0.3 s" "$(median 1 "${soon[@]}")" ms "$ref_ms" ms "<=0.90x"
row "first window, warming off" "$off_first" ms "$ref_ms" ms "<=0.90x"
row "second window, warming on (ratio: to first, off)" "$on_second" ms "$off_first" ms "<=0.30x"
row "first window, warming on: software / OpenGL Quick" "$on_first" ms "$gl_first" ms "<1.00x"
row "second window, warming on: software / OpenGL Quick" "$on_second" ms "$gl_second" ms "<1.00x"
row "idle memory, warming off (PSS, all processes)" "$(mb "$(median 6 "${off[@]}")")" MB - - -
row "idle memory, warming on (PSS; ratio: to off)" "$(mb "$(median 6 "${on[@]}")")" MB \
  "$(mb "$(median 6 "${off[@]}")")" MB -
row "idle memory, warming on (private; ratio: to off)" "$(mb "$(median 7 "${on[@]}")")" MB \
  "$(mb "$(median 7 "${off[@]}")")" MB -
row "plugin load, UI thread held: worker maps it first" "$(median 1 "${split[@]}")" ms \
  "$(median 1 "${alone[@]}")" ms -
row "... the worker's part (off the UI thread)" "$(median 2 "${split[@]}")" ms - - -
row "longest UI-thread stop while warming (at idle)" "$(median 8 "${on[@]}")" ms - - -
row "memory with the engine's processes, 1 page" "$(mb "$(median 4 "${on[@]}")")" MB \
  "$(mb "$(median 3 "${ref[@]}")")" MB -
row "... 1 page, Qt Quick on OpenGL" "$(mb "$(median 4 "${gl[@]}")")" MB "$(mb "$(median 3 "${ref[@]}")")" MB -
row "memory with the engine's processes, 2 windows" "$(mb "$(median 5 "${on[@]}")")" MB - - -
row "peak memory of the program's own process" "$(mb "$(median 3 "${on[@]}")")" MB \
  "$(mb "$(median 2 "${ref[@]}")")" MB -
echo "stretch target for the first window, warming on, pressed after 3 s: <=0.35x ($(ratio "$on_first" "$ref_ms") now)"
echo "first window, warming on, is $(ratio "$on_first" "$on_second") the second window"
if readelf -d "$build/brenlowtool" | grep NEEDED | grep -qi webengine; then
  echo "readelf -d brenlowtool: links the web engine (it should not)"
else
  echo "readelf -d brenlowtool: no web-engine library among its NEEDED entries"
fi
