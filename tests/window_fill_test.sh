#!/usr/bin/env bash
# The window on the whole of a projector's screen, under a virtual display of
# that size with a window manager: the picture fills it, sharp, and a lesson
# driven by mouse clicks alone (the captions, then anywhere at the prompts)
# leaves the trace and the picture of the same keys.
# Usage (under tests/virtual_display.sh): window_fill_test.sh SORIDORA FILL_COMPARE OUTPUT_DIR WIDTH HEIGHT
source "$(dirname "$0")/window_common.sh"
soridora=$1 fill_compare=$2 out=$3 width=$4 height=$5
rm -rf "$out"
mkdir -p "$out"
keys="1 Enter 1 Enter 1 Enter 1 Enter 1 Enter Enter Enter Enter Enter Enter Enter Enter"
"$soridora" --headless --keys "$keys" --png "$out/headless.png" --trace "$out/headless.trace"

# The window manager is up (and past its start) before the window asks it for the whole screen.
start_window_manager
start_soridora "$out/window.stderr" --fullscreen --pass-us 0 --trace "$out/window.trace"
for attempt in $(seq 50); do
    xdotool getwindowgeometry "$window" | grep -q "Geometry: ${width}x${height}" && break
    sleep 0.1
done
xdotool getwindowgeometry "$window" | grep -q "Geometry: ${width}x${height}" ||
    { echo "the window does not cover the screen:"; xdotool getwindowgeometry "$window"; exit 1; }

read -r left top shown_width shown_height < <("$fill_compare" place "$width" "$height")
# Clicks at a text cell of the picture (column, row), or at a picture pixel.
click_cell() { click_pixel $(($1 * 8 + 4)) $(($2 * 16 + 8)); }
click_pixel() {
    xdotool mousemove $((left + $1 * shown_width / 640)) $((top + $2 * shown_height / 400)) click 1
    sleep 0.4
}
sleep 0.5
click_cell 9 7    # main menu: the label of 母線の移動シミュ－レション
click_cell 16 7   # line menu: 角柱
click_cell 30 7   # speed: 速い
click_cell 30 12  # spacing: 狭い
click_cell 30 17  # height: 低い
for prompt in 1 2 3 4 5 6 7; do click_pixel 320 300; done

for attempt in $(seq 25); do
    import -window root "$out/screen.png"
    "$fill_compare" "$out/headless.png" "$out/screen.png" 2>/dev/null && break
    sleep 0.2
done
end_soridora
cmp "$out/headless.trace" "$out/window.trace" || fail "the clicks did not give the trace of the keys"
"$fill_compare" "$out/headless.png" "$out/screen.png"
echo "at $width x $height the picture fills the screen, sharp, and clicks drove the lesson as keys do"
