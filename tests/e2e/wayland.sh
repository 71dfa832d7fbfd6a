#!/usr/bin/env bash
# Starts a headless Weston compositor in a private runtime folder and runs
# wayland.py against it, through AT-SPI.
# Usage: wayland.sh PROGRAM DESKTOP-FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
XDG_RUNTIME_DIR=$(mktemp -d)  # mktemp makes it 0700, as the protocol wants
export XDG_RUNTIME_DIR
export WAYLAND_DISPLAY=morvek-test-0
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for _ in $(seq 100); do
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && break
    kill -0 $weston 2>/dev/null || { cat "$XDG_RUNTIME_DIR/weston.log"; echo "FAIL: weston did not start"; exit 1; }
    sleep 0.1
done
"$here/atspi.sh" wayland.py "$@"
