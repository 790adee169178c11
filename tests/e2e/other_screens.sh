#!/usr/bin/env bash
# The launcher on the screens people have, on an X server of its own with real monitors:
# saved on a second monitor of twice the scale, it opens there again at the same size; the
# second monitor gone (a laptop undocked), it comes onto the one left; saved on a larger
# screen, it comes onto a smaller one, cut to it where it is larger. A placement that leaves a
# usable piece of the title bar on a screen stands as saved. What is written back is where the
# window then stands.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# shellcheck source=lib/monitors.sh
source "$(dirname "$0")/lib/monitors.sh"
WM=${E2E_WM:-jwm}
unset E2E_WM  # the X server is this script's own
start_monitors "$WM" "LEFT 1280x1024+0+0" "RIGHT 1366x768+1280+0" || exit 1
e2e_setup "$1"
trap 'e2e_cleanup; monitors_cleanup' EXIT
mkdir -p "$(dirname "$STORE")"
store() { printf '[Settings]\nMainLeft=%s\nMainTop=%s\nMainWidth=%s\nMainHeight=%s\n' $(($1 * 15)) $(($2 * 15)) $(($3 * 15)) $(($4 * 15)) >"$STORE"; }
# "X Y W H" of monitor $1 as the X server has it (some window managers lay monitors out anew).
monitor() { xrandr --listmonitors | awk -v m="$1" '$2 ~ "^[+*]*" m "$" { split($3, g, "[/x+]"); print g[5], g[6], g[1], g[3] }'; }
# The work area within monitor $1: "X Y W H".
work_area() {
  local mx my mw mh ax ay aw ah
  read -r mx my mw mh < <(monitor "$1")
  read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  local l=$((mx > ax ? mx : ax)) t=$((my > ay ? my : ay))
  local r=$((mx + mw < ax + aw ? mx + mw : ax + aw)) b=$((my + mh < ay + ah ? my + mh : ay + ah))
  echo "$l $t $((r - l)) $((b - t))"
}
open_launcher() {
  start_program
  sign_in opensesame
  launcher=$(wait_window brenlowtool)
}
close_launcher() {
  focus "$launcher"
  xdotool key alt+F4
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
  # Xlib used from two threads at once loses count of its requests, and then may abort.
  ! grep -q "^Xlib: " "$WORK/program.log" || fail "Xlib complained"
}
# Waits until the launcher's frame lies wholly in "X Y W H" ($1) at the size "W H" ($2, a
# few pixels either way: at scale 2 a frame's borders of one pixel are half a logical one).
wait_inside() { wait_until 5 inside "$1" "$2" || fail "frame at '$FRAME', not a ${2/ /x} frame within $1"; }
inside() {
  local x y w h ax ay aw ah sw sh
  FRAME=$(frame_geometry "$launcher")
  read -r x y w h <<<"$FRAME"
  read -r ax ay aw ah <<<"$1"
  read -r sw sh <<<"$2"
  ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah && w - sw <= 3 && sw - w <= 3 && h - sh <= 3 && sh - h <= 3))
}

# Twice the scale on the right: logical pixels there are two of the monitor's.
export QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=2"
read -r rx ry _ <<<"$(monitor RIGHT)"
store $((rx + 60)) $((ry + 50)) 300 200
before=$(cat "$STORE")
open_launcher
wait_inside "$(work_area RIGHT)" "600 400"
on_right=$(frame_geometry "$launcher")
close_launcher
[ "$(cat "$STORE")" = "$before" ] || fail "stored $(stored_placement), saved was $(echo "$before" | tr '\n' ' ')"
open_launcher
wait_frame "$launcher" "$on_right"
close_launcher

# Undocked: the right monitor is gone; the launcher comes onto the left one at its size.
monitors_cleanup
start_monitors "$WM" "LEFT 1280x1024+0+0" || exit 1
open_launcher
wait_inside "$(work_area LEFT)" "300 200"
undocked=$(frame_geometry "$launcher")
close_launcher
read -r x y _ <<<"$undocked"
[ "$(stored_placement)" = "$((x * 15)) $((y * 15)) 4500 3000" ] || fail "stored $(stored_placement), frame was $undocked"

# Saved on a 3840 x 2160 desktop, opened on a laptop's 1366 x 768: beyond the corner, larger
# than the screen, and above its top with only the lower part showing.
unset QT_SCREEN_SCALE_FACTORS
monitors_cleanup
start_monitors "$WM" "LAPTOP 1366x768+0+0" || exit 1
area=$(work_area LAPTOP)
read -r _ _ aw ah <<<"$area"
for saved in "3000 1800 500 400" "2200 100 2000 1500" "300 -350 500 400"; do
  read -ra numbers <<<"$saved"
  store "${numbers[@]}"
  read -r _ _ w h <<<"$saved"
  open_launcher
  wait_inside "$area" "$((w < aw ? w : aw)) $((h < ah ? h : ah))"
  moved=$(frame_geometry "$launcher")
  close_launcher
  read -r x y w h <<<"$moved"
  [ "$(stored_placement)" = "$((x * 15)) $((y * 15)) $((w * 15)) $((h * 15))" ] || fail "saved $saved: stored $(stored_placement), frame was $moved"
done

# 100 pixels of the title bar on the screen: it stands where it was saved (mutter keeps every
# window wholly on the screen all the same).
store 1266 300 500 400
open_launcher
if [ "$(wm_name)" = Mutter ]; then
  wait_inside "$area" "500 400"
else
  wait_frame "$launcher" "1266 300 500 400"
fi
close_launcher
echo "other_screens ($(wm_name)): passed (on the 2x monitor $on_right; undocked $undocked; last moved $moved)"
