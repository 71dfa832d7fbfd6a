#!/usr/bin/env bash
# Installs the built Debian package, runs the installed program under Xvfb, and
# removes the package again. Needs root, as in CI; skipped (77) otherwise.
set -euo pipefail
package_dir=$1
here=$(cd "$(dirname "$0")" && pwd)

[[ $(id -u) -eq 0 ]] || { echo "not root: skipping the package install test"; exit 77; }
deb=$(ls "$package_dir"/morvek-dice_*.deb)
if dpkg-query -W -f='${Status}' morvek-dice 2>/dev/null | grep -q "install ok installed"; then
    echo "morvek-dice is already installed here; not touching it"
    exit 77
fi

trap 'dpkg -r morvek-dice >/dev/null' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
for file in /usr/bin/morvek-dice /usr/share/applications/org.morvek.DicePoolGenerator.desktop \
            /usr/share/metainfo/org.morvek.DicePoolGenerator.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/org.morvek.DicePoolGenerator.png \
            /usr/share/icons/hicolor/scalable/apps/org.morvek.DicePoolGenerator.svg \
            /usr/share/man/man1/morvek-dice.1.gz /usr/share/doc/morvek-dice/copyright; do
    [[ -e "$file" ]] || { echo "FAIL: the package did not install $file"; exit 1; }
done
xvfb-run -a -s "-screen 0 1024x768x24" /usr/bin/python3 "$here/installed.py" \
    /usr/bin/morvek-dice /usr/share/applications/org.morvek.DicePoolGenerator.desktop
