#!/usr/bin/env bash
# Nothing of the password reaches a screen reader: over AT-SPI, every text event of the
# password box (typing, Backspace, a deletion of the selection, the replacement after a
# refusal, a text set by assistive software) carries masks only, and the box
# reads as masks or nothing.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
LIB=$(dirname "$0")/lib
EVENTS=$WORK/events.txt
PASSWORD_BOX=$(printf '\uff8a\uff9f\uff7d\uff9c\uff70\uff84\uff9e(P):')
/usr/bin/python3 "$LIB/atspi_events.py" brenlowtool "$EVENTS" 2>"$WORK/listener.log" &
PIDS+=($!)
wait_until 15 grep -q '^listening' "$EVENTS" 2>/dev/null || fail "no AT-SPI listener: $(cat "$WORK/listener.log")"

# Waits until the listener has heard $1 text-changed events of kind $2 (insert, delete) in all.
wait_events() { wait_until 10 heard "$1" "$2" || fail "heard $SEEN text-changed:$2 events, waited for $1: $(cat "$EVENTS")"; }
heard() {
  SEEN=$(grep -c "^object:text-changed:$2 " "$EVENTS" || true)
  [ "$SEEN" -ge "$1" ]
}

start_program
login=$(wait_window "$LOGIN_TITLE")
focus "$login"
xdotool type --delay 20 'opensesam'
wait_events 9 insert
xdotool key BackSpace
wait_events 1 delete
xdotool key ctrl+a Delete
wait_events 2 delete
# As assistive software would fill it in.
/usr/bin/python3 "$LIB/atspi_act.py" brenlowtool set-text "$PASSWORD_BOX" 'hunter' || fail "could not set the text"
wait_events 10 insert
read=$(/usr/bin/python3 "$LIB/atspi_act.py" brenlowtool text "$PASSWORD_BOX")
# Qt reads a password box's text as nothing; masks would do as well.
[[ "$read" =~ ^\**$ ]] || fail "the password box reads '$read'"
xdotool key Return
box=$(wait_window "$REFUSAL_TITLE")
xdotool key Return
wait_gone "$REFUSAL_TITLE"
focus "$login"
# The refused text is selected: the next key replaces it.
xdotool type --delay 20 'x'
wait_events 11 insert
wait_events 3 delete

leaks=$(grep '^object:text-changed' "$EVENTS" | awk '{ $1 = $2 = $3 = ""; print }' | tr -d ' *' | grep . || true)
[ -z "$leaks" ] || fail "text events carried the password: $(grep '^object:text-changed' "$EVENTS" | tr '\n' '|')"
focus "$login"
xdotool key Escape
wait_exit
echo "password_masks ($(wm_name)): passed ($(grep -c '^object:text-changed' "$EVENTS") text events, masks only)"
