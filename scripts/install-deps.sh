#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those missing.
# Usage: install-deps.sh run|test
set -euo pipefail

build=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev)
runtime=(qt6-qpa-plugins fonts-blankenburg fonts-gamaliel fonts-liberation2 fonts-dejavu-core)
testing=(xvfb xauth python3-xlib desktop-file-utils appstream lintian dpkg-dev python3-pyatspi at-spi2-core dbus-daemon clang-14 libclang-rt-14-dev)

case "${1:-}" in
    run) wanted=("${build[@]}" "${runtime[@]}") ;;
    test) wanted=("${build[@]}" "${runtime[@]}" "${testing[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
