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
let_through=()
probe=$("${lint[@]}" --tags newer-standards-version "$dsc")
[[ $probe != *" newer-standards-version "* ]] || let_through+=(newer-standards-version)
# Debian 12's lintian reads a misspelt word in the bytes of a bundled picture
# (Debian 13's counts that check experimental and shows none). An override in
# the package would be called mismatched there, so the hit is let through
# here instead, and only while it is the one hit of its kind.
probe=$("${lint[@]}" --tags spelling-error-in-binary "$changes" | grep ': spelling-error-in-binary ' || true)
[[ $probe != "I: morvek-dice: spelling-error-in-binary YaU You [usr/games/morvek-dice]" ]] ||
    let_through+=(spelling-error-in-binary)
skip=()
[[ ${#let_through[@]} -eq 0 ]] || skip=(--suppress-tags "$(IFS=,; echo "${let_through[*]}")")
"${lint[@]}" "${skip[@]}" --fail-on error,warning,info,pedantic "$changes" "$dsc"
