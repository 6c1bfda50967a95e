# What every test of the real window does, sourced by tests/window_*_test.sh
# under tests/virtual_display.sh: the window manager started and waited for, the program
# started with its standard error kept, its window found by the program's
# process, every wait bounded with a clear failure, and nothing left
# running when the test ends.
set -euo pipefail

pids=()
trap 'for running in "${pids[@]}"; do kill -KILL "$running" 2>/dev/null || true; done' EXIT

# What a failure shows besides its line (a command, such as showing the program's standard error).
failure_details=
fail() {
    echo "$*"
    [ -z "$failure_details" ] || eval "$failure_details"
    exit 1
}

# wait_for CONDITION WHAT [SECONDS]: CONDITION (a shell command) looked at
# every tenth of a second, for up to SECONDS (5).
wait_for() {
    local tries=$(( ${3:-5} * 10 ))
    for ((attempt = 0; attempt < tries; ++attempt)); do
        eval "$1" && return 0
        sleep 0.1
    done
    fail "never: $2"
}

# A window manager, up and past its start, so that the window it takes is framed.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    pids+=($!)
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window' "the window manager starting"
    sleep 0.5
}

# start_soridora STDERR ARGUMENTS...: the program in the background as $pid
# (through the command in $run_with, where one is set), its window as
# $window once it shows.
run_with=(env)
start_soridora() {
    local stderr=$1
    shift
    "${run_with[@]}" "$soridora" "$@" 2>"$stderr" &
    pid=$!
    pids+=($pid)
    find_window
}

find_window() {
    window=$(timeout 10 xdotool search --sync --all --pid "$pid" --class '^soridora$' | head -n 1) ||
        fail "no window of soridora within 10 s"
}

geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }

# The program still running ends within 5 s; its status in $status.
wait_end() {
    for attempt in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "still running 5 s after ${1:-it was asked to end}"
    status=0
    wait "$pid" || status=$?
}

# Terminates the program; it must end with status 0.
end_soridora() {
    kill -TERM "$pid"
    wait_end "SIGTERM"
    [ "$status" -eq 0 ] || fail "soridora ended with status $status"
}
