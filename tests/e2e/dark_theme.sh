#!/usr/bin/env bash
# The program under a dark desktop theme (GTK's Adwaita dark, through Qt's GTK theme), as
# drawn on the screen: the texts on the backgrounds the layouts fix (About's three lines and
# its close button, the memo's hint) read on them, and so does the launcher's focus ring.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ] ||
  ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1 || fail "no Qt GTK theme (qt6-gtk-platformtheme)"
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
# Waits until the part X Y W H ($3..$6) of window $1 reads at 4.5 to 1, taking its picture
# anew each time (a window paints a while after it shows, a focus mark after the key), and
# keeps the last as $2 (a name among the screenshots, else a file).
readable() {
  local file=$2
  [[ $file == */* ]] || file=$SHOTS/$2.png
  wait_until 5 reads "$1" "$file" "$3" "$4" "$5" "$6" || fail "$2 at $3,$4 ${5}x$6: contrast $CONTRAST to 1"
  CONTRASTS+=("$CONTRAST")
}
reads() {
  save_picture "$1" "$2"
  CONTRAST=$(/usr/bin/python3 "$E2E_LIB/contrast.py" "$2" "$3" "$4" "$5" "$6") || CONTRAST=none
  awk -v c="$CONTRAST" 'BEGIN { exit !(c >= 4.5) }'
}
CONTRASTS=()

start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
press_launcher about
about=$(wait_window "$ABOUT")
# The layout's rectangles in pixels (15 twips to a pixel): three lines and the close button.
readable "$about" about-dark 88 8 193 17
readable "$about" about-dark 72 32 241 17
readable "$about" about-dark 88 56 201 25
readable "$about" about-dark 320 48 57 25
focus "$about"
xdotool key space
wait_gone "$ABOUT"

press_launcher memo
memo=$(wait_window "$MEMO")
# Not one of the README's pictures.
readable "$memo" "$WORK/memo-dark.png" 8 8 201 17
readable "$memo" "$WORK/memo-dark.png" 8 24 129 17
focus "$memo"
xdotool key alt+F4
wait_gone "$MEMO"

# Tab from the exit button to the calculator's (88, 8, 65 x 25 pixels): a row of its face just
# inside the edge carries the focus mark.
focus "$launcher"
xdotool key Tab
readable "$launcher" "$WORK/launcher-focus.png" 92 11 56 1
xdotool key alt+F4
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "dark_theme ($(wm_name)): passed (contrasts ${CONTRASTS[*]})"
