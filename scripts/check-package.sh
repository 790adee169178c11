#!/usr/bin/env bash
# Checks the Debian package as a user of one Debian release meets it (12 by default, or 13),
# each step in a fresh root file system of that release (scripts/debian-root.sh), so nothing
# this machine has installed can stand in for a missing dependency. A package is built for
# one release: its Depends name that release's libraries.
#   1. builds it from a clean clone of HEAD with dpkg-buildpackage, only the Build-Depends
#      installed, checks its build log with blhc, and runs lintian and hardening-check on it;
#   2. installs it with apt (no recommends) in a second fresh system, runs the end-to-end
#      tests that take pictures as a normal user on a Japanese desktop (ja_JP.UTF-8, the clock
#      starting at 2026-12-18 12:00) against the program its menu entry starts, compares the
#      About and viewer windows with the README's screenshots, and removes the package again.
# The packages, the build log and the tests' screenshots are left in build-deb/RELEASE/
# (scripts/screenshots.sh takes the README's pictures from build-deb/12/).
#
#   scripts/check-package.sh                 # build and check, on Debian 12
#   scripts/check-package.sh 13              # the same on Debian 13
#   scripts/check-package.sh 12 FILE.deb     # check a package built before
#   BRENLOW_COMPARE_SHOTS=0 scripts/...      # take the pictures, compare none
#
# Needs root and the network. Exits non-zero at the first failed step.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-package: needs root (chroot); try: sudo $0 $*" >&2; exit 2; }
release=12
case ${1:-} in 1[0-9]) release=$1; shift ;; esac
export FRESH_DEBIAN_RELEASE=$release
source scripts/debian-root.sh
trap debian_root_remove_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

out=$PWD/build-deb/$release
step() { echo "== $*"; }
git_here() { git -c safe.directory="$PWD" "$@"; }
clone_into() {  # a clean clone of HEAD: what is committed, nothing else
  git_here clone -q --no-hardlinks --no-checkout . "$1"
  git -C "$1" checkout -q --detach "$(git_here rev-parse HEAD)"
}
[ -z "$(git_here status --porcelain --untracked-files=no)" ] ||
  echo "check-package: uncommitted changes are not in the clone; checking $(git_here rev-parse --short HEAD)" >&2

