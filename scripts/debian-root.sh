# shellcheck shell=bash
# Fresh Debian root file systems, for checks that must not see what this machine has
# installed: the base system is made once per release with debootstrap --variant=minbase from
# the mirror this machine's apt uses (kept in $FRESH_DEBIAN_CACHE, made again after 30 days), and
# every root is a new copy of it under $FRESH_DEBIAN_TMP (/var/tmp). The release is
# $FRESH_DEBIAN_RELEASE: 12 (bookworm, the default), 13 (trixie) or 14 (forky, testing).
# Sourced; needs root.
#
#   source scripts/debian-root.sh
#   debian_root_new build                          # $build: the new root's path
#   debian_root_run "$build" 'apt-get update'      # as root, in a bare environment
#   debian_root_run_as_user "$build" 'cmd'         # as "user" (made on first use), no sudo
#   debian_root_remove_all                         # stops what runs inside, unmounts, deletes
#
# Leaves an EXIT trap to the caller: it should call debian_root_remove_all.
# shellcheck source=wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

FRESH_DEBIAN_CACHE=${FRESH_DEBIAN_CACHE:-/var/cache/brenlowtool-fresh-debian}
DEBIAN_ROOTS=()

debian_root_die() { echo "debian-root: $*" >&2; exit 2; }

# The code name of a release number (or a code name given as it is).
debian_root_suite() {
  case $1 in
    12 | bookworm) echo bookworm ;;
    13 | trixie) echo trixie ;;
    14 | forky) echo forky ;;
    *) debian_root_die "unknown Debian release '$1' (12, 13 or 14)" ;;
  esac
}
DEBIAN_ROOT_SUITE=$(debian_root_suite "${FRESH_DEBIAN_RELEASE:-12}")

# Where this machine's apt gets Debian's own packages ("URI suite" lines): from the lists it has
# read, so that another vendor's repository listed first never passes for the mirror; else from
# its sources, one-line or deb822.
debian_root_apt_uris() {
  apt-cache policy 2>/dev/null | awk '$1 ~ /^[0-9]+$/ && $2 ~ /:\/\// {uri = $2; suite = $3; next}
    /^ *release / && /o=Debian,/ && uri != "" {sub(/\/.*/, "", suite); print uri, suite} {uri = ""}' | grep . && return
  cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '/^URIs:/ {uri = $2} /^Suites:/ && uri != "" {print uri, $2; uri = ""}'
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) \([^ ]*\) .*/\2 \3/p'
  return 0
}

