# shellcheck shell=bash
# Shared by the end-to-end scripts: a private configuration, starting the built program,
# and waiting for windows by title (never by fixed sleeps). With E2E_WM set (jwm, mutter,
# openbox) a script starts its own X server with that window manager; otherwise it uses
# the DISPLAY it is given. Each script runs on a session bus of its own with the
# accessibility bus on it, through which buttons are pressed by their names.

if [ -z "${BRENLOW_ATSPI_BUS:-}" ]; then
  BRENLOW_ATSPI_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../../scripts/xserver.sh
source "$E2E_LIB/../../../scripts/xserver.sh"

# shellcheck disable=SC2034 # the names are for the scripts that source this
e2e_setup() {
  BUILD=$1
  if [ -n "${E2E_WM:-}" ]; then
    start_private_x "$E2E_WM" || exit 1
  fi
  WORK=$(mktemp -d)
  export XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  SHOTS=${E2E_SCREENSHOTS:-$BUILD/screenshots}
  mkdir -p "$SHOTS"
  PIDS=()
  trap e2e_cleanup EXIT
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  PIDS+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  [ -n "${DISPLAY:-}" ] || { echo "e2e: no DISPLAY" >&2; exit 1; }
  STORE=$XDG_CONFIG_HOME/brenlowtool/brenlowtool.ini
  LOGIN_TITLE=$(printf '\uff9b\uff78\uff9e\uff75\uff9d')
  BROWSER_HOME=$(printf 'Brenlow \u30c8\u30c3\u30d7\u30da\u30fc\u30b8')
  VIEWER=$(printf '\u78ba\u8a8d\u7528\u3073\u3085\u308f\uff01')
  MEMO=$(printf '\u7c21\u5358\u306a\u30e1\u30e2\u30fb\u63a7\u3048\u306a\u3069\u306b\u3069\u3046\u305e\u30fb\u30fb\u30fb')
  ABOUT=$(printf '\u30d0\u30fc\u30b8\u30e7\u30f3\u60c5\u5831')
  REFUSAL_TITLE=$(printf '\uff9b\uff78\uff9e\uff75\uff9d\u30fb\u30fb\u30fb\u51fa\u6765\u308b\u304b\u306a\u3041\uff5e\uff1f')
}

# Whatever failed: what the script started ends (killed if it will not), the servers stop,
# and only then the scratch folder goes (a process still writing there would keep it).
e2e_cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait_until 5 none_running "${PIDS[@]}" || true
  for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  [ -z "${E2E_WM:-}" ] || stop_private_x
  rm -rf "$WORK" || true
}

# Whether none of the processes $@ runs.
none_running() {
  local pid
  for pid in "$@"; do ! kill -0 "$pid" 2>/dev/null || return 1; done
}

fail() {
  echo "FAIL: $*" >&2
  /usr/bin/import -window root "$SHOTS/failure-$(basename "$0" .sh).png" 2>/dev/null || true
  [ -f "$WORK/program.log" ] && sed 's/^/program: /' "$WORK/program.log" >&2
  exit 1
}

start_program() {
  # BRENLOW_PROGRAM runs another build of the program, an installed one for example.
  ${BRENLOW_PROGRAM:-"$BUILD/brenlowtool"} >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
}

# The ids of the program's own visible windows titled exactly $1: by its WM_CLASS, since a
# window manager's frame may carry the title too (mutter 48 draws frames in a client of its own).
program_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '= "brenlowtool", ' && echo "$id"
  done
  return 0
}

# Prints the id of the program's visible window whose title is exactly $1; fails after $2
# seconds (10). wait_other_window: the same for a window of another program.
wait_window() { wait_for_window program_windows "$@"; }
wait_other_window() { wait_for_window other_windows "$@"; }
other_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    xprop -id "$id" WM_CLASS 2>/dev/null | grep -q -e '= "brenlowtool", ' -e '"mutter-x11-frames"' || echo "$id"
  done
  return 0
}
wait_for_window() {
  local limit=${3:-10}
  wait_until "$limit" found "$1" "$2" || fail "no window titled '$2' within ${limit}s"
  echo "$FOUND"
}
# Whether the search $1 finds a window titled $2; sets FOUND to the first.
found() {
  FOUND=$("$1" "$2" | head -n1)
  [ -n "$FOUND" ]
}

