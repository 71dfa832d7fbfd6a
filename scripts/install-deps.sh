#!/usr/bin/env bash
# Installs, through apt-get and only when some are missing, what the README's
# two commands need. Usage: install-deps.sh run|test
#   run   the program alone: debian/control's Build-Depends without the tests
#         (nocheck), and what the package Depends on at run time
#   test  the whole suite: the Build-Depends with the tests, what the
#         autopkgtests depend on (debian/tests/control), and scripts/suite-depends
set -euo pipefail
cd "$(dirname "$0")/.."

# A field of every paragraph of a deb822 file as one comma-separated list, continuation lines joined, comments dropped.
field() {
    awk -v want="$1" '
        /^#/ { next }
        /^[^ \t]/ { on = (tolower($0) ~ "^" tolower(want) ":") ; if (on) { sub(/^[^:]*:/, ""); print "," $0 } ; next }
        on && /^[ \t]/ { print }
    ' "$2" | tr '\n' ' '
}
# Entries of a dependency list, less the package itself, substitution variables and autopkgtest's @ forms.
entries() { tr ',' '\n' | sed -E 's/^ +//; s/ +$//' | grep -Ev '^($|morvek-dice$|@|\$\{)' || true; }

case "${1:-}" in
    run)
        profiles=(-Pnocheck)
        # The package's own paragraph holds the one Depends field of debian/control.
        extra=$(field Depends debian/control | entries) ;;
    test)
        profiles=()
        extra=$({ field Depends debian/tests/control; echo; grep -v '^#' scripts/suite-depends | tr '\n' ','; } | entries) ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
extra=$(echo "$extra" | sort -u | paste -sd, -)

if command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps "${profiles[@]}" 2>/dev/null &&
    dpkg-checkbuilddeps -d "$extra" /dev/null 2>/dev/null; then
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
"${apt[@]}" build-dep -y --no-install-recommends "${profiles[@]}" ./
"${apt[@]}" satisfy -y --no-install-recommends "$extra"