debian_root_base() {
  [ "$(id -u)" -eq 0 ] || debian_root_die "needs root to make a root file system"
  DEBIAN_ROOT_MIRROR=${FRESH_DEBIAN_MIRROR:-$(debian_root_apt_uris | awk '$2 !~ /-security$/ {print $1; exit}')}
  DEBIAN_ROOT_SECURITY=$(debian_root_apt_uris | awk '$2 ~ /-security$/ {print $1; exit}')
  [ -n "$DEBIAN_ROOT_MIRROR" ] || debian_root_die "no Debian mirror in this machine's apt sources (set FRESH_DEBIAN_MIRROR)"
  # A proxy apt goes through is part of reaching the mirror: debootstrap and the new apt need it too.
  DEBIAN_ROOT_PROXY=$(apt-config dump 2>/dev/null | sed -n 's/^Acquire::http::Proxy "\(.*\)";$/\1/p' | head -n 1)
  [ -z "$DEBIAN_ROOT_PROXY" ] || export http_proxy=${http_proxy:-$DEBIAN_ROOT_PROXY}
  DEBIAN_ROOT_BASE=$FRESH_DEBIAN_CACHE/$DEBIAN_ROOT_SUITE-minbase.tar
  mkdir -p "$FRESH_DEBIAN_CACHE"
  (
    flock 9  # one run makes the base; others wait for it
    [ -f "$DEBIAN_ROOT_BASE" ] && [ -z "$(find "$DEBIAN_ROOT_BASE" -mtime +30)" ] && exit 0
    if ! command -v debootstrap >/dev/null; then
      echo "debian-root: installing debootstrap on this machine" >&2
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap; } >/dev/null ||
        debian_root_die "could not install debootstrap"
    fi
    echo "debian-root: making the $DEBIAN_ROOT_SUITE base system from $DEBIAN_ROOT_MIRROR (once per machine)" >&2
    made=$(mktemp -d "$FRESH_DEBIAN_CACHE/base.XXXXXX")
    # An older debootstrap may not know the newest release by name: its script is sid's.
    script=/usr/share/debootstrap/scripts/$DEBIAN_ROOT_SUITE
    [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
    debootstrap --variant=minbase "$DEBIAN_ROOT_SUITE" "$made" "$DEBIAN_ROOT_MIRROR" "$script" \
      >"$FRESH_DEBIAN_CACHE/debootstrap-$DEBIAN_ROOT_SUITE.log" 2>&1 ||
      { rm -rf --one-file-system "$made"; debian_root_die "debootstrap failed, see $FRESH_DEBIAN_CACHE/debootstrap-$DEBIAN_ROOT_SUITE.log"; }
    # The base keeps no package files or lists: each run fetches what it installs.
    rm -f "$made"/var/cache/apt/archives/*.deb
    find "$made/var/lib/apt/lists" -type f -delete
    tar -C "$made" -cf "$DEBIAN_ROOT_BASE.part" . && mv "$DEBIAN_ROOT_BASE.part" "$DEBIAN_ROOT_BASE"
    rm -rf --one-file-system "$made"
  ) 9>"$FRESH_DEBIAN_CACHE/lock-$DEBIAN_ROOT_SUITE" || exit 2
}

# Makes a new root file system; $1 names the variable that gets its path.
debian_root_new() {
  local root m
  debian_root_base
  root=$(mktemp -d "${FRESH_DEBIAN_TMP:-/var/tmp}/debian-root.XXXXXX") || debian_root_die "no room in ${FRESH_DEBIAN_TMP:-/var/tmp}"
  root=$(realpath "$root")
  DEBIAN_ROOTS+=("$root")
  tar -C "$root" -xf "$DEBIAN_ROOT_BASE" || debian_root_die "could not unpack $DEBIAN_ROOT_BASE"
  chmod 755 "$root"
  for m in proc sys dev dev/pts dev/shm; do
    mount --bind "/$m" "$root/$m" || debian_root_die "could not mount /$m into $root"
  done
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" || debian_root_die "no /etc/resolv.conf to reach the mirror with"
  # As the installer writes it: sudo looks up the machine's own name.
  printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' \
    "$(cat "$root/etc/hostname")" >"$root/etc/hosts"
  {
    echo "deb $DEBIAN_ROOT_MIRROR $DEBIAN_ROOT_SUITE main"
    # Testing (14) has no updates or security suites of its own.
    if [ "$DEBIAN_ROOT_SUITE" != forky ]; then
      echo "deb $DEBIAN_ROOT_MIRROR $DEBIAN_ROOT_SUITE-updates main"
      [ -z "$DEBIAN_ROOT_SECURITY" ] || echo "deb $DEBIAN_ROOT_SECURITY $DEBIAN_ROOT_SUITE-security main"
    fi
  } >"$root/etc/apt/sources.list"
  # Testing's lists are signed to expire within days; a mirror that lags is still worth a try.
  [ "$DEBIAN_ROOT_SUITE" != forky ] || echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99lagging-mirror"
  [ -z "$DEBIAN_ROOT_PROXY" ] || echo "Acquire::http::Proxy \"$DEBIAN_ROOT_PROXY\";" >"$root/etc/apt/apt.conf.d/01proxy"
  printf -v "$1" %s "$root"
}

# Commands run with bash -e -o pipefail: the first failure ends them.
debian_root_run() {  # $1 root, $2 command for bash
  chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes bash -e -o pipefail -c "cd && $2" </dev/null
}

debian_root_run_as_user() {  # $1 root, $2 command for bash, run as a user without root or sudo
  chroot "$1" id user >/dev/null 2>&1 || chroot "$1" useradd --create-home --shell /bin/bash user
  chroot "$1" setpriv --reuid=user --regid=user --init-groups /usr/bin/env -i HOME=/home/user \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb bash -e -o pipefail -c "cd && $2" </dev/null
}

debian_root_mounts() { awk -v r="$1/" 'index($2, r) == 1 {print $2}' /proc/mounts | sort -r; }

# The processes whose root is $1.
debian_root_processes() {
  local p
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/root" 2>/dev/null)" = "$1" ]; then echo "${p#/proc/}"; fi
  done
}
debian_root_empty() { [ -z "$(debian_root_processes "$1")" ]; }

debian_root_remove() {
  local root=$1 p
  # What a command left running (an X server, the web engine) would keep the mounts busy.
  if ! debian_root_empty "$root"; then
    # shellcheck disable=SC2046 # one process id a word
    kill -TERM $(debian_root_processes "$root") 2>/dev/null || true
    if ! wait_until 5 debian_root_empty "$root"; then
      # shellcheck disable=SC2046
      kill -KILL $(debian_root_processes "$root") 2>/dev/null || true
      wait_until 2 debian_root_empty "$root" || true
    fi
  fi
  for p in $(debian_root_mounts "$root"); do umount "$p" 2>/dev/null || umount -l "$p"; done
  # Never remove a tree with anything still mounted in it: that would empty this machine's /dev.
  if [ -n "$(debian_root_mounts "$root")" ]; then
    echo "debian-root: $root is still mounted, left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}

debian_root_remove_all() {
  local root
  for root in "${DEBIAN_ROOTS[@]}"; do debian_root_remove "$root"; done
  DEBIAN_ROOTS=()
}
