# Starts a private X server with a window manager and exports DISPLAY and XDG_RUNTIME_DIR.
# start_private_x [WM] takes jwm (the default: small and quick), mutter (GNOME's, on X11)
# or openbox, and sets an EXIT trap that calls stop_private_x; a script with its own
# trap calls stop_private_x from it. Sourced by test.sh and the end-to-end scripts.

stop_private_x() {
  kill $WM_PID $XVFB_PID 2>/dev/null || true
  rm -rf "$XLOG" "$XLOG.fd" "$XLOG.wm" "$XDG_RUNTIME_DIR" || true
}

start_private_x() {
  local wm=${1:-jwm}
  XLOG=$(mktemp)
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$XLOG.fd" >"$XLOG" 2>&1 &
  XVFB_PID=$!
  WM_PID=
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  trap stop_private_x EXIT
  for _ in $(seq 100); do [ -s "$XLOG.fd" ] && break; sleep 0.05; done
  [ -s "$XLOG.fd" ] || { echo "Xvfb did not start: $(cat "$XLOG")" >&2; return 1; }
  DISPLAY=":$(head -n1 "$XLOG.fd")"
  export DISPLAY
  case $wm in
    jwm) jwm >"$XLOG.wm" 2>&1 & ;;
    # Its settings from the schemas' defaults, not from a desktop's store.
    mutter) GSETTINGS_BACKEND=memory mutter --x11 --sm-disable >"$XLOG.wm" 2>&1 & ;;
    openbox) openbox >"$XLOG.wm" 2>&1 & ;;
    *) echo "unknown window manager: $wm" >&2; return 1 ;;
  esac
  WM_PID=$!
  # Windows opened before the window manager runs would never get the focus.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "the window manager $wm did not start: $(cat "$XLOG.wm")" >&2
  return 1
}
