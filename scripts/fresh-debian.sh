#!/usr/bin/env bash
# Runs a command in a clean clone of this repository's HEAD inside a fresh Debian root file
# system (scripts/debian-root.sh; 12 unless FRESH_DEBIAN_RELEASE says 13 or 14) with a bare
# environment: HOME, PATH, LANG=C.UTF-8, TERM=dumb, CI=true. Nothing this machine happens to
# have installed or set is there, so a missing install step fails here instead of on a user's
# machine. Used by .ci/run.
#
#   scripts/fresh-debian.sh                          # ./test.sh
#   FRESH_DEBIAN_RELEASE=13 scripts/fresh-debian.sh  # ./test.sh on Debian 13
#   scripts/fresh-debian.sh './run.sh'               # another command, run in the clone
#   FRESH_DEBIAN_USER=1 scripts/fresh-debian.sh 'DISPLAY=:9 ./run.sh'   # as a user without root or sudo
#
# Needs root and the network. Exits with the command's status; 2 when the system cannot be made.
# Whatever happens, what ran inside is stopped and nothing stays mounted.
set -euo pipefail
cd "$(dirname "$0")/.."
cmd=${1:-./test.sh}
source scripts/debian-root.sh
trap debian_root_remove_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
git_here() { git -c safe.directory="$PWD" "$@"; }

commit=$(git_here rev-parse HEAD) || debian_root_die "$PWD is no git checkout"
[ -z "$(git_here status --porcelain --untracked-files=no)" ] ||
  echo "fresh-debian: uncommitted changes are not in the clone; testing $commit" >&2
declare new_root  # set by debian_root_new
debian_root_new new_root

home=/root
as_user=()
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
if [ "${FRESH_DEBIAN_USER:-}" = 1 ]; then
  chroot "$new_root" useradd --create-home --shell /bin/bash user
  home=/home/user
  as_user=(setpriv --reuid=user --regid=user --init-groups)
  path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
fi
# Copies, not hard links: the chown below must not reach this repository's objects.
git_here clone -q --no-hardlinks --no-checkout . "$new_root$home/project"
git -C "$new_root$home/project" checkout -q --detach "$commit"
[ -z "${as_user[*]}" ] || chroot "$new_root" chown -R user:user "$home/project"

echo "fresh-debian: running '$cmd' at $commit on Debian $DEBIAN_ROOT_SUITE" >&2
start=$SECONDS
# In the background, so that a signal to this script is handled at once (the trap stops it).
chroot "$new_root" "${as_user[@]}" /usr/bin/env -i HOME="$home" PATH="$path" LANG=C.UTF-8 TERM=dumb CI=true \
  bash -c "cd ~/project && $cmd" </dev/null &
status=0
wait $! || status=$?
echo "fresh-debian: '$cmd' exited with $status after $((SECONDS - start)) s on Debian $DEBIAN_ROOT_SUITE" >&2
exit "$status"
