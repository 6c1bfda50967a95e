#!/usr/bin/env bash
# A recording in the window: Shift+F12 starts it and stops it, the GIF lands
# in the XDG pictures folder under a picture's name, the window and its
# standard error name it, and its last frame is the picture shown; a
# recording still going when the program is terminated is kept.
# Usage (under tests/virtual_display.sh): window_record_test.sh SORIDORA PNG_COMPARE GIF_LAST_FRAME OUTPUT_DIR
source "$(dirname "$0")/window_common.sh"
soridora=$1 png_compare=$2 gif_last_frame=$3 out=$4
keys=(Down 2 Up)
rm -rf "$out"
mkdir -p "$out/home/.config" "$out/home/Bilder"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$out/home/.config/user-dirs.dirs"
"$soridora" --headless --keys "${keys[*]}" --png "$out/headless.png"

run_with=(env HOME="$out/home")
failure_details='cat "$out/window.stderr"'
start_soridora "$out/window.stderr" --scale 1
xdotool windowfocus --sync "$window"

xdotool key shift+F12
wait_for 'grep -q "recording into" "$out/window.stderr"' "a recording started by Shift+F12"
for key in "${keys[@]}"; do xdotool key "$key"; done
sleep 0.5
xdotool key shift+F12
wait_for 'ls "$out"/home/Bilder/soridora-*.gif >/dev/null 2>&1' "a GIF in the pictures folder after Shift+F12 again"
gif=$(ls "$out"/home/Bilder/soridora-*.gif)
[[ "$(basename "$gif")" =~ ^soridora-[0-9]{8}-[0-9]{6}\.gif$ ]] || fail "recording named $gif"
grep -q "saved the recording as $gif" "$out/window.stderr" || fail "no message names $gif"
"$gif_last_frame" "$gif" "$out/last.png"
# The picture shown once the notice of the name has gone.
wait_for 'import -window "$window" "$out/shown.png" && "$png_compare" "$out/last.png" "$out/shown.png" 1 2>/dev/null' \
    "the window showing the GIF's last frame"
"$png_compare" "$out/headless.png" "$out/last.png" 1
ls "$out"/home/Bilder | grep -v '\.gif$' && fail "a file left beside the GIF"
end_soridora

# A recording still going when a terminate signal comes is kept.
start_soridora "$out/terminated.stderr" --scale 1
xdotool windowfocus --sync "$window"
xdotool key shift+F12
wait_for 'grep -q "recording into" "$out/terminated.stderr"' "a second recording started by Shift+F12"
end_soridora
[ "$(ls "$out"/home/Bilder/soridora-*.gif | wc -l)" -eq 2 ] || fail "the recording going at SIGTERM was not kept"
grep -q "saved the recording as" "$out/terminated.stderr" || fail "no message names the recording kept at SIGTERM"
echo "the window's recording holds what it showed, and one going at SIGTERM is kept"
