#!/usr/bin/env bash
# Runs the README's test command, scripts/test.sh, in a clean Debian chroot of
# another architecture (scripts/test-chroot.sh): i386 natively on amd64, arm64
# (or any other) under qemu-user, which it installs from Debian's archive when
# missing. Too slow for every change; run it by hand. Needs root.
# Usage: test-other-arch.sh ARCHITECTURE [SUITE]   (SUITE defaults to bookworm)
#   MORVEK_TIMEOUT_SCALE   what every test's timeout is multiplied by
#                          (default 1 natively, 6 under emulation)
set -euo pipefail
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 ARCHITECTURE [SUITE]" >&2; exit 2; }
arch=$1
suite=${2:-bookworm}
host=$(dpkg --print-architecture)
[[ $(id -u) -eq 0 ]] || { echo "$0: needs root (debootstrap, chroot and mounts)" >&2; exit 1; }

env_words=()
native=
case "$host:$arch" in
    "$host:$host" | amd64:i386) native=1 ;;
esac
if [[ -n $native ]]; then
    scale=${MORVEK_TIMEOUT_SCALE:-1}
else
    # The chroot's programs run through qemu-user, registered with the kernel
    # (binfmt_misc) to start any program of that architecture.
    if ! command -v update-binfmts >/dev/null || ! ls /usr/bin/qemu-*-static >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
            qemu-user-static binfmt-support
    fi
    [[ -e /proc/sys/fs/binfmt_misc/status ]] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    update-binfmts --enable >/dev/null 2>&1 || true
    scale=${MORVEK_TIMEOUT_SCALE:-6}
    # LeakSanitizer stops the program's threads with ptrace, which qemu-user
    # does not emulate: the leak check is off here, for the sanitizer build
    # and for the fuzzer alike; AddressSanitizer and UBSan stay on.
    env_words+=(ASAN_OPTIONS=detect_leaks=0 MORVEK_ASAN_OPTIONS=detect_leaks=0)
    echo "under qemu-user emulation: LeakSanitizer is off (it cannot run under qemu-user)"
    # Orca, emulated, answers a key after D-Bus's 25 s timeout: Qt then hands
    # the program each key late, out of step with what Orca heard, and a run
    # passes or fails by chance. The screen-reader tests are skipped here.
    env_words+=(MORVEK_SKIP_SCREEN_READER=1)
    echo "under qemu-user emulation: the screen-reader tests are skipped (Orca cannot keep up there)"
fi
env_words+=(MORVEK_TIMEOUT_SCALE="$scale")
echo "$suite $arch: every test's timeout times $scale"
export MORVEK_CHROOT_ENV="${env_words[*]}"
exec "$(dirname "${BASH_SOURCE[0]}")/test-chroot.sh" "$suite" "$arch"
