#!/usr/bin/env bash
# Installs the Debian packages that debian/control names for a build, through
# apt-get, and only when some are missing. Usage: install-deps.sh run|test
#   run   the program alone: no tests (nocheck), plus what its windows need at run time
#   test  the whole suite: the tests, the benchmarks and the package checks
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    run) profiles=nocheck,pkg.morvek-dice.run ;;
    test) profiles=pkg.morvek-dice.suite ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

if command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps -P"$profiles" 2>/dev/null; then
    exit 0
fi

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

# apt-get waits for dpkg's lock when told to, but not for the package lists'
# lock (held while the system updates them itself), so wait for that one here.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in $(seq 120); do
    status=0
    "${apt[@]}" update 2>"$errors" || status=$?
    cat "$errors" >&2
    [[ $status -eq 0 ]] && break
    grep -q "Could not get lock" "$errors" || exit 1
    [[ $attempt -lt 120 ]] || { echo "apt's package lists stayed locked for 10 minutes" >&2; exit 1; }
    echo "Waiting for apt's lock on the package lists..." >&2
    sleep 5
done
"${apt[@]}" build-dep -y --no-install-recommends -P "$profiles" ./
