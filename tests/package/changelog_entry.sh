#!/usr/bin/env bash
# Puts on top of a Debian changelog the entry a rebuild under another Debian
# version adds: binary-only for a binNMU (+bN), as Debian's tools write it,
# a plain one for an NMU, a backport or a stable update.
# Usage: changelog_entry.sh CHANGELOG DEBIAN-VERSION
set -euo pipefail
changelog=$1 version=$2

binary_only=
[[ "$version" == *+b[0-9]* ]] && binary_only=", binary-only=yes"
{ printf 'morvek-dice (%s) unstable; urgency=medium%s\n\n  * Rebuild.\n\n' "$version" "$binary_only"
  printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" \
      "$(dpkg-parsechangelog -l "$changelog" -S Date)"
  cat "$changelog"; } >"$changelog.new"
mv "$changelog.new" "$changelog"
