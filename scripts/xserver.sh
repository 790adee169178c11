# shellcheck shell=bash
# Starts a private X server with a window manager and exports DISPLAY and XDG_RUNTIME_DIR.
# start_private_x [WM] takes jwm (the default: small and quick), mutter (GNOME's, on X11),
# openbox, or none (windows map at once, as the benchmarks want them), and sets an EXIT trap
# that calls stop_private_x; a script with its own trap calls stop_private_x from it.
# start_wm WM LOG starts a window manager alone, on the X server in DISPLAY. Sourced by
# test.sh, bench/run.sh and the end-to-end scripts.
# shellcheck source=wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

stop_private_x() {
  kill ${WM_PID:+"$WM_PID"} ${XVFB_PID:+"$XVFB_PID"} 2>/dev/null || true
  rm -rf "$XLOG" "$XLOG.fd" "$XLOG.wm" "$XDG_RUNTIME_DIR" || true
}

start_private_x() {
  local wm=${1:-jwm}
  XLOG=$(mktemp)
  # -noreset: without it the server starts afresh each time its last client leaves, and the
  # window manager, connecting right as the check for it (xprop) leaves, finds no display.
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -noreset 4>"$XLOG.fd" >"$XLOG" 2>&1 &
  XVFB_PID=$!
  WM_PID=
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  trap stop_private_x EXIT
  wait_until 5 test -s "$XLOG.fd" || { echo "Xvfb did not start: $(cat "$XLOG")" >&2; return 1; }
  DISPLAY=":$(head -n1 "$XLOG.fd")"
  export DISPLAY
  [ "$wm" = none ] || start_wm "$wm" "$XLOG.wm"
}

# Sets WM_PID. Windows opened before the window manager runs would never get the focus: this
# returns once it has taken the screen.
start_wm() {
  case $1 in
    jwm) jwm >"$2" 2>&1 & ;;
    # Its settings from the schemas' defaults, not from a desktop's store.
    mutter) GSETTINGS_BACKEND=memory mutter --x11 --sm-disable >"$2" 2>&1 & ;;
    openbox) openbox >"$2" 2>&1 & ;;
    *) echo "unknown window manager: $1" >&2; return 1 ;;
  esac
  WM_PID=$!
  if ! wait_until 10 wm_answers_or_ended || ! wm_answers; then
    echo "the window manager $1 did not start: $(cat "$2")" >&2
    return 1
  fi
}
wm_answers() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_answers_or_ended() { wm_answers || ! kill -0 "$WM_PID" 2>/dev/null; }
