#!/usr/bin/env bash
# Runs every benchmark of the project and prints one table: each figure beside its
# reference program, the ratio and the target. Usage: bench/run.sh [BUILD_DIR]
# (default build-bench, built here as a release build). Starts its own X server, without a
# window manager, so that windows map as soon as the programs ask.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build=${1:-build-bench}
if [ -z "${1:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRENLOW_BENCHMARKS=ON >/dev/null
  cmake --build "$build" -- --quiet
fi

# shellcheck source=../scripts/xserver.sh
source scripts/xserver.sh
start_private_x none

# Re-aligns a row "name... OURS UNIT REFERENCE [UNIT] RATIO TARGET" into the table's columns.
align() {
  awk '{
    target = $NF; ratio = $(NF - 1)
    if ($(NF - 2) == "-") { ref = "-"; k = NF - 3 } else { ref = $(NF - 3) " " $(NF - 2); k = NF - 4 }
    ours = $(k - 1) " " $k
    name = $1; for (i = 2; i <= k - 2; i++) name = name " " $i
    printf "%-52s %10s %10s %8s %8s\n", name, ours, ref, ratio, target
  }'
}

# bench/uigap.sh, when there, adds the user-interface thread's longest stops during a
# picture's open and save and a memo paste.
benches=(signin browser windows picture)
[ -f bench/uigap.sh ] && benches+=(uigap)
notes=()
printf '%-52s %10s %10s %8s %8s\n' "benchmark" "ours" "reference" "ratio" "target"
for bench in "${benches[@]}"; do
  while IFS= read -r line; do
    case $line in
      *ratio*target*) ;;                     # each script's own header
      *" ms "*|*" MB "*) echo "$line" | align ;;  # a row of figures
      *) [ -n "$line" ] && notes+=("$bench: $line") ;;
    esac
  done < <(bash "bench/$bench.sh" "$build" 2>/dev/null)
done
[ -f bench/uigap.sh ] || notes+=("uigap: bench/uigap.sh is not there yet: no rows for the user-interface thread's stops during a picture's open and save or a 10 MB memo paste")
printf '%s\n' "${notes[@]}"
