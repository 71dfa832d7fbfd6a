#!/usr/bin/env bash
# Lints the built package and the source package, failing on every tag down
# to pedantic but the few below. Usage: lintian.sh FOLDER-WITH-THE-CHANGES FOLDER-WITH-THE-DSC
set -euo pipefail
changes=$(ls "$1"/morvek-dice_*.changes)
dsc=$(ls "$2"/morvek-dice_*.dsc)

# One source builds on Debian 12, 13 and unstable, and no one debian/control
# clears every release's lintian. An override cannot say so either: a lintian
# that does not know a tag calls its override an error. So each tag one
# release cannot be spared is let through here, as this exact line, only
# where this lintian gives it.
tolerated=(
    # Debian 12's and 13's lintian predate the Policy that debian/control names.
    "W: morvek-dice source: newer-standards-version * (current is *)"
    # Compat 14 is stable only in unstable's debhelper; Debian 12's and 13's
    # call it experimental, a warning there.
    "P: morvek-dice source: package-uses-old-debhelper-compat-version 13"
    # Debian 12's dpkg (1.21) defaults neither field: without them its builds
    # run under fakeroot and its packages carry no priority, and Debian 12's
    # and 13's lintian ask for both.
    "P: morvek-dice source: redundant-priority-optional-field \[debian/control:*\]"
    "P: morvek-dice source: redundant-rules-requires-root-no-field \[debian/control:*\]"
    # Debian 12's lintian reads a misspelt word in the bytes of a bundled
    # picture (Debian 13's counts that check experimental and shows none).
    "I: morvek-dice: spelling-error-in-binary YaU You \[usr/games/morvek-dice\]"
)

report=$(lintian --pedantic --info --display-level '>=pedantic' --fail-on none "$changes" "$dsc")
printf '%s\n' "$report"
status=0
while IFS= read -r line; do
    [[ $line =~ ^[EWIPX]:\  ]] || continue
    known=
    for pattern in "${tolerated[@]}"; do
        # shellcheck disable=SC2053 # a glob on purpose
        if [[ $line == $pattern ]]; then known=1; break; fi
    done
    [[ -n $known ]] || { echo "FAIL: $line"; status=1; }
done <<<"$report"
exit "$status"
