#!/usr/bin/env bash
# Ending the built program from outside: SIGTERM (a desktop logging out, `kill`) and SIGINT
# (Ctrl+C) end it as the launcher's close box does: every window goes, an open dialog is
# cancelled, the placement is written; so too while the launcher idles with the web engine warm. At the sign-in they end it as its close box does:
# nothing is written.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
# Started in the background of a script, a program has SIGINT ignored from the start (and
# then keeps it so); a terminal's program has it as usual.
BRENLOW_PROGRAM="env --default-signal=INT ${BRENLOW_PROGRAM:-$BUILD/brenlowtool}"

# The store holds the frame "X Y W H" ($1), in twips.
expect_placement() {
  local x y w h key value
  read -r x y w h <<<"$1"
  for key in MainLeft:$((x * 15)) MainTop:$((y * 15)) MainWidth:$((w * 15)) MainHeight:$((h * 15)); do
    value=${key#*:}
    key=${key%%:*}
    grep -q "^$key=$value\$" "$STORE" || fail "$key is not $value: $(cat "$STORE" 2>/dev/null)"
  done
}

start_program
wait_window "$LOGIN_TITLE" >/dev/null
kill -INT "$PROGRAM_PID"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "Ctrl+C at the sign-in: status $EXIT_STATUS"
[ ! -e "$STORE" ] || fail "Ctrl+C at the sign-in wrote the store"

# SIGTERM with a browser window and the memo (modal) open.
start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
xdotool windowmove --sync "$launcher" 210 140
xdotool windowsize --sync "$launcher" 420 300
wait_moved "$launcher" "210 140"
placed=$(frame_geometry "$launcher")
press_launcher browser
wait_window "$BROWSER_HOME" 60 >/dev/null
press_launcher memo
wait_window "$MEMO" >/dev/null
kill -TERM "$PROGRAM_PID"
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM: status $EXIT_STATUS"
expect_placement "$placed"

# SIGTERM while the launcher stands idle, the web engine warmed, a page process kept ready
# (a child of the engine's zygote) and no browser window open.
start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
placed=$(frame_geometry "$launcher")
page_process_ready() {
  local zygotes
  zygotes=$(pgrep -d, -P "$PROGRAM_PID" -f -- --type=zygote) && pgrep -P "$zygotes" >/dev/null
}
wait_until 30 page_process_ready || fail "no page process was made ready at idle"
kill -TERM "$PROGRAM_PID"
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM while idle and warm: status $EXIT_STATUS"
expect_placement "$placed"

# SIGINT while the viewer's open dialog waits for a file.
start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
xdotool windowmove --sync "$launcher" 300 200
wait_moved "$launcher" "300 200"
placed=$(frame_geometry "$launcher")
press_launcher picture
viewer=$(wait_window "$VIEWER")
focus "$viewer"
xdotool key alt Right Right Return  # the rightmost entry, open
wait_window "$(printf '\u30d5\u30a1\u30a4\u30eb\u3092\u958b\u304f')" >/dev/null
kill -INT "$PROGRAM_PID"
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "SIGINT: status $EXIT_STATUS"
expect_placement "$placed"
echo "signals: passed"
