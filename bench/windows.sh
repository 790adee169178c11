#!/usr/bin/env bash
# Browser windows as the user sees them, against Chromium's app windows on the same page
# (served on 127.0.0.1) and the same X server: from the press of the launcher's browser
# button (or the start of the browser) to a new window titled with the page, watched from
# outside. The real program is signed in as a user would. Rounds alternate in one run;
# medians. Installs Debian's chromium for the reference rows when it is missing.
# Usage: bench/windows.sh BUILD_DIR [ROUNDS]; needs DISPLAY (best without a window manager).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/table.sh"
build=$(cd "$1" && pwd)
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/packages.sh"
ensure_packages chromium python3 xdotool dbus at-spi2-core python3-pyatspi
scratch=$(mktemp -d)
groups=() server=
cleanup() {
  local group
  for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime QT_LOGGING_RULES=qt.webenginecontext.info=false
watch=$build/bench_titlewatch
title=$(printf 'Brenlow \u30c8\u30c3\u30d7\u30da\u30fc\u30b8')
login=$(printf '\uff9b\uff78\uff9e\uff75\uff9d')

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$build/home" >"$scratch/http.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q 'port' "$scratch/http.log" && break; sleep 0.05; done
port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$scratch/http.log" | head -n1)
url=http://127.0.0.1:$port/index.html

# The launcher far from where browser windows open, so that they never cover its button.
mkdir -p "$scratch/config/brenlowtool"
printf '[Launcher]\nHomePage=%s\n' "$url" >"$scratch/config/brenlowtool/config.ini"
settings() {
  printf '[Settings]\nMainLeft=12000\nMainTop=9000\nMainWidth=3600\nMainHeight=1800\n' \
    >"$scratch/config/brenlowtool/brenlowtool.ini"
}

# Milliseconds from running a command to a new window titled with the page, settled.
shows() { { "$watch" "$title" 400 -- "$@" || echo "windows.sh: no window after: $*" >&2; } | cut -d' ' -f1; }

# Starts the program, signs in, and sets LAUNCHER (its window) and PROGRAM (its group).
sign_in() {
  settings
  local started id
  started=$(XDG_CONFIG_HOME=$scratch/config "$watch" "$login" 0 -- "$build/brenlowtool")
  PROGRAM=$(echo "$started" | cut -d' ' -f2)
  groups+=("$PROGRAM")
  id=$(xdotool search --onlyvisible --pid "$PROGRAM" --name "^$login\$" | head -n1)
  xdotool windowfocus --sync "$id"
  xdotool type --delay 2 opensesame
  "$watch" brenlowtool 0 -- xdotool key Return >/dev/null
  LAUNCHER=
  while [ -z "$LAUNCHER" ]; do
    LAUNCHER=$(xdotool search --onlyvisible --pid "$PROGRAM" --name '^brenlowtool$' | head -n1 || true)
    [ -n "$LAUNCHER" ] || sleep 0.02
  done
}
# Ends a process group and waits until it is gone, so that its windows are too.
end_group() {
  kill -- "-$1" 2>/dev/null || return 0
  for _ in $(seq 200); do kill -0 -- "-$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -KILL -- "-$1" 2>/dev/null || true
}
# The browser button, clicked at its middle (BUTTON_X, BUTTON_Y within the launcher).
press() { shows xdotool mousemove --window "$LAUNCHER" "$BUTTON_X" "$BUTTON_Y" click 1; }
# Finds where the browser button stands by its name over AT-SPI, in a run of the program of its
# own on a session bus of its own: the timed runs go without the accessibility bridge, which
# would cost them time.
find_button() {
  local bus caller=${DBUS_SESSION_BUS_ADDRESS:-} name where atspi
  name=$(printf '\u30d6\u30e9\u30a6\u30b6')
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  atspi=$!
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 sign_in
  where=$(/usr/bin/python3 "$here/../tests/e2e/lib/atspi_act.py" brenlowtool where "$name") ||
    { echo "windows.sh: no launcher button named $name" >&2; exit 1; }
  read -r BUTTON_X BUTTON_Y <<<"$where"
  end_group "$PROGRAM"
  kill "$atspi" "${bus##*$'\n'}" 2>/dev/null || true
  if [ -n "$caller" ]; then DBUS_SESSION_BUS_ADDRESS=$caller; else unset DBUS_SESSION_BUS_ADDRESS; fi
}

ours=() soon=() minimal=() chrome=()
chromium_run() {  # prints: first second third fourth fifth pss_kb private_kb
  local profile=$scratch/chromium-$1 line pid times=()
  local args=(--user-data-dir="$profile" --no-first-run --no-default-browser-check
    --password-store=basic --app="$url")
  [ "$(id -u)" = 0 ] && args+=(--no-sandbox)
  line=$("$watch" "$title" 400 -- chromium "${args[@]}")
  pid=$(echo "$line" | cut -d' ' -f2)
  groups+=("$pid")
  times+=("$(echo "$line" | cut -d' ' -f1)")
  for _ in 2 3 4 5; do
    sleep 1
    times+=("$(shows chromium "${args[@]}")")
  done
  sleep 1
  echo "${times[*]} $("$build/bench_treememory" "$pid" | cut -d' ' -f1,2)"
  end_group "$pid"
}
ours_run() {  # prints: first second third fourth fifth pss_kb private_kb idle_pss_kb idle_private_kb
  sign_in
  sleep 3
  local idle times=()
  idle=$("$build/bench_treememory" "$PROGRAM" | cut -d' ' -f1,2)
  times+=("$(press)")
  for _ in 2 3 4 5; do
    sleep 1
    times+=("$(press)")
  done
  sleep 1
  echo "${times[*]} $("$build/bench_treememory" "$PROGRAM" | cut -d' ' -f1,2) $idle"
  end_group "$PROGRAM"
}

find_button
for round in $(seq "$rounds"); do
  chrome+=("$(chromium_run "$round")")
  ours+=("$(ours_run)")
  line=$("$watch" "$title" 400 -- "$build/bench_minimal_browser" "$url" --stay)
  minimal+=("$(echo "$line" | cut -d' ' -f1)")
  end_group "$(echo "$line" | cut -d' ' -f2)"
  sign_in
  sleep 0.3
  soon+=("$(press)")
  end_group "$PROGRAM"
done

# The slowest of columns 2 to 5 (the later windows), per round; then their median.
slowest_later() { printf '%s\n' "$@" | awk '{ m = $2; for (i = 3; i <= 5; i++) if ($i > m) m = $i; print m }'; }

chrome_second=$(median 2 "${chrome[@]}")
echo "browser windows against Chromium --app, as seen from outside; median of $rounds rounds"
printf '%-52s %10s %10s %8s %8s\n' "" "ours" "reference" "ratio" "target"
row "first window, pressed 3 s after sign-in (ref: cold)" "$(median 1 "${ours[@]}")" ms "$(median 1 "${chrome[@]}")" ms "<=0.50x"
row "first window, pressed 3 s after sign-in (ref: new)" "$(median 1 "${ours[@]}")" ms "$chrome_second" ms "<=0.50x"
row "second window, 1 s after the first (ref: new window)" "$(median 2 "${ours[@]}")" ms "$chrome_second" ms "<=0.50x"
row "slowest of windows 2-5, 1 s apart (ref: the same)" "$(median 1 "$(slowest_later "${ours[@]}")")" ms \
  "$(median 1 "$(slowest_later "${chrome[@]}")")" ms "<=0.50x"
row "first window, pressed 0.3 s after sign-in (ref: minimal)" "$(median 1 "${soon[@]}")" ms "$(median 1 "${minimal[@]}")" ms "<=0.50x"
row "memory, five windows (PSS, all processes)" "$(mb "$(median 6 "${ours[@]}")")" MB "$(mb "$(median 6 "${chrome[@]}")")" MB "<=0.50x"
row "memory, five windows (private, all processes)" "$(mb "$(median 7 "${ours[@]}")")" MB "$(mb "$(median 7 "${chrome[@]}")")" MB -
row "memory, launcher 3 s after sign-in, no window (PSS)" "$(mb "$(median 8 "${ours[@]}")")" MB - - -
row "memory, launcher 3 s after sign-in (private)" "$(mb "$(median 9 "${ours[@]}")")" MB - - -
# What each window adds, from the idle launcher (whose spare view the first window takes).
per_window=$(printf '%s\n' "${ours[@]}" | awk '{ print ($6 - $8) / 5 }')
row "memory, each of five windows (PSS added)" "$(mb "$(median 1 "$per_window")")" MB - - -
