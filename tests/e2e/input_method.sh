#!/usr/bin/env bash
# Japanese in the memo with a real input method (fcitx5 with mozc): as the memo's box takes
# the focus, the input method is on, so "nihonn" typed and Return come out as にほん. Run as an
# ordinary user (mozc's server refuses root), on a session bus of its own.
set -euo pipefail
if [ "$(id -u)" = 0 ]; then
  # nobody, with a home and a runtime folder of its own. It may not read the caller's tree (a
  # clone in /root, as CI has it): the scripts and the built program are copied into that home.
  home=$(mktemp -d)
  mkdir -m 700 "$home/run"
  here=$(cd "$(dirname "$0")" && pwd)
  mkdir -p "$home/src/tests" "$home/src/scripts" "$home/build"
  cp -r "$here" "$home/src/tests/e2e"
  cp "$here/../../scripts/xserver.sh" "$here/../../scripts/wait.sh" "$home/src/scripts/"
  for file in brenlowtool brenlowtool-webengine.so config.ini home; do
    [ ! -e "$1/$file" ] || cp -r "$1/$file" "$home/build/"
  done
  # The screenshots folder as every script has it, made here where it may be.
  mkdir -p "${E2E_SCREENSHOTS:-$1/screenshots}"
  chown -R 65534:65534 "$home"
  trap 'rm -rf "$home"' EXIT
  status=0
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$home" XDG_RUNTIME_DIR="$home/run" BRENLOW_IM_HOME="$home" bash "$home/src/tests/e2e/input_method.sh" "$home/build" ||
    status=$?
  exit "$status"
fi
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"
export HOME=${BRENLOW_IM_HOME:-$WORK} QT_IM_MODULE=fcitx
# A profile with the keyboard first: a box starts with the input method off.
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=mozc' \
  '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '[Groups/0/Items/1]' 'Name=mozc' 'Layout=' \
  '[GroupOrder]' '0=Default' >"$XDG_CONFIG_HOME/fcitx5/profile"
# mozc's server started here, so that it ends with the script (started by fcitx5, it would
# outlive it).
/usr/lib/mozc/mozc_server >"$WORK/mozc.log" 2>&1 &
PIDS+=($!)
fcitx5 --disable=wayland,kimpanel,notificationitem >"$WORK/fcitx5.log" 2>&1 &
PIDS+=($!)
fcitx_running() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner \
    org.fcitx.Fcitx5 2>/dev/null | grep -q true
}
wait_until 10 fcitx_running || true
fcitx_state() { gdbus call --session -d org.fcitx.Fcitx5 -o /controller -m org.fcitx.Fcitx.Controller1.State; }
memo_text() {
  /usr/bin/python3 - <<'PY'
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "brenlowtool":
        stack = [app]
        while stack:
            node = stack.pop()
            if node.name == "\u30e1\u30e2" and node.getRoleName() != "label":
                text = node.queryText()
                print(text.getText(0, text.characterCount))
            stack.extend(child for child in node if child is not None)
PY
}

start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
press_launcher memo
memo=$(wait_window "$MEMO")
focus "$memo"
# The box has the focus: the input method comes on by itself (fcitx5's own word for it).
fcitx_on() { [ "$(fcitx_state)" = "(2,)" ]; }
wait_until 5 fcitx_on || fail "the input method stayed off: $(fcitx_state) $(gdbus call --session -d org.fcitx.Fcitx5 -o /controller -m org.fcitx.Fcitx.Controller1.DebugInfo)"
xdotool type --delay 40 nihonn
xdotool key Return
memo_holds() { TEXT=$(memo_text); [ "$TEXT" = "$1" ]; }
wait_until 10 memo_holds "$(printf '\u306b\u307b\u3093')" || { sed 's/^/fcitx5: /' "$WORK/fcitx5.log" >&2; fail "the memo holds '$TEXT'"; }
xdotool key alt+F4
wait_gone "$MEMO"
focus "$launcher"
xdotool key alt+F4
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "input_method: passed"
