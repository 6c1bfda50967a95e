#!/usr/bin/env bash
# Termination signals to a window run: hang-up, quit, terminate and interrupt
# each end it as a close request does, with status 0, the trace complete and
# no temporary file left beside it.
# Usage (under xvfb-run): window_signals_test.sh SORIDORA OUTPUT_DIR
set -euo pipefail
soridora=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

for signal in HUP QUIT TERM INT; do
    # At their defaults: a script's background job has INT and QUIT ignored.
    env --default-signal=HUP,INT,QUIT,TERM "$soridora" --trace "$out/$signal.trace" 2>"$out/$signal.stderr" &
    pid=$!
    trap 'kill -KILL $pid 2>/dev/null || true' EXIT
    timeout 10 xdotool search --sync --pid $pid --name '^soridora$' >/dev/null
    kill -s $signal $pid
    for attempt in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "SIG$signal: still running 5 s after it"; exit 1; fi
    status=0
    wait $pid || status=$?
    trap - EXIT
    [ "$status" -eq 0 ] || { echo "SIG$signal: soridora ended with status $status"; cat "$out/$signal.stderr"; exit 1; }
    last=$(tail -n 1 "$out/$signal.trace")
    [ "$last" = CLOSE ] || { echo "SIG$signal: the trace ends with $last"; exit 1; }
    left=$(ls -A "$out" | grep '\.part$' || true)
    [ -z "$left" ] || { echo "SIG$signal: left $left"; exit 1; }
done
echo "hang-up, quit, terminate and interrupt each closed the window cleanly"
