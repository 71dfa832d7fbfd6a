#!/usr/bin/env bash
# Lints the built package and the source package, failing on every tag down
# to pedantic. Usage: lintian.sh FOLDER-WITH-THE-CHANGES FOLDER-WITH-THE-DSC
set -euo pipefail
changes=$(ls "$1"/morvek-dice_*.changes)
dsc=$(ls "$2"/morvek-dice_*.dsc)

# debian/control names the current Policy. A lintian that predates it
# (Debian 12's) calls that newer-standards-version; that one tag is let
# through, and only where this lintian says it.
lint=(lintian --pedantic --info --display-level '>=pedantic')
skip=()
probe=$("${lint[@]}" --tags newer-standards-version "$dsc")
[[ $probe != *" newer-standards-version "* ]] || skip=(--suppress-tags newer-standards-version)
"${lint[@]}" "${skip[@]}" --fail-on error,warning,info,pedantic "$changes" "$dsc"
