#!/bin/sh
# Runs the fuzz target. libfaketime, which reprotest preloads to vary the
# clock, deadlocks the sanitizers' start-up (both ask for the time before either
# is ready), so the fuzzer runs without it, and says so; it reads no clock
# that ends up in the package. Usage: run.sh FUZZER ARGUMENTS...
set -eu
case "${LD_PRELOAD:-}" in
*faketime*)
    echo "libfaketime is preloaded: the fuzzer runs without it, on the real clock"
    LD_PRELOAD=$(printf '%s\n' "$LD_PRELOAD" | tr ': ' '\n\n' | grep -v faketime | paste -sd: -) || true
    [ -n "$LD_PRELOAD" ] && export LD_PRELOAD || unset LD_PRELOAD
    ;;
esac
exec "$@"
