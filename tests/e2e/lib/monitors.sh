# shellcheck shell=bash
# Real monitors for the end-to-end scripts: an X server with the dummy video driver, whose
# outputs are monitors as RandR reports them (Xvfb has one output only). Sourced after
# common.sh. start_monitors [WM] "NAME WxH+X+Y" ... starts it with those monitors and the
# window manager (jwm by default), exports DISPLAY; set_monitors changes the monitors while it
# runs; monitors_cleanup stops both. Xorg needs root here; elsewhere the script is skipped.
# shellcheck source=../../../scripts/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xserver.sh"

monitors_cleanup() {
  kill ${MON_WM_PID:+"$MON_WM_PID"} ${MON_X_PID:+"$MON_X_PID"} 2>/dev/null || true
  rm -rf "$MON_DIR"
}

# Every monitor given, each on an output of its own, the rest switched off.
set_monitors() {
  local i=0 monitor name size pos width=0 height=0 w h x y args=()
  for monitor in "$@"; do
    size=${monitor#* }
    pos=${size#*+}
    size=${size%%+*}
    IFS=x read -r w h <<<"$size"
    IFS=+ read -r x y <<<"$pos"
    ((x + w > width)) && width=$((x + w))
    ((y + h > height)) && height=$((y + h))
    eval "xrandr --newmode $(modeline "$w" "$h")" 2>/dev/null || true
    xrandr --addmode "DUMMY$i" "$size" 2>/dev/null || true
    args+=(--output "DUMMY$i" --mode "$size" --pos "${x}x$y")
    i=$((i + 1))
  done
  for ((; i < 4; i++)); do args+=(--output "DUMMY$i" --off); done
  xrandr --fb "${width}x$height" "${args[@]}" || return 1
  for name in "${MON_NAMES[@]}"; do xrandr --delmonitor "$name" >/dev/null 2>&1 || true; done
  MON_NAMES=()
  i=0
  for monitor in "$@"; do
    xrandr --setmonitor "${monitor%% *}" auto "DUMMY$i" >/dev/null || return 1
    MON_NAMES+=("${monitor%% *}")
    i=$((i + 1))
  done
}

# The modeline of a mode of W x H pixels that the dummy outputs take.
modeline() { echo "\"$1x$2\" 60 $1 $(($1 + 8)) $(($1 + 16)) $(($1 + 24)) $2 $(($2 + 1)) $(($2 + 2)) $(($2 + 3))"; }

start_monitors() {
  local wm=$1 monitor size w h i=0
  shift
  if ! command -v Xorg >/dev/null || [ ! -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
    echo "SKIP: no Xorg with the dummy driver"
    exit 77
  fi
  [ "$(id -u)" = 0 ] || { echo "SKIP: Xorg with the dummy driver needs root here"; exit 77; }
  MON_DIR=$(mktemp -d)
  MON_NAMES=()
  # Each output prefers its monitor's mode, so that a window manager that lays out the monitors
  # itself (mutter) keeps their sizes.
  {
    echo 'Section "Device"'
    echo '  Identifier "dummy"'
    echo '  Driver "dummy"'
    echo '  VideoRam 256000'
    for monitor in "$@"; do echo "  Option \"Monitor-DUMMY$i\" \"monitor$i\""; i=$((i + 1)); done
    echo 'EndSection'
    i=0
    for monitor in "$@"; do
      size=$(echo "$monitor" | cut -d' ' -f2 | cut -d+ -f1)
      IFS=x read -r w h <<<"$size"
      echo "Section \"Monitor\""
      echo "  Identifier \"monitor$i\""
      echo '  HorizSync 5.0-1000.0'
      echo '  VertRefresh 5.0-200.0'
      echo "  Modeline $(modeline "$w" "$h")"
      echo "  Option \"PreferredMode\" \"$size\""
      echo 'EndSection'
      i=$((i + 1))
    done
    echo 'Section "Screen"'
    echo '  Identifier "screen"'
    echo '  Device "dummy"'
    echo '  Monitor "monitor0"'
    echo '  DefaultDepth 24'
    echo '  SubSection "Display"'
    echo '    Depth 24'
    echo '    Virtual 4096 2304'
    echo '  EndSubSection'
    echo 'EndSection'
  } >"$MON_DIR/xorg.conf"
  Xorg -displayfd 5 -noreset -nolisten tcp -config "$MON_DIR/xorg.conf" -configdir "$MON_DIR" \
    -logfile "$MON_DIR/xorg.log" 5>"$MON_DIR/fd" >/dev/null 2>&1 &
  MON_X_PID=$!
  MON_WM_PID=
  # A system that runs no Xorg for this user (no access to a terminal, a container) skips.
  wait_until 10 test -s "$MON_DIR/fd" || { echo "SKIP: Xorg did not start: $(grep -E "\(EE\)" "$MON_DIR/xorg.log" | tail -3)"; exit 77; }
  DISPLAY=":$(head -n1 "$MON_DIR/fd")"
  export DISPLAY
  set_monitors "$@" || return 1
  start_wm "$wm" "$MON_DIR/wm.log" || return 1
  MON_WM_PID=$WM_PID
}
