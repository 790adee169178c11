#!/usr/bin/env bash
# GNOME's default session: a Wayland compositor (mutter, headless here) with Xwayland beside it,
# and Qt's Wayland platform installed. With no platform chosen the program runs on X through
# Xwayland, so that it places its windows: the stored placement is applied, and what is
# written is where the launcher stood. With the Wayland platform forced, where no window can
# be placed or tell where it stands, the stored position is kept as it was and the size
# round-trips. Keys go in through the compositor, the sign-in through AT-SPI.
set -euo pipefail
if [ -z "${BRENLOW_TEST_LOG:-}" ]; then
  # A compositor, a session bus (its keyboard service, the accessibility bus) and a runtime
  # folder for this test alone. The compositor runs the test and closes every other file the
  # test could write to: what the test says goes through a log of its own.
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  status=0
  XDG_RUNTIME_DIR=$runtime BRENLOW_TEST_LOG=$runtime/test.log BRENLOW_ATSPI_BUS=1 \
    dbus-run-session -- mutter --wayland --headless --virtual-monitor 1280x1024 --wayland-display=brenlow-wayland \
    -- bash "$0" "$@" >"$runtime/mutter.log" 2>&1 || status=$?
  cat "$runtime/test.log" 2>/dev/null || true
  [ "$status" = 0 ] || grep -v -e xkbcomp -e 'keycodes above' -e 'not fatal' "$runtime/mutter.log" | sed 's/^/compositor: /' >&2
  rm -rf "$runtime"
  exit "$status"
fi
exec >"$BRENLOW_TEST_LOG" 2>&1
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# The program gets a runtime folder of its own: name the compositor's socket by its path.
export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
unset QT_QPA_PLATFORM
e2e_setup "$1"
LIB=$(dirname "$0")/lib
mkfifo "$WORK/keys"
/usr/bin/python3 "$LIB/mutter_keys.py" <"$WORK/keys" &
PIDS+=($!)
exec 5>"$WORK/keys"
PASSWORD_LABEL=$(printf '\uff8a\uff9f\uff7d\uff9c\uff70\uff84\uff9e(P):')
EXIT_LABEL=$(printf '\u7d42\u4e86')

sign_in_by_atspi() {
  /usr/bin/python3 "$LIB/atspi_act.py" brenlowtool set-text "$PASSWORD_LABEL" opensesame || fail "no password box"
  /usr/bin/python3 "$LIB/atspi_act.py" brenlowtool press OK || fail "no OK button"
}
# Alt+F4 to the focused window through the compositor, as the close box. A new keyboard may
# lose its first keys, so it is pressed again while the program runs.
close_by_keyboard() {
  local _
  for _ in 1 2 3; do
    echo alt+F4 >&5
    wait_until 5 none_running "$PROGRAM_PID" && { wait_exit; return 0; }
  done
  fail "Alt+F4 did not close the launcher"
}
store() { mkdir -p "$(dirname "$STORE")"; printf '[Settings]\nMainLeft=%s\nMainTop=%s\nMainWidth=%s\nMainHeight=%s\n' "$@" >"$STORE"; }

# No platform chosen: X through Xwayland, where the windows can be found and placed.
store 3150 2100 6000 5000
start_program
wait_window "$LOGIN_TITLE" >/dev/null
sign_in_by_atspi
launcher=$(wait_window brenlowtool)
wait_frame "$launcher" "210 140 400 333"
# The frame moves there (mutter 48 may answer --sync before it has: wait for the frame).
xdotool windowmove "$launcher" 300 200
moved="300 200 $(frame_geometry "$launcher" | cut -d' ' -f3-4)"
wait_frame "$launcher" "$moved"
close_by_keyboard
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
read -r x y _ < <(echo "$moved")
[ "$(stored_placement)" = "$((x * 15)) $((y * 15)) 6000 5000" ] || fail "stored $(stored_placement), frame was $moved"

# Qt's Wayland platform forced: nothing can place the launcher or learn where it stands.
store -1500 12000 6000 5000
QT_QPA_PLATFORM=wayland start_program
sign_in_by_atspi
/usr/bin/python3 "$LIB/atspi_names.py" brenlowtool "$EXIT_LABEL" || fail "no launcher on Wayland"
# The compositor's keys go to the active window, which the launcher is once its first button
# has the focus (it may be there before the compositor has shown it).
/usr/bin/python3 "$LIB/atspi_focus.py" brenlowtool "push button:$EXIT_LABEL" ||
  fail "the launcher never became the active window on Wayland"
# Wider by the compositor's keyboard resize (a new keyboard may lose its first keys, so the
# arrow is pressed until the window grows): the size is known there, and is written.
size() { /usr/bin/python3 "$LIB/atspi_act.py" brenlowtool size brenlowtool; }
narrow=$(size)
wider() { [ "$(size)" != "$narrow" ] || { echo Right >&5; return 1; }; }
echo alt+F8 >&5
wait_until 10 wider || fail "the compositor did not resize the launcher"
echo Return >&5
wide=$(size)
close_by_keyboard
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS on Wayland"
read -r left top width height < <(stored_placement)
[ "$left $top $height" = "-1500 12000 5000" ] || fail "stored $(stored_placement) on Wayland"
[ $((width % 15)) = 0 ] || fail "the launcher stored $(stored_placement) on Wayland, no whole number of pixels"
[ "$width" -gt 6000 ] || fail "the wider launcher stored $(stored_placement) on Wayland"
echo "wayland: passed (on X through Xwayland: $moved; on Wayland ${narrow/ /x} to ${wide/ /x}, stored $width wide)"
