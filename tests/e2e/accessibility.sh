#!/usr/bin/env bash
# A screen reader's view: over AT-SPI, every window reads as a frame, or as a modal dialog
# while it is shown modally, by its caption; every control by its caption (without the spaces
# that pad a button's), the image-only toolbar buttons by their tool-tips, fields by their
# labels, the picture box as a picture, the web page by its title, and the launcher's status
# bar as one. No control reads as a frame.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
names() { /usr/bin/python3 "$(dirname "$0")/lib/atspi_names.py" brenlowtool "$@" || fail "$window: screen reader misses names"; }
roles() { names --roles "$@"; }

start_program
window=sign-in
login=$(wait_window "$LOGIN_TITLE")
names "$(printf '\uff8a\uff9f\uff7d\uff9c\uff70\uff84\uff9e(P):')" "$(printf '\uff95\uff70\uff7b\uff9e\uff70\u540d(U):')" OK \
  "$(printf '\uff77\uff6c\uff9d\uff7e\uff99')"
roles "dialog:$LOGIN_TITLE:modal" '!frame'
focus "$login"
xdotool type --delay 5 opensesame
xdotool key Return
launcher=$(wait_window brenlowtool)
window=launcher
names "$(printf '\u7d42\u4e86')" "$(printf '\u30d6\u30e9\u30a6\u30b6')" "$(printf '\u60c5\u5831')" \
  "$(printf '\uff7d\uff83\uff70\uff80\uff7d')"
roles frame:brenlowtool '!frame' "status bar:$(printf '\u30b9\u30c6\u30fc\u30bf\u30b9 \u30d0\u30fc')"

window=browser
press_launcher browser
wait_window "$BROWSER_HOME" 60 >/dev/null
roles "frame:$BROWSER_HOME" "document web:$BROWSER_HOME" '!frame'
names "$(printf '\u623b\u308b')" "$(printf '\u9032\u3080')" "$(printf '\u4e2d\u6b62')" "$(printf '\u518d\u8868\u793a')" \
  "$(printf '\uff8e\uff70\uff91')" "$(printf '\u691c\u7d22')" "$(printf '\uff71\uff84\uff9e\uff9a\uff7d(A):')" \
  "$(printf 'Web \u30da\u30fc\u30b8')"

window=viewer
press_launcher picture
viewer=$(wait_window "$VIEWER")
roles "dialog:$VIEWER:modal" "image:$(printf '\u753b\u50cf')" '!frame'
names "$(printf '\u7d42\u4e86')" "$(printf '\u540d\u524d\u3092\u4ed8\u3051\u3066\u4fdd\u5b58')" "$(printf '\u958b\u304f')" \
  "$(printf '\u753b\u50cf')"
focus "$viewer"
xdotool key alt+F4

window=memo
press_launcher memo
memo=$(wait_window "$MEMO")
roles "dialog:$MEMO:modal" '!frame'
names "$(printf '\u30e1\u30e2')" "$(printf '\u7d42\u4e86')"
focus "$memo"
xdotool key alt+F4

window=about
press_launcher about
about=$(wait_window "$ABOUT")
roles "dialog:$ABOUT:modal" '!frame'
names "$(printf '\u9589\u3058\u308b')" "$(printf 'Brenlow \u306e\u30a8\u30f3\u30d6\u30ec\u30e0')"
focus "$about"
xdotool key space

focus "$launcher"
xdotool key alt+F4
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "accessibility: passed"
