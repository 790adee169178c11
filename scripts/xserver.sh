# Starts a private X server with a small window manager and exports DISPLAY and
# XDG_RUNTIME_DIR. start_private_x sets an EXIT trap that calls stop_private_x; a script with
# its own trap calls stop_private_x from it. Sourced by test.sh and others.

stop_private_x() {
  kill $JWM_PID $XVFB_PID 2>/dev/null || true
  rm -rf "$XLOG" "$XLOG.fd" "$XDG_RUNTIME_DIR"
}

start_private_x() {
  XLOG=$(mktemp)
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$XLOG.fd" >"$XLOG" 2>&1 &
  XVFB_PID=$!
  JWM_PID=
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  trap stop_private_x EXIT
  for _ in $(seq 100); do [ -s "$XLOG.fd" ] && break; sleep 0.05; done
  [ -s "$XLOG.fd" ] || { echo "Xvfb did not start: $(cat "$XLOG")" >&2; return 1; }
  DISPLAY=":$(head -n1 "$XLOG.fd")"
  export DISPLAY
  jwm >/dev/null 2>&1 &
  JWM_PID=$!
  # Windows opened before the window manager runs would never get the focus.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "the window manager did not start" >&2
  return 1
}
