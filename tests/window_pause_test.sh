#!/usr/bin/env bash
# Pause in the real window, under a virtual display: Pause in the middle of
# a sweep holds the picture still, Pause again goes on, and the run leaves
# the trace of the same keys without the pause.
# Usage (under tests/virtual_display.sh): window_pause_test.sh SORIDORA OUTPUT_DIR
source "$(dirname "$0")/window_common.sh"
soridora=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
lesson=(--solid prism --speed 1 --spacing 3 --height 1)
"$soridora" --headless "${lesson[@]}" --keys "a a a a a a a" --trace "$out/headless.trace"

start_soridora "$out/window.stderr" "${lesson[@]}" --scale 1 --trace "$out/window.trace"
xdotool windowfocus --sync "$window"
sleep 1
for prompt in 1 2 3 4 5 6 7; do xdotool key a; done  # typed ahead: each answers its prompt in turn
sleep 1.5
xdotool key Pause
sleep 0.3
import -window "$window" "$out/paused-1.png"
sleep 1
import -window "$window" "$out/paused-2.png"
xdotool key Pause
cmp -s "$out/paused-1.png" "$out/paused-2.png" || fail "the picture moved while paused"
sleep 6
import -window "$window" "$out/after.png"
cmp -s "$out/paused-2.png" "$out/after.png" && fail "the picture did not go on after the pause"
end_soridora
cmp "$out/headless.trace" "$out/window.trace" || fail "the paused run's trace differs from the run's without a pause"
echo "paused mid-sweep, held still, went on, and left the trace of the run without a pause"
