#!/usr/bin/env bash
# Runs atspi.py in a private D-Bus session with the accessibility bus started.
# Usage: atspi.sh PROGRAM (DISPLAY must be set, as under xvfb-run).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null" EXIT
    /usr/bin/python3 "$1/atspi.py" "$2"
' bash "$here" "$1"
