# shellcheck shell=bash
# Waiting on a condition, never for a fixed time. Sourced by scripts/xserver.sh and the
# end-to-end scripts.

# wait_until SECONDS COMMAND [ARGS...]: runs the command every 50 ms until it succeeds;
# status 1 once SECONDS have passed without. The command runs in this shell, so that what it
# sets (the last value it saw, for a message) stays set.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -le $end ] || return 1
    sleep 0.05
  done
}
