#!/usr/bin/env bash
# The task bar's view, read from the window manager's own record of each mapped window
# (_NET_WM_STATE, which it rewrites as it decides): the sign-in and browser windows keep out
# of the task bar, the launcher stands in it. GNOME's window manager has no task bar and would
# take a window kept out of one out of Alt+Tab too: there they stay in Alt+Tab, and Alt+Tab
# from another program brings each back.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
skips() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
active() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
# Whether window $1 becomes the active one within $2 seconds.
becomes_active() { wait_until "$2" is_active "$1"; }
is_active() { [ $(($(active))) = "$1" ]; }
# Waits until window $1 is the active one; fails after a few seconds.
wait_active() { becomes_active "$1" 5 || fail "$2: window $1 not active, $(active) is"; }
# Leaves window $1 for another program, then comes back to it with Alt+Tab (under mutter;
# jwm's Alt+Tab passes over windows out of its task bar).
back_by_keyboard() {
  [ "$(wm_name)" = Mutter ] || return 0
  focus "$other"
  wait_active "$other" "the other program"
  # mutter 48 can drop a key pressed just after a window was activated: Alt+Tab is pressed
  # again while nothing has switched (a switch that came would have shown within seconds).
  local _
  for _ in 1 2 3; do
    xdotool key alt+Tab
    becomes_active "$1" 3 && return 0
  done
  fail "$2 after Alt+Tab: window $1 not active, $(active) is"
}
out_of_taskbar() {
  if [ "$(wm_name)" = Mutter ]; then
    ! skips "$1" || fail "$2 keeps out of Alt+Tab: $(xprop -id "$1" _NET_WM_STATE)"
  else
    wait_state "$1" _NET_WM_STATE_SKIP_TASKBAR
  fi
}

xedit -title other >/dev/null 2>&1 &
PIDS+=($!)
other=$(wait_other_window other)
start_program
login=$(wait_window "$LOGIN_TITLE")
out_of_taskbar "$login" "the sign-in window"
back_by_keyboard "$login" "the sign-in window"
focus "$login"
xdotool type --delay 5 opensesame
xdotool key Return
launcher=$(wait_window brenlowtool)
press_launcher browser
browser=$(wait_window "$BROWSER_HOME" 60)
out_of_taskbar "$browser" "the browser window"
back_by_keyboard "$browser" "the browser window"
# The launcher was framed and settled before the browser window opened.
! skips "$launcher" || fail "the launcher keeps out of the task bar: $(xprop -id "$launcher" _NET_WM_STATE)"
focus "$launcher"
xdotool key alt+F4
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "taskbar ($(wm_name)): passed"
