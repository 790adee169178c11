#!/usr/bin/env bash
# The launcher's browser button: press to the first window's start page loaded, then a second
# window, against a minimal program that links the web engine, shows one view and loads the
# same page (timed from its own start). Alternating rounds in one run; medians.
# Usage: bench/browser.sh BUILD_DIR [ROUNDS]; needs DISPLAY.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-9}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config
export QT_LOGGING_RULES=qt.webenginecontext.info=false
page=$build/home/index.html

ours=() ref=()
for _ in $(seq "$rounds"); do
  ref+=("$(BENCH_START_NS=$(date +%s%N) "$build/bench_minimal_browser" "$page" 2>/dev/null)")
  ours+=("$(cd "$build" && ./bench_browser_window 2>/dev/null)")
done

# The median of one column of the rounds' lines.
median() {
  local column=$1; shift
  printf '%s\n' "$@" | awk -v c="$column" '{ print $c }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
first=$(median 1 "${ours[@]}")
second=$(median 2 "${ours[@]}")
peak=$(median 3 "${ours[@]}")
tree1=$(median 4 "${ours[@]}")
tree2=$(median 5 "${ours[@]}")
ref_ms=$(median 1 "${ref[@]}")
ref_peak=$(median 2 "${ref[@]}")
ref_tree=$(median 3 "${ref[@]}")
mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

echo "browser window benchmark, median of $rounds rounds"
printf '%-52s %10s %10s %8s %8s\n' "" "ours" "minimal" "ratio" "target"
printf '%-52s %7s ms %7s ms %8s %8s\n' "first window: press (ours) / start (minimal) to loaded" \
  "$first" "$ref_ms" "$(ratio "$first" "$ref_ms")" "<=0.90x"
printf '%-52s %7s ms %10s %8s %8s\n' "second window: press to loaded (ratio to first)" \
  "$second" "-" "$(ratio "$second" "$first")" "<0.35x"
printf '%-52s %7s MB %7s MB %8s %8s\n' "peak memory of the program's own process" \
  "$(mb "$peak")" "$(mb "$ref_peak")" "$(ratio "$peak" "$ref_peak")" "-"
printf '%-52s %7s MB %7s MB %8s %8s\n' "memory with the web engine's processes, 1 page" \
  "$(mb "$tree1")" "$(mb "$ref_tree")" "$(ratio "$tree1" "$ref_tree")" "-"
printf '%-52s %7s MB %10s %8s %8s\n' "memory with the web engine's processes, 2 windows" "$(mb "$tree2")" "-" "-" "-"
if readelf -d "$build/brenlowtool" | grep NEEDED | grep -qi webengine; then
  echo "readelf -d brenlowtool: links the web engine (it should not)"
else
  echo "readelf -d brenlowtool: no web-engine library among its NEEDED entries"
fi