if [ $# -eq 0 ]; then
  step "build: dpkg-buildpackage -us -uc -b in a fresh Debian $release with only the Build-Depends"
  declare build  # set by debian_root_new
  debian_root_new build
  clone_into "$build/root/src/brenlowtool"
  debian_root_run "$build" '
    apt-get update -qq
    cd src/brenlowtool
    apt-get build-dep -y -qq --no-install-recommends ./ >/dev/null
    dpkg-buildpackage -us -uc -b >../build.log 2>&1 || { tail -n 40 ../build.log; exit 1; }'
  rm -rf "$out"
  mkdir -p "$out"
  cp "$build"/root/src/*.deb "$build/root/src/build.log" "$out/"
  # Every compiler and linker line of the build got the hardening flags (PIE is the compiler's default).
  debian_root_run "$build" 'apt-get install -y -qq --no-install-recommends blhc >/dev/null
    blhc --all --debian src/build.log && echo "blhc: every compile and link line hardened"'
  deb=$(echo "$out"/brenlowtool_*.deb)
  echo "built: $(cd "$out" && echo ./*.deb | sed 's|\./||g')"
else
  deb=$(realpath "$1")
  mkdir -p "$out"
  debian_root_new build
  debian_root_run "$build" 'apt-get update -qq'
fi
name=$(basename "$deb")

step "lintian and hardening-check on $name"
cp "$deb" "$build/tmp/$name"
debian_root_run "$build" "
  apt-get install -y -qq --no-install-recommends lintian devscripts file >/dev/null
  mkdir /tmp/unpacked && dpkg-deb -x /tmp/$name /tmp/unpacked"
debian_root_run_as_user "$build" "
  status=0
  lintian --fail-on error --pedantic -I -E --show-overrides /tmp/$name >/tmp/lintian || status=\$?
  cat /tmp/lintian
  [ \$status = 0 ] || { echo \"lintian failed (\$status)\"; exit 1; }
  # Warnings by their tags: lintian 2.116 (Debian 12) fails on overridden ones once it shows them.
  ! grep -q '^W: ' /tmp/lintian || { echo 'lintian: warnings'; exit 1; }
  echo 'lintian: no errors or warnings'
  find /tmp/unpacked -type f -exec sh -c 'file -b \"\$1\" | grep -q ^ELF' _ {} \; -print | sort >/tmp/elf
  [ -s /tmp/elf ] || { echo 'no ELF files in the package'; exit 1; }
  # Only the checks that apply here: Debian's own start files (Scrt1.o, crti.o, crtn.o; 12
  # and 13) carry no control-flow marking, so no program linked with them can have it;
  # branch protection is AArch64's.
  skip=--nocfprotection
  help=\$(hardening-check --help 2>&1 || true)  # it ends its help with status 1
  if [ \"\$(dpkg --print-architecture)\" != arm64 ] && [ -z \"\${help##*--nobranchprotection*}\" ]; then
    skip=\"\$skip --nobranchprotection\"
  fi
  xargs hardening-check \$skip </tmp/elf | sed 's|/tmp/unpacked||'"

step "install $name with apt in a fresh Debian $release"
declare test  # set by debian_root_new
debian_root_new test
cp "$deb" "$test/tmp/$name"
clone_into "$test/home/project"
debian_root_run "$test" "
  apt-get update -qq
  dpkg-query -W -f '\${Package}\n' | sort >/tmp/before
  apt-get install -y -qq --no-install-recommends /tmp/$name >/dev/null
  dpkg-query -W -f '\${Package}\n' | sort >/tmp/after
  echo \"apt installed brenlowtool and \$(comm -13 /tmp/before /tmp/after | grep -cvx brenlowtool) packages it needs\"
  dpkg -L brenlowtool | while read -r f; do if [ ! -d \"\$f\" ]; then echo \"\$f\"; fi; done >/tmp/files
  # What drives the test, installed after the package so it cannot stand in for a dependency.
  apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils x11-apps xdotool jwm python3 \
    dbus at-spi2-core python3-pyatspi imagemagick desktop-file-utils locales faketime qt6-gtk-platformtheme >/dev/null
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  desktop-file-validate /usr/share/applications/brenlowtool.desktop
  useradd --create-home --shell /bin/bash user
  mv /home/project /home/user/project && chown -R user:user /home/user/project"

step "end-to-end tests against the installed menu entry, as a normal user on a Japanese desktop"
# shellcheck disable=SC2016 # expanded in the root
debian_root_run_as_user "$test" "
  compare_shots=${BRENLOW_COMPARE_SHOTS:-1} release=$release"'
  # The command of the menu entry, without the field codes a launcher would fill in.
  exec_line=$(sed -n "s/^Exec=//p" /usr/share/applications/brenlowtool.desktop | sed "s/ %[a-zA-Z]//g")
  echo "menu entry runs: $exec_line ($(command -v "${exec_line%% *}"))"
  # The program alone sees the clock start at noon, so the status bar reads the same on every
  # run; the tests themselves keep the real time for their waits.
  cat >"$HOME/at-noon" <<"NOON"
#!/bin/sh
export LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME="@2026-12-18 12:00:00"
export FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_SKIP_CMDS=QtWebEngineProcess
exec "$@"
NOON
  chmod +x "$HOME/at-noon"
  cd project
  source scripts/xserver.sh
  start_private_x
  status=0
  for script in signin_placement whole_program dark_theme; do
    LANG=ja_JP.UTF-8 BRENLOW_PROGRAM="$HOME/at-noon $exec_line" E2E_HOME=$HOME E2E_SCREENSHOTS=$HOME/shots \
      bash "tests/e2e/$script.sh" "$HOME/e2e" || status=$?
  done
  stop_private_x
  [ "$compare_shots" = 1 ] || exit $status
  # The windows that draw alike on every run look as in the README: the fonts the package
  # brings are those the screenshots show (a missing condensed face changes About). The
  # pictures come from Debian 12; the font rendering of another release may shade a glyph
  # otherwise, so there a difference is told, not failed.
  for window in about viewer; do
    differ=$(compare -metric AE "$HOME/shots/$window.png" "docs/screenshots/$window.png" \
      "$HOME/shots/$window-differences.png" 2>&1) || true
    if [ "$differ" = 0 ]; then
      echo "$window window: as in docs/screenshots/$window.png"
    else
      echo "$window window: $differ pixels differ from docs/screenshots/$window.png (see $window-differences.png)"
      [ "$release" != 12 ] || status=1
    fi
  done
  exit $status' || { cp -r "$test/home/user/shots" "$out/" 2>/dev/null; exit 1; }
rm -rf "$out/shots"
cp -r "$test/home/user/shots" "$out/"
echo "screenshots: $out/shots/"

step "remove the package"
# shellcheck disable=SC2016 # expanded in the root
debian_root_run "$test" '
  apt-get purge -y -qq brenlowtool >/dev/null
  ! dpkg -s brenlowtool >/dev/null 2>&1 || { echo "still installed"; exit 1; }
  left=$(while read -r f; do if [ -e "$f" ]; then echo "$f"; fi; done </tmp/files)
  [ -z "$left" ] || { echo "left behind: $left"; exit 1; }
  ! command -v brenlowtool >/dev/null || { echo "brenlowtool still on PATH"; exit 1; }
  echo "removed: none of its $(wc -l </tmp/files) files is left"'
step "package check passed"
