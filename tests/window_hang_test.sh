#!/usr/bin/env bash
# A window that cannot hang: on a display that never answers, the window's
# creation gives up after 5 s with one line and status 3, and a terminate
# signal during that creation ends the program at once; on a display that
# stops answering once the window is up (its server stopped), a terminate
# signal and a second one end it at once, leaving no unfinished file.
# Usage: window_hang_test.sh SORIDORA SILENT_DISPLAY OUTPUT_DIR
source "$(dirname "$0")/window_common.sh"
soridora=$1 silent_display=$2 out=$3
rm -rf "$out"
mkdir -p "$out"

"$silent_display" >"$out/display" &
pids+=($!)
wait_for '[ -s "$out/display" ]' "the silent display listening"
silent=$(cat "$out/display")
# Each run from the moment it starts, in tenths of a second, until it ends.
start_silent() {
    env -u WAYLAND_DISPLAY DISPLAY="$silent" "$soridora" --trace "$out/$1.trace" 2>"$out/$1.stderr" &
    pid=$!
    pids+=($pid)
    started=$(date +%s%N)
}
tenths() { echo $(( ($(date +%s%N) - started) / 100000000 )); }

start_silent gives-up
wait_end_within() {
    for attempt in $(seq $(($1 * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "$2: still running after $1 s"
    status=0
    wait "$pid" || status=$?
}
wait_end_within 10 "a display that never answers"
took=$(tenths)
[ "$status" -eq 3 ] || fail "a display that never answers: status $status, not 3"
[ "$took" -ge 45 ] && [ "$took" -le 80 ] || fail "a display that never answers: gave up after $took tenths of a second"
[ "$(wc -l <"$out/gives-up.stderr")" -eq 1 ] || { echo "not one line:"; cat "$out/gives-up.stderr"; exit 1; }
grep -q "did not answer" "$out/gives-up.stderr" || { echo "the line does not say why:"; cat "$out/gives-up.stderr"; exit 1; }

start_silent terminated
sleep 0.5
kill -TERM "$pid"
wait_end_within 1 "SIGTERM during the window's creation"
[ "$status" -ne 0 ] || fail "SIGTERM during the window's creation: status 0"

# A display of its own, to be stopped under the window; it does not reset
# when the first run's window goes, so that the second can connect at once.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out/server" 2>/dev/null &
server=$!
pids+=($server)
trap 'kill -CONT $server 2>/dev/null || true; for running in "${pids[@]}"; do kill -KILL "$running" 2>/dev/null || true; done' EXIT
wait_for '[ -s "$out/server" ]' "a display of the test's own"
export DISPLAY=:$(cat "$out/server")
for signals in 1 2; do
    kill -CONT $server
    start_soridora "$out/stopped-$signals.stderr" --trace "$out/stopped-$signals.trace"
    sleep 0.5
    kill -STOP $server
    kill -TERM "$pid"
    if [ $signals -eq 2 ]; then
        sleep 0.2
        kill -TERM "$pid"
        wait_end_within 1 "a second SIGTERM on a stopped display"
    else
        wait_end_within 5 "SIGTERM on a stopped display"
    fi
    [ "$status" -ne 0 ] || fail "SIGTERM on a stopped display: status 0"
    left=$(ls -A "$out" | grep '\.part$' || true)
    [ -z "$left" ] || fail "left $left"
done
echo "a silent display gives up in 5 s with one line and status 3; SIGTERM ends a window that waits on a display"
