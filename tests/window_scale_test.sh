#!/usr/bin/env bash
# A --scale larger than the display holds: the window comes at the largest
# scale that fits, and one line says so.
# Usage (under xvfb-run on a 1600 x 1200 screen): window_scale_test.sh SORIDORA OUTPUT_DIR
set -euo pipefail
soridora=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

"$soridora" --scale 16 2>"$out/stderr" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(timeout 10 xdotool search --sync --pid $pid --name '^soridora$' | head -n 1)
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
kill -TERM $pid
wait $pid
trap - EXIT
[ "$geometry" = 1280x800 ] || { echo "the window is $geometry, not 1280x800 (--scale 2)"; exit 1; }
expected="soridora: --scale 16 does not fit the display's 1600 x 1200; using --scale 2"
grep -qxF "$expected" "$out/stderr" || { echo "standard error says:"; cat "$out/stderr"; exit 1; }
[ "$(grep -c scale "$out/stderr")" -eq 1 ] || { echo "more than one line about the scale"; exit 1; }
echo "--scale 16 came down to 2 on a 1600 x 1200 display, with one line saying so"
