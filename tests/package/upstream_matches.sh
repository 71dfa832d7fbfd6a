#!/bin/sh
# The one rule for a Debian version against the upstream version: less its
# epoch, it is the upstream version alone or followed by a Debian suffix
# (-revision, +b1, +nmu1, +deb12u1, ~bpo12+1, ...).
# Usage: upstream_matches.sh DEBIAN-VERSION UPSTREAM-VERSION; exits 0 when it matches.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 DEBIAN-VERSION UPSTREAM-VERSION" >&2; exit 2; }
case ${1#*:} in
    "$2" | "$2"[-+~]*) exit 0 ;;
esac
exit 1
