#!/usr/bin/env bash
# What the window does for itself, under a virtual display with a window
# manager: Alt+Enter toggles fullscreen, F12 saves the picture in the XDG
# pictures folder, neither reaches the program; and a close request from
# outside in the middle of an animation ends the program at once, status 0.
# Usage (under tests/virtual_display.sh): window_host_test.sh SORIDORA PNG_COMPARE CLOSE_REQUEST OUTPUT_DIR
source "$(dirname "$0")/window_common.sh"
soridora=$1 png_compare=$2 close_request=$3 out=$4
rm -rf "$out"
mkdir -p "$out/home/.config" "$out/home/Bilder"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$out/home/.config/user-dirs.dirs"

start_window_manager
"$soridora" --headless --png "$out/headless.png"

run_with=(env HOME="$out/home")
start_soridora "$out/window.stderr" --scale 2 --trace "$out/window.trace"

wait_for 'xdotool windowactivate --sync "$window" 2>/dev/null' "the window manager activating the window"
wait_for 'import -window "$window" "$out/shown.png" && "$png_compare" "$out/headless.png" "$out/shown.png" 2 2>/dev/null' \
    "the title screen in the window"
windowed=$(geometry)
xdotool key alt+Return
wait_for '[ "$(geometry)" = 1600x1200 ]' "fullscreen after Alt+Enter (still $(geometry))"
xdotool key alt+Return
wait_for '[ "$(geometry)" = "$windowed" ]' "back to $windowed after Alt+Enter again"

xdotool key F12
wait_for 'ls "$out"/home/Bilder/soridora-*.png >/dev/null 2>&1' "a picture in the pictures folder after F12"
picture=$(ls "$out"/home/Bilder/soridora-*.png)
[[ "$(basename "$picture")" =~ ^soridora-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "picture named $picture"
"$png_compare" "$out/headless.png" "$picture" 1
grep -q "saved the picture as $picture" "$out/window.stderr" || fail "no message names $picture"

# The prism at the slowest speed; close it during the first sweep.
for key in Return Return 3 Return Return Return a a; do xdotool key "$key"; done
sleep 1
"$close_request" "$window"
for attempt in $(seq 20); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running 2 s after the close request"
status=0
wait $pid || status=$?
[ "$status" -eq 0 ] || fail "soridora ended with status $status"
[ "$(tail -n 1 "$out/window.trace")" = CLOSE ] || fail "the trace ends with $(tail -n 1 "$out/window.trace")"
[[ "$(tail -n 2 "$out/window.trace" | head -n 1)" == POLL* ]] || fail "the close came outside a pause"
inputs=$(grep -c '^INPUT' "$out/window.trace")
[ "$inputs" -eq 8 ] || fail "the program took $inputs keys, not the 8 typed for it"
echo "fullscreen, picture, keys kept from the program and close request all as they should be"