# Waits until no visible window of the program has title $1.
wait_gone() { wait_until "${2:-10}" no_window "$1" || fail "window '$1' still there"; }
no_window() { [ -z "$(program_windows "$1")" ]; }

# Waits for the program to exit and sets EXIT_STATUS. Not to be called in $(...): only
# this shell can collect its child's status.
wait_exit() {
  wait_until "${1:-10}" none_running "$PROGRAM_PID" || fail "program still running"
  EXIT_STATUS=0
  # shellcheck disable=SC2034 # for the script that waited
  wait "$PROGRAM_PID" || EXIT_STATUS=$?
}

# Brings window $1 to the front with the keyboard focus. An activation asked for while the
# window is already active makes mutter 48 drop the next click, so it is asked for only when
# needed, and then waited for until the window manager has raised the window.
focus() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
  wait_until 5 on_top "$1" || true
}
# Whether window $1 stands on top of the window manager's stacking (or there is none, without
# a window manager).
on_top() {
  local top
  # With no window manager xprop says "not found." instead.
  top=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | awk '$NF ~ /^0x/ {print $NF}')
  [ -z "$top" ] || [ "$((top))" = "$1" ]
}

# Saves window $1's picture as the PNG file $2. xwd reads every window on the screen and ends at
# the first one that goes meanwhile (the GL driver's short-lived probe windows as the web
# engine starts, say), so it is asked again while window $1 stands.
save_picture() { wait_until 5 saved_picture "$1" "$2" || fail "no picture of window $1: $(xwininfo -id "$1" 2>&1 | head -n1)"; }
saved_picture() { xwd -id "$1" -silent 2>/dev/null | /usr/bin/convert xwd:- "png:$2" 2>/dev/null; }
shot() { save_picture "$1" "$SHOTS/$2.png"; }

# A screenshot once the window has finished drawing: two captures in a row alike, and more than
# a few colours in it (a web page paints some time after its title arrives; a file dialog fills
# its list from a thread). Falls back to the last capture after ten seconds.
shot_drawn() {
  CAPTURE=
  wait_until 10 drawn "$1" || true
  base64 -d <<<"$CAPTURE" >"$SHOTS/$2.png"
}
# Whether window $1 looks as at the last call (CAPTURE, which it sets anew) with more than a
# few colours.
drawn() {
  local previous=$CAPTURE now
  # A capture cut short (see save_picture) is taken again.
  now=$(xwd -id "$1" -silent 2>/dev/null | /usr/bin/convert xwd:- png:- | base64 -w0) || return 1
  CAPTURE=$now
  [ "$CAPTURE" = "$previous" ] && [ "$(base64 -d <<<"$CAPTURE" | /usr/bin/convert png:- -format %k info:)" -gt 16 ]
}

sign_in() {
  local id
  id=$(wait_window "$LOGIN_TITLE")
  focus "$id"
  xdotool type --delay 5 "$1"
  xdotool key Return
}
# A wrong password $1 at the sign-in: the refusal is shown (and kept as the screenshot $2, when
# named), Return closes it, and the sign-in window stands as before.
refused_sign_in() {
  local box
  sign_in "$1"
  box=$(wait_window "$REFUSAL_TITLE")
  [ -z "${2:-}" ] || shot "$box" "$2"
  xdotool key Return
  wait_gone "$REFUSAL_TITLE"
}

# "X Y W H" of the window manager's frame around window $1, as it tells it: some draw
# invisible borders around the frame (mutter), which the frame's own window includes.
frame_geometry() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
  xwininfo -id "$1" | awk -v e="${extents:-0 0 0 0}" '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /^ *Width/ {w=$2} /^ *Height/ {h=$2}
    END {split(e, m, " "); print x - m[1], y - m[3], w + m[1] + m[2], h + m[3] + m[4]}'
}

