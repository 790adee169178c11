#!/usr/bin/env bash
# The task bar's view, read from the window manager's own record of each mapped window
# (_NET_WM_STATE, which it rewrites as it decides): the sign-in and browser windows keep out
# of the task bar, the launcher stands in it.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
skips() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }

start_program
login=$(wait_window "$LOGIN_TITLE")
wait_state "$login" _NET_WM_STATE_SKIP_TASKBAR
focus "$login"
xdotool type --delay 5 opensesame
xdotool key Return
launcher=$(wait_window brenlowtool)
press_launcher browser
browser=$(wait_window "$BROWSER_HOME" 60)
wait_state "$browser" _NET_WM_STATE_SKIP_TASKBAR
# The launcher was framed and settled before the browser window opened.
! skips "$launcher" || fail "the launcher keeps out of the task bar: $(xprop -id "$launcher" _NET_WM_STATE)"
focus "$launcher"
xdotool key alt+F4
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "taskbar ($(wm_name)): passed"
