#!/usr/bin/env bash
# Runs a command in a private D-Bus session with the accessibility bus started.
# Usage: atspi.sh COMMAND ARGUMENTS... (the program's display must be set)
set -euo pipefail
exec dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null" EXIT
    "$@"
' bash "$@"
