#!/usr/bin/env bash
# What the built package declares and holds: section games, the program in
# /usr/games built with Debian's hardening, the recommended Wayland plugin, and
# GNOME's title bar where Qt has its private headers.
# Usage: contents.sh FOLDER-WITH-THE-DEB
set -euo pipefail
deb=$(ls "$1"/morvek-dice_*_*.deb)
fail() { echo "FAIL: $*"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Section) == games ]] || fail "section is $(field Section)"
[[ $(field Recommends) == *qt6-wayland* ]] || fail "Recommends is '$(field Recommends)'"
for needed in qt6-qpa-plugins "fonts-blankenburg | fonts-gamaliel" fonts-liberation2 libqt6widgets6; do
    [[ $(field Depends) == *"$needed"* ]] || fail "Depends lacks $needed: $(field Depends)"
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree"
[[ -x "$tree/usr/games/morvek-dice" ]] || fail "no /usr/games/morvek-dice"
[[ ! -e "$tree/usr/bin" ]] || fail "the package installs into /usr/bin"
# PIE, stack protector, read-only relocations, immediate binding: what Debian
# 12's hardening flags give. The report is printed whole; fortify is not judged
# here, as no libc call in the program has a size the compiler can check, and
# stack clash and control flow protection are not among Debian 12's flags.
# Debian 13's checker also judges branch protection, which only arm64 has;
# Debian 12's knows no such option, so it is passed only where it is known.
# The help is read whole: a grep -q would close the pipe early and fail it.
skip=(--nofortify --nocfprotection)
help=$(hardening-check --help 2>&1 || true)
[[ $help != *--nobranchprotection* ]] || skip+=(--nobranchprotection)
hardening-check --verbose "$tree/usr/games/morvek-dice" || true
hardening-check --quiet "${skip[@]}" "$tree/usr/games/morvek-dice" ||
    fail "the program is not hardened"
"$tree/usr/games/morvek-dice" --version
# GNOME's title bar, where it is built, is a plugin of the program's own; built
# on Qt's private interface, it ties the package to the very Qt it was built with.
plugin=$(compgen -G "$tree/usr/lib/*/morvek-dice/plugins/wayland-decoration-client/libmorvek-gnome.so" || true)
if [[ -n $plugin ]]; then
    [[ $(field Depends) == *qt6-base-private-abi* ]] || fail "the title bar is built, but Depends lacks qt6-base-private-abi"
    hardening-check --quiet "${skip[@]}" --nopie "$plugin" || fail "the title bar's plugin is not hardened"
elif [[ $(field Depends) == *qt6-base-private-abi* ]]; then
    fail "Depends names qt6-base-private-abi, with no title bar built"
fi
echo "PASS: package fields, files and hardening"