# Waits until the frame of window $1 stands at "X Y W H" ($2); fails after a few seconds.
wait_frame() { wait_until 5 frame_at "$1" "$2" || fail "frame at '$FRAME', expected '$2'"; }
# Whether the frame of window $1 stands at $2; sets FRAME to where it stands.
frame_at() {
  FRAME=$(frame_geometry "$1")
  [ "$FRAME" = "$2" ]
}

# Waits until window $1, moved to "X Y" ($2), stands there: its frame, as most window managers
# take the place asked for, or its client area, as openbox does.
wait_moved() { wait_until 5 stands_at "$1" "$2" || fail "window $1 not moved to $2: frame at $(frame_geometry "$1")"; }
stands_at() {
  local x y
  read -r x y _ < <(frame_geometry "$1")
  [ "$x $y" = "$2" ] || [ "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    END {print x, y}')" = "$2" ]
}

# The running window manager's name as it gives it ("JWM", "Mutter", "Openbox").
wm_name() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')
  xprop -id "$check" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"/\1/p'
}

# Waits until window $1's frame stands centred in the work area (half a pixel either way).
wait_centred() {
  local area
  area=$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  wait_until 5 centred "$1" "$area" || fail "frame at '$FRAME', not centred in the work area $area"
}
# Whether window $1's frame (FRAME, which it sets) stands centred in the area "X Y W H" ($2).
centred() {
  local x y w h ax ay aw ah
  FRAME=$(frame_geometry "$1")
  read -r x y w h <<<"$FRAME"
  read -r ax ay aw ah _ <<<"$2"
  [ $(((2 * x + w - 2 * ax - aw) / 2)) = 0 ] && [ $(((2 * y + h - 2 * ay - ah) / 2)) = 0 ]
}

# Waits until window $1's _NET_WM_STATE, as the window manager keeps it, holds $2.
wait_state() { wait_until 5 in_state "$1" "$2" || fail "window $1 never got $2: $(xprop -id "$1" _NET_WM_STATE)"; }
in_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }

# Prints the stored placement as "MainLeft MainTop MainWidth MainHeight".
stored_placement() {
  awk -F= '$1 == "MainLeft" {l = $2} $1 == "MainTop" {t = $2} $1 == "MainWidth" {w = $2}
    $1 == "MainHeight" {h = $2} END {print l, t, w, h}' "$STORE"
}

# Waits until one of the program's pop-up windows is open (a combo box's list, a menu): keys
# typed before it shows reach the box itself, where the arrow keys pick entries at once.
wait_popup() { wait_until 10 popup_open || fail "no pop-up window opened"; }
popup_gone() { wait_until 5 no_popup || fail "the pop-up stayed open"; }
no_popup() { ! popup_open; }
popup_open() {
  local id
  for id in $(xdotool search --onlyvisible --classname brenlowtool 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}

# Presses the program's button named $1 (its caption, or its tool-tip where it shows a picture)
# over AT-SPI, as assistive software would: a pointer click right after a window manager has
# moved the focus can be lost (mutter 48), and a name stays right where a layout changes.
press() { /usr/bin/python3 "$E2E_LIB/atspi_act.py" brenlowtool press "$1" || fail "no button named $1"; }

# Presses a button of the launcher by its name (exit, calculator, browser, memo, picture, about).
press_launcher() {
  case $1 in
    exit) press "$(printf '\u7d42\u4e86')" ;; calculator) press "$(printf '\u96fb\u5353')" ;;
    browser) press "$(printf '\u30d6\u30e9\u30a6\u30b6')" ;; memo) press "$(printf '\u7c21\u6613\u30e1\u30e2')" ;;
    picture) press "$(printf '\u753b\u50cf')" ;; about) press "$(printf '\u60c5\u5831')" ;;
    *) fail "no launcher button $1" ;;
  esac
}
