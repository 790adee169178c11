# shellcheck shell=bash
# Installs the Debian packages a task needs, only those missing. Sourced by run.sh and test.sh.
# shellcheck disable=SC2034 # the lists are for the scripts that source this

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-webengine-dev libsodium-dev libxcb1-dev)
# fonts-dejavu-extra: the condensed face the About window asks for.
RUN_PACKAGES=(qt6-translations-l10n qt6-image-formats-plugins fonts-ipafont-gothic fonts-dejavu-extra)
# libclang-rt-dev: the sanitizer run-time of the release's own clang (14 on Debian 12, 19 on 13).
SANITIZE_PACKAGES=(clang libclang-rt-dev)
TEST_PACKAGES=(xvfb xauth x11-utils x11-apps xdotool jwm python3 dbus at-spi2-core python3-pyatspi appstream desktop-file-utils dpkg-dev libgl1-mesa-dri libglx-mesa0 imagemagick)
# clang-query, for the check that every connection names its receiver.
TEST_PACKAGES+=(clang-tools)
# The check of the shell scripts.
TEST_PACKAGES+=(shellcheck)
# GNOME's window manager for the end-to-end runs on X11, and as a Wayland compositor with Xwayland.
TEST_PACKAGES+=(mutter xwayland qt6-wayland)
# Real monitors, two of them or a small one, for the end-to-end runs on other screens.
TEST_PACKAGES+=(xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils)
# Qt's GTK theme, for the runs under a dark desktop theme.
TEST_PACKAGES+=(qt6-gtk-platformtheme)
# A Japanese input method, for the memo's end-to-end run.
TEST_PACKAGES+=(fcitx5 fcitx5-mozc fcitx5-frontend-qt6 libglib2.0-bin)

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing Debian packages: ${missing[*]}" >&2
      echo "This script installs them with sudo, but there is no sudo here. Run this line as root, then start the script again:" >&2
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  # Through env: sudo drops the caller's variables, and a debconf question behind >/dev/null would hang.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
