#!/usr/bin/env bash
# Without a mouse, through the window manager as a person's keyboard goes: F10 reaches the
# picture viewer's menu bar, Shift+F10 opens the memo's editing menu, Tab and Shift+Tab reach
# every button of the browser's toolbar in turn, the arrow keys move along it, and Space
# presses a button there. Where the focus stands is read as a screen reader is told of it.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
# Waits until the focus stands on "role:name".
focus_on() { /usr/bin/python3 "$(dirname "$0")/lib/atspi_focus.py" brenlowtool "$1" || fail "after $2"; }
printf '<html><head><title>Page A</title></head><body>A</body></html>\n' >"$WORK/a.html"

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
xdotool key alt+a
focus_on text: alt+a
buttons=("$(printf '\u623b\u308b')" "$(printf '\u9032\u3080')" "$(printf '\u4e2d\u6b62')" \
  "$(printf '\u518d\u8868\u793a')" "$(printf '\uff8e\uff70\uff91')" "$(printf '\u691c\u7d22')")
for name in "${buttons[@]}"; do
  xdotool key Tab
  focus_on "push button:$name" "Tab to $name"
done
# Past the toolbar, round to the page (first in tab order), and back.
xdotool key Tab
focus_on "document web:Page A" "Tab past the toolbar"
for ((i = ${#buttons[@]} - 1; i >= 0; i--)); do
  xdotool key shift+Tab
  focus_on "push button:${buttons[i]}" "Shift+Tab to ${buttons[i]}"
done
xdotool key shift+Tab
focus_on text: "Shift+Tab past the toolbar"
# The arrows stay on the toolbar, round from one end to the other.
xdotool key Tab Right
focus_on "push button:${buttons[1]}" "Right"
xdotool key Left Left
focus_on "push button:${buttons[5]}" "Left from the first button"
xdotool key Right
focus_on "push button:${buttons[0]}" "Right from the last button"
xdotool key space
wait_window "$BROWSER_HOME" 30 >/dev/null

focus "$launcher"
xdotool key alt+F4
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "keyboard ($(wm_name)): passed"
