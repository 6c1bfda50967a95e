#!/usr/bin/env bash
# Termination signals to a window run: hang-up, quit, terminate and interrupt
# each end it as a close request does, with status 0, the trace complete and
# no temporary file left beside it.
# Usage (under tests/virtual_display.sh): window_signals_test.sh SORIDORA OUTPUT_DIR
source "$(dirname "$0")/window_common.sh"
soridora=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

# At their defaults: a script's background job has INT and QUIT ignored.
run_with=(env --default-signal=HUP,INT,QUIT,TERM)
for signal in HUP QUIT TERM INT; do
    start_soridora "$out/$signal.stderr" --trace "$out/$signal.trace"
    kill -s $signal $pid
    wait_end "SIG$signal"
    [ "$status" -eq 0 ] || { echo "SIG$signal: soridora ended with status $status"; cat "$out/$signal.stderr"; exit 1; }
    last=$(tail -n 1 "$out/$signal.trace")
    [ "$last" = CLOSE ] || fail "SIG$signal: the trace ends with $last"
    left=$(ls -A "$out" | grep '\.part$' || true)
    [ -z "$left" ] || fail "SIG$signal: left $left"
done
echo "hang-up, quit, terminate and interrupt each closed the window cleanly"
