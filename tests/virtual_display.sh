#!/usr/bin/env bash
# Runs a command under a virtual X display of its own, as xvfb-run does, but
# with the display number chosen by the server itself (-displayfd): runs side
# by side never land on one display, as xvfb-run -a's look at the lock files
# lets two of them do (the second's window manager then fails to connect and
# its window stays unmanaged).  The server never resets when its last
# client goes (-noreset), so that a test that starts the program again never
# meets a server in the middle of its reset, refusing connections.
# Usage: virtual_display.sh "SERVER_ARGUMENTS" COMMAND [ARGUMENTS...]
set -euo pipefail
read -r -a server_arguments <<<"$1"
shift

log=$(mktemp -t soridora-display.XXXXXXXX)
exec {number_pipe}< <(exec Xvfb -displayfd 1 -nolisten tcp -noreset "${server_arguments[@]}" 2>"$log")
server=$!
trap 'kill -TERM "$server" 2>/dev/null || true; rm -f "$log"' EXIT

# The server writes its number once it takes connections.
if ! read -r -t 20 -u "$number_pipe" number; then
    echo "the virtual display did not start within 20 s:" >&2
    cat "$log" >&2
    exit 1
fi

status=0
env -u XAUTHORITY -u WAYLAND_DISPLAY DISPLAY=":$number" "$@" || status=$?
exit "$status"
