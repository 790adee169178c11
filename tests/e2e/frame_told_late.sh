#!/usr/bin/env bash
# A window manager may tell a window its frame (_NET_FRAME_EXTENTS) only after it has put the
# window where it stays, with no move or resize after it (mutter 48 does at times): the
# launcher's outer frame still comes to stand where its placement was stored, at its size.
# On an X server of its own with no window manager, where this script tells the frame as one
# would, whenever it likes.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
unset E2E_WM  # the X server is this script's own
start_private_x none || exit 1
e2e_setup "$1"
trap 'e2e_cleanup; stop_private_x' EXIT
# Whether the inside of window $1 stands at "X Y W H" ($2); sets FRAME to where it stands.
inside_at() {
  FRAME=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print x, y, w, h}')
  [ "$FRAME" = "$2" ]
}

xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_FRAME_EXTENTS
mkdir -p "$(dirname "$STORE")"
# 100, 100, 400 x 300 pixels.
printf '[Settings]\nMainLeft=1500\nMainTop=1500\nMainWidth=6000\nMainHeight=4500\n' >"$STORE"
start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
# No frame told yet: the inside stands where the outer frame is to.
wait_until 5 inside_at "$launcher" "100 100 400 300" || fail "inside at '$FRAME' before the frame"
# Left, right, top, bottom: the inside moves in by the frame and gives it room.
xprop -id "$launcher" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS 4,6,30,8
wait_until 5 inside_at "$launcher" "104 130 390 262" || fail "inside at '$FRAME' after the frame 4,6,30,8"
echo "frame_told_late: passed"
