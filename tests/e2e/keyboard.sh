#!/usr/bin/env bash
# Without a mouse, through the window manager as a person's keyboard goes: F10 reaches the
# picture viewer's menu bar, Shift+F10 opens the memo's editing menu, Tab reaches the
# browser's toolbar and Space presses a button there.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
printf '<html><head><title>Page A</title></head><body>A</body></html>\n' >"$WORK/a.html"
popup_gone() {
  local end=$((SECONDS + 5)) id open
  while [ $SECONDS -le $end ]; do
    open=
    for id in $(xdotool search --onlyvisible --classname brenlowtool 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && open=1
    done
    [ -z "$open" ] && return 0
    sleep 0.05
  done
  fail "the pop-up stayed open"
}

start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)

# The viewer: F10, then Return on the first entry, 終了.
press_launcher picture
viewer=$(wait_window "$VIEWER")
focus "$viewer"
xdotool key F10
xdotool key Return
wait_gone "$VIEWER"

# The memo: Shift+F10 opens the text box's menu, Escape shuts it.
press_launcher memo
memo=$(wait_window "$MEMO")
focus "$memo"
xdotool key shift+F10
wait_popup
xdotool key Escape
popup_gone
xdotool key alt+F4
wait_gone "$MEMO"

# The browser: on to a page, then Tab from the address box to 戻る, and Space.
press_launcher browser
browser=$(wait_window "$BROWSER_HOME" 60)
focus "$browser"
xdotool key alt+a ctrl+a
xdotool type --delay 2 "file://$WORK/a.html"
xdotool key Return
wait_window "Page A" 30 >/dev/null
xdotool key alt+a Tab space
wait_window "$BROWSER_HOME" 30 >/dev/null

focus "$launcher"
xdotool key alt+F4
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "keyboard ($(wm_name)): passed"
