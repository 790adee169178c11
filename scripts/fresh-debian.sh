#!/usr/bin/env bash
# Runs a command in a clean clone of this repository's HEAD inside a fresh Debian 12 root file
# system (debootstrap --variant=minbase, from the mirror this machine's apt uses) with a bare
# environment: HOME, PATH, LANG=C.UTF-8, TERM=dumb, CI=true. Nothing this machine happens to
# have installed or set is there, so a missing install step fails here instead of on a user's
# machine. Used by .ci/run.
#
#   scripts/fresh-debian.sh                          # ./test.sh
#   scripts/fresh-debian.sh './run.sh'               # another command, run in the clone
#   FRESH_DEBIAN_USER=1 scripts/fresh-debian.sh 'DISPLAY=:9 ./run.sh'   # as a user without root or sudo
#
# Needs root and the network. The base system (about 120 MB, half a minute to make) is kept in
# $FRESH_DEBIAN_CACHE (/var/cache/brenlowtool-fresh-debian) and made again after 30 days; each run
# unpacks a new copy of it under $FRESH_DEBIAN_TMP (/var/tmp), so no package installed by one run
# is there in the next. Exits with the command's status; 2 when the system cannot be made.
set -euo pipefail

cmd=${1:-./test.sh}
cache=${FRESH_DEBIAN_CACHE:-/var/cache/brenlowtool-fresh-debian}
base=$cache/bookworm-minbase.tar
repo=$(cd "$(dirname "$0")/.." && pwd)
die() { echo "fresh-debian: $*" >&2; exit 2; }
git_repo() { git -c safe.directory="$repo" -C "$repo" "$@"; }

[ "$(id -u)" -eq 0 ] || die "needs root to make a root file system (CI runs .ci/run as root); nothing was run"
commit=$(git_repo rev-parse HEAD) || die "$repo is no git checkout"
[ -z "$(git_repo status --porcelain --untracked-files=no)" ] ||
  echo "fresh-debian: uncommitted changes are not in the clone; testing $commit" >&2

# Where this machine's apt gets Debian's own packages ("URI suite" lines): from the lists it has
# read, so that another vendor's repository never passes for the mirror; else from its sources.
debian_sources() {
  apt-cache policy 2>/dev/null | awk '$1 ~ /^[0-9]+$/ && $2 ~ /:\/\// {uri = $2; suite = $3; next}
    /^ *release / && /o=Debian,/ && uri != "" {sub(/\/.*/, "", suite); print uri, suite} {uri = ""}' | grep . && return
  cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '/^URIs:/ {uri = $2} /^Suites:/ && uri != "" {print uri, $2; uri = ""}'
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) \([^ ]*\) .*/\2 \3/p'
  return 0
}
mirror=${FRESH_DEBIAN_MIRROR:-$(debian_sources | awk '$2 !~ /-security$/ {print $1; exit}')}
security=$(debian_sources | awk '$2 ~ /-security$/ {print $1; exit}')
[ -n "$mirror" ] || die "no Debian mirror in this machine's apt sources (set FRESH_DEBIAN_MIRROR)"
# A proxy apt goes through is part of reaching the mirror: debootstrap and the new apt need it too.
proxy=$(apt-config dump 2>/dev/null | sed -n 's/^Acquire::http::Proxy "\(.*\)";$/\1/p' | head -n 1)
[ -z "$proxy" ] || export http_proxy=${http_proxy:-$proxy}

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9  # one run makes the base; others wait for it
if [ ! -f "$base" ] || [ -n "$(find "$base" -mtime +30)" ]; then
  if ! command -v debootstrap >/dev/null; then
    echo "fresh-debian: installing debootstrap on this machine" >&2
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap; } >/dev/null ||
      die "could not install debootstrap"
  fi
  echo "fresh-debian: making the Debian 12 base system from $mirror (once per machine)" >&2
  made=$(mktemp -d "$cache/base.XXXXXX")
  debootstrap --variant=minbase bookworm "$made" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { rm -rf --one-file-system "$made"; die "debootstrap failed, see $cache/debootstrap.log"; }
  # The base keeps no package files or lists: each run fetches what it installs.
  rm -f "$made"/var/cache/apt/archives/*.deb
  find "$made/var/lib/apt/lists" -type f -delete
  tar -C "$made" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf --one-file-system "$made"
fi
flock -u 9
exec 9>&-

root=
mounted=()
inside() {  # the processes whose root is the new system
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && echo "${p#/proc/}"
  done
  return 0
}
cleanup() {
  set +e
  [ -n "$root" ] || return
  # What the command left running (an X server, a bus) would keep the mounts busy.
  local pids tick i
  for tick in $(seq 20); do
    pids=$(inside)
    [ -n "$pids" ] || break
    if [ "$tick" = 1 ]; then kill -TERM $pids; elif [ "$tick" = 20 ]; then kill -KILL $pids; fi
    sleep 0.25
  done 2>/dev/null
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  # Never remove a tree with anything still mounted in it: that would empty this machine's /dev.
  if awk -v r="$root/" 'index($2, r) == 1 {found = 1} END {exit !found}' /proc/mounts; then
    echo "fresh-debian: $root is still mounted, left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

root=$(mktemp -d "${FRESH_DEBIAN_TMP:-/var/tmp}/fresh-debian.XXXXXX") || die "could not make a directory in ${FRESH_DEBIAN_TMP:-/var/tmp}"
root=$(realpath "$root")
tar -C "$root" -xf "$base" || die "could not unpack $base"
chmod 755 "$root"
for m in proc sys dev dev/pts dev/shm; do
  mount --bind "/$m" "$root/$m" || die "could not mount /$m into the new system"
  mounted+=("$root/$m")
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf" || die "no /etc/resolv.conf to reach the mirror with"
# As the installer writes it: sudo looks up the machine's own name.
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' \
  "$(cat "$root/etc/hostname")" >"$root/etc/hosts"
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
[ -z "$proxy" ] || echo "Acquire::http::Proxy \"$proxy\";" >"$root/etc/apt/apt.conf.d/01proxy"

home=/root
as_user=()
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
if [ "${FRESH_DEBIAN_USER:-}" = 1 ]; then
  chroot "$root" useradd --create-home --shell /bin/bash user
  home=/home/user
  as_user=(setpriv --reuid=user --regid=user --init-groups)
  path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
fi
# Copies, not hard links: the chown below must not reach this repository's objects.
git -c safe.directory="$repo" clone -q --no-hardlinks --no-checkout "$repo" "$root$home/project"
git -C "$root$home/project" checkout -q --detach "$commit"
[ -z "${as_user[*]}" ] || chroot "$root" chown -R user:user "$home/project"

echo "fresh-debian: running '$cmd' at $commit" >&2
start=$SECONDS
chroot "$root" "${as_user[@]}" /usr/bin/env -i HOME="$home" PATH="$path" LANG=C.UTF-8 TERM=dumb CI=true \
  bash -c "cd ~/project && $cmd" </dev/null &
status=0
wait $! || status=$?
echo "fresh-debian: '$cmd' exited with $status after $((SECONDS - start)) s" >&2
exit "$status"
