#!/usr/bin/env bash
# Runs the README's test command, scripts/test.sh, on a clean Debian 13
# (trixie) system of this machine's architecture (scripts/test-chroot.sh):
# a chroot made afresh for each run from a cached minimal debootstrap, holding
# a clone of this repository's HEAD. Exits with the suite's status. Needs root.
#
#   MORVEK_DEBIAN13_BASE   the cached base system, made once, never changed
#                          (default /var/cache/morvek-dice/debian13-base)
#   MORVEK_DEBIAN13_RUNS   where each run's copy of it goes (default /var/tmp/morvek-dice-debian13)
#   MORVEK_DEBIAN13_KEEP=1 keep the run's copy afterwards, to read its build logs
set -euo pipefail
export MORVEK_CHROOT_BASE=${MORVEK_DEBIAN13_BASE:-/var/cache/morvek-dice/debian13-base}
export MORVEK_CHROOT_RUNS=${MORVEK_DEBIAN13_RUNS:-/var/tmp/morvek-dice-debian13}
export MORVEK_CHROOT_KEEP=${MORVEK_DEBIAN13_KEEP:-}
exec "$(dirname "${BASH_SOURCE[0]}")/test-chroot.sh" trixie "$(dpkg --print-architecture)"
