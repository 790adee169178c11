#!/usr/bin/env bash
# The built program as a person uses it: a wrong password, then the right one typed; the
# launcher moved and resized, closed by its close box, started again: it opens where it
# was. Then the exit button: nothing written.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"

start_program
login=$(wait_window "$LOGIN_TITLE")
shot "$login" signin
focus "$login"
xdotool type --delay 5 'OpenSesame'
xdotool key Return
box=$(wait_window "$REFUSAL_TITLE")
shot "$box" signin-refused
xdotool key Return
wait_gone "$REFUSAL_TITLE"
focus "$login"
# The refused text is selected: typing replaces it.
xdotool type --delay 5 'opensesame'
xdotool key Return
launcher=$(wait_window brenlowtool)
wait_gone "$LOGIN_TITLE"
shot "$launcher" launcher

xdotool windowmove --sync "$launcher" 210 140
xdotool windowsize --sync "$launcher" 420 300
wait_frame "$launcher" "210 140 $(frame_geometry "$launcher" | cut -d' ' -f3-4)"
placed=$(frame_geometry "$launcher")
focus "$launcher"
xdotool key alt+F4
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS after the close box"
grep -q '^MainLeft=3150$' "$STORE" || fail "left not stored: $(cat "$STORE")"
grep -q '^MainTop=2100$' "$STORE" || fail "top not stored: $(cat "$STORE")"
before=$(cat "$STORE")

start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
# The outer frame stands where it stood, at the same size.
wait_frame "$launcher" "$placed"

# The exit button (the first one, top left of the client area) ends at once, writing nothing.
xdotool windowmove --sync "$launcher" 500 500
press_launcher exit
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS after the exit button"
[ "$(cat "$STORE")" = "$before" ] || fail "exit button changed the store"
echo "signin_placement: passed (frame $placed)"
