#!/usr/bin/env bash
# Runs one of the AT-SPI scripts beside this one in a private D-Bus session
# with the accessibility bus started.
# Usage: atspi.sh SCRIPT.py ARGUMENTS... (the program's display must be set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null" EXIT
    here=$1
    shift
    /usr/bin/python3 "$here/$@"
' bash "$here" "$@"
