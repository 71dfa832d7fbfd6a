#!/usr/bin/env bash
# Installs the built Debian package with apt, checks what it put where, starts
# the installed program the way its menu entry does under Xvfb, and removes the
# package again. Needs root, as in CI; skipped (77) otherwise.
# Usage: install.sh FOLDER-WITH-THE-DEB
set -euo pipefail
package_dir=$1
e2e=$(cd "$(dirname "$0")/../e2e" && pwd)

[[ $(id -u) -eq 0 ]] || { echo "not root: skipping the package install test"; exit 77; }
deb=$(ls "$package_dir"/morvek-dice_*_*.deb)
if dpkg-query -W -f='${Status}' morvek-dice 2>/dev/null | grep -q "install ok installed"; then
    echo "morvek-dice is already installed here; not touching it"
    exit 77
fi

trap 'dpkg -r morvek-dice >/dev/null' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
app=/usr/share/applications/org.morvek.DicePoolGenerator.desktop
for file in /usr/games/morvek-dice "$app" \
            /usr/share/metainfo/org.morvek.DicePoolGenerator.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/org.morvek.DicePoolGenerator.png \
            /usr/share/icons/hicolor/scalable/apps/org.morvek.DicePoolGenerator.svg \
            /usr/share/morvek-dice/finer-art.rcc \
            /usr/share/man/man6/morvek-dice.6.gz /usr/share/doc/morvek-dice/copyright \
            /usr/share/doc/morvek-dice/changelog.gz; do
    [[ -e "$file" ]] || { echo "FAIL: the package did not install $file"; exit 1; }
done
# A desktop session's PATH, on which the entry's Exec must find the program.
exec_line=$(sed -n 's/^Exec=//p' "$app")
program=$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/games command -v "${exec_line%% *}") ||
    { echo "FAIL: the entry's Exec=$exec_line is not on a desktop PATH"; exit 1; }
[[ "$program" == /usr/games/morvek-dice ]] || { echo "FAIL: Exec finds $program"; exit 1; }
/usr/bin/python3 "$e2e/displays.py" x11 -- /usr/bin/python3 "$e2e/installed.py" "$program" "$app"
