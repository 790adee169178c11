#!/usr/bin/env bash
# The built program as a person uses it: the sign-in window centred with its real frame; a
# wrong password, then the right one typed; the launcher moved and resized, closed by its
# close box, started again: it opens where it was. Then the exit button: nothing written.
# Last, a placement stored partly off the screen is applied unchanged, and what is written
# back is where the window stands.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
# The numbers in $1, in twips.
twips() { local v; for v in $1; do printf '%s ' $((v * 15)); done | sed 's/ $//'; }

start_program
login=$(wait_window "$LOGIN_TITLE")
wait_centred "$login"
shot "$login" signin
refused_sign_in OpenSesame signin-refused
# The refused text is selected: typing replaces it.
sign_in opensesame
launcher=$(wait_window brenlowtool)
wait_gone "$LOGIN_TITLE"
shot "$launcher" launcher

xdotool windowmove --sync "$launcher" 210 140
xdotool windowsize --sync "$launcher" 420 300
placed=$(frame_geometry "$launcher")
wait_frame "$launcher" "$placed"
focus "$launcher"
xdotool key alt+F4
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS after the close box"
# The outer frame, in twips.
[ "$(stored_placement)" = "$(twips "$placed")" ] || fail "stored $(stored_placement), frame was $placed"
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

# Partly off a 1280 x 1024 screen: -100, 800 pixels. Window managers pull a new window onto
# the screen as they map it; the program asks again, and all but mutter (which keeps every
# window on the screen) let it stand there.
printf '[Settings]\nMainLeft=-1500\nMainTop=12000\nMainWidth=6000\nMainHeight=5000\n' >"$STORE"
start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
if [ "$(wm_name)" = Mutter ]; then
  wait_frame "$launcher" "0 $(frame_geometry "$launcher" | cut -d' ' -f2-)"
else
  wait_frame "$launcher" "-100 800 400 333"
fi
offscreen=$(frame_geometry "$launcher")
focus "$launcher"
xdotool key alt+F4
wait_exit
read -r x y _ < <(echo "$offscreen")
[ "$(stored_placement)" = "$(twips "$x $y") 6000 5000" ] || fail "stored $(stored_placement), frame was $offscreen"
echo "signin_placement ($(wm_name)): passed (frame $placed; off the screen $offscreen)"
