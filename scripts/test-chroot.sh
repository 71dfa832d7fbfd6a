#!/usr/bin/env bash
# Runs the README's test command, scripts/test.sh, on a clean Debian system of
# a given release and architecture: a chroot made afresh for each run from a
# cached minimal debootstrap, holding a clone of this repository's HEAD (what
# is committed, as CI sees it). Exits with the suite's status. Needs root.
# CI runs it for trixie (Debian 13) and sid (unstable); scripts/test-other-arch.sh
# calls it for other architectures.
#
# Usage: test-chroot.sh SUITE [ARCHITECTURE]   (ARCHITECTURE defaults to this machine's)
#   MORVEK_CHROOT_BASE   the cached base system, made once, never changed
#                        (default /var/cache/morvek-dice/SUITE-ARCHITECTURE-base)
#   MORVEK_CHROOT_RUNS   where each run's copy of it goes (default /var/tmp/morvek-dice-SUITE-ARCHITECTURE)
#   MORVEK_CHROOT_KEEP=1 keep the run's copy afterwards, to read its build logs
#   MORVEK_CHROOT_ENV    more NAME=VALUE words for the suite's environment
set -euo pipefail

if [[ ${1:-} != --in-namespace ]]; then
    [[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 SUITE [ARCHITECTURE]" >&2; exit 2; }
    export MORVEK_CHROOT_SUITE=$1 MORVEK_CHROOT_ARCH=${2:-$(dpkg --print-architecture)}
fi
suite=$MORVEK_CHROOT_SUITE
arch=$MORVEK_CHROOT_ARCH
mirror=http://deb.debian.org/debian
security_mirror=http://deb.debian.org/debian-security
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
self=$repo/scripts/$(basename "${BASH_SOURCE[0]}")
base=${MORVEK_CHROOT_BASE:-/var/cache/morvek-dice/$suite-$arch-base}
runs=${MORVEK_CHROOT_RUNS:-/var/tmp/morvek-dice-$suite-$arch}
stamp=$base/.debootstrap-complete
clone=/root/morvek-dice
read -r -a extra_env <<<"${MORVEK_CHROOT_ENV:-}"
chroot_env=(env -i HOME=/root LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
            ${CI:+CI=$CI} "${extra_env[@]}")

if [[ ${1:-} != --in-namespace ]]; then
    [[ $(id -u) -eq 0 ]] || { echo "$0: needs root (debootstrap, chroot and mounts)" >&2; exit 1; }
    if ! command -v debootstrap >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends debootstrap
    fi
    # Everything else happens in a private mount namespace, so that no mount
    # made for the chroot (nor by debootstrap) is ever seen outside it, and the
    # kernel drops them all when the run ends, however it ends; and in a pid
    # namespace, so that ending its first process ends every process of the run.
    # If this script is killed outright, its parent-death signal takes the
    # namespaces down with it. unshare holds back SIGINT and SIGTERM itself, so
    # they are passed on here; Ctrl-C reaches the children ignored (they run in
    # the background of a script), so it is passed on as SIGTERM.
    setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child \
        -- "$self" --in-namespace &
    ns=$!
    forward() { kill -TERM "$(cat "/proc/$ns/task/$ns/children" 2>/dev/null)" 2>/dev/null || true; }
    trap forward INT TERM HUP
    status=0
    while kill -0 "$ns" 2>/dev/null; do
        wait "$ns" && status=0 || status=$?
    done
    exit "$status"
fi

# From here on: the first process of the run's own pid and mount namespaces.
[[ $$ -eq 1 ]] || { echo "$0: --in-namespace is this script's own step" >&2; exit 2; }
phases=()
phase_start=
now() { local t=${EPOCHREALTIME//[.,]/}; echo "${t}"; }
begin() { phase_name=$1; phase_start=$(now); echo "=== $1"; }
end() {
    local us=$(($(now) - phase_start))
    phases+=("$(printf '%-13s %5d.%d s' "$phase_name" $((us / 1000000)) $((us % 1000000 / 100000)))")
    phase_start=
}
# Long steps run in the background so that a SIGTERM is handled at once, not when they end.
run() { "$@" & wait $!; }

run_dir=
root=
finish() {
    local status=$?
    trap - EXIT TERM HUP
    [[ -z $phase_start ]] || end
    # Whatever of the run is still going, and the mounts it used: the kernel
    # would drop both with this namespace, but the copy is removed only once they are gone.
    kill -KILL -1 2>/dev/null || true
    for _ in $(seq 600); do kill -0 -1 2>/dev/null || break; sleep 0.1; done
    if [[ -n $root ]]; then
        umount --recursive --lazy "$root/proc" "$root/sys" "$root/dev" "$root/tmp" 2>/dev/null || true
    fi
    if [[ -n $run_dir ]]; then
        if [[ ${MORVEK_CHROOT_KEEP:-} == 1 ]]; then
            echo "kept the run's system in $root"
        else
            rm -rf --one-file-system "$run_dir"
        fi
    fi
    echo "=== timings"
    printf '%s\n' "${phases[@]}"
    echo "$suite $arch base: $base"
    exit "$status"
}
trap finish EXIT
trap 'echo "stopped" >&2; exit 143' TERM HUP

mkdir -p "$runs" "$(dirname "$base")"
# The base is made, and each run's folder set up, under a lock, so that two
# runs never make the base at once nor take each other's folder for a stale one.
exec {base_lock}>"$base.lock"
flock "$base_lock"
# Copies left by a run that was killed: a live run holds the lock in its folder.
for stale in "$runs"/run.*; do
    [[ -d $stale ]] || continue
    if flock --nonblock "$stale/lock" true 2>/dev/null; then
        rm -rf --one-file-system "$stale"
    fi
done

begin debootstrap
if [[ -e $stamp ]]; then
    echo "reusing $base"
else
    # Without the stamp, it is half made (or not at all): make it again.
    rm -rf --one-file-system "$base"
    run debootstrap --variant=minbase --arch="$arch" "$suite" "$base" "$mirror"
    touch "$stamp"
fi
end

begin copy
run_dir=$(mktemp -d "$runs/run.XXXXXX")
exec {run_lock}>"$run_dir/lock"
flock "$run_lock"
root=$run_dir/root
# A fresh copy for each run, so every run starts from a clean system.
run cp -a --reflink=auto "$base" "$root"
flock --unlock "$base_lock"
exec {base_lock}>&-

# The suite's sources, with the updates and security suites when the archive has them.
probe() { /usr/lib/apt/apt-helper download-file "$1/dists/$2/InRelease" "$run_dir/probe" >/dev/null 2>&1; }
sources() {
    printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$1" "$2"
}
# An archive that is a snapshot keeps a Release past the week it is valid
# for (unstable's, the security suite's), and apt then refuses it. This
# chroot's apt alone is told to take it, and only when the date has passed.
expired() {
    local valid
    valid=$(sed -n 's/^Valid-Until: //p' "$run_dir/probe")
    if [[ -n $valid ]] && (($(date -d "$valid" +%s) < $(date +%s))); then
        echo "$1's Release was valid until $valid. "
    fi
}
stale=
suites=$suite
if probe "$mirror" "$suite"; then stale+=$(expired "$suite"); fi
if probe "$mirror" "$suite-updates"; then
    suites+=" $suite-updates"
    stale+=$(expired "$suite-updates")
fi
rm -f "$root/etc/apt/sources.list"
sources "$mirror" "$suites" >"$root/etc/apt/sources.list.d/debian.sources"
if probe "$security_mirror" "$suite-security"; then
    { echo; sources "$security_mirror" "$suite-security"; } >>"$root/etc/apt/sources.list.d/debian.sources"
    stale+=$(expired "$suite-security")
fi
if [[ -n $stale ]]; then
    echo "${stale}This chroot's apt takes it all the same."
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99morvek-snapshot-archive"
fi
rm -f "$run_dir/probe"
sed -n 's/^Suites: /apt suites: /p' "$root/etc/apt/sources.list.d/debian.sources"
# Packages installed in a chroot must not start their services.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
[[ -e $root/etc/hosts ]] || printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"

git -C "$repo" log -1 --format='testing %H %s'
run git clone --quiet --no-hardlinks "$repo" "$root$clone"
git -C "$root$clone" checkout --quiet --detach "$(git -C "$repo" rev-parse HEAD)"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
end

begin dependencies
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
run chroot "$root" "${chroot_env[@]}" bash -c "cd $clone && scripts/install-deps.sh test"
rm -f "$root/etc/resolv.conf"
end

# The suite runs with no network but its own loopback, so that its X displays
# and other abstract sockets cannot meet the host's. test.sh installs nothing
# more: its dependency step finds them all installed.
begin tests
status=0
run unshare --net -- sh -c 'ip link set lo up && exec chroot "$@"' sh "$root" \
    "${chroot_env[@]}" bash -c "cd $clone && scripts/test.sh" || status=$?
end
echo "scripts/test.sh on $suite $arch ended with status $status"
exit "$status"
