#!/usr/bin/env bash
# The real window under a virtual display: keys typed into it from outside
# with xdotool must leave the same picture as the headless run of those keys.
# Usage (under tests/virtual_display.sh): window_test.sh SORIDORA PNG_COMPARE OUTPUT_DIR SCALE
source "$(dirname "$0")/window_common.sh"
soridora=$1 png_compare=$2 out=$3 scale=$4
keys=(Down 2 Up)
mkdir -p "$out"
rm -f "$out"/window.trace "$out"/window.png

"$soridora" --headless --keys "${keys[*]}" --png "$out/headless.png"

start_soridora "$out/window.stderr" --scale "$scale" --trace "$out/window.trace"
xdotool windowfocus --sync "$window"
for key in "${keys[@]}"; do xdotool key "$key"; done

# Look at the window until it shows the picture of the last key, for up to 10 s.
for attempt in $(seq 50); do
    import -window "$window" "$out/window.png"
    "$png_compare" "$out/headless.png" "$out/window.png" "$scale" 2>/dev/null && break
    sleep 0.2
done
end_soridora
inputs=$(grep -c '^INPUT' "$out/window.trace")
[ "$inputs" -eq ${#keys[@]} ] || fail "the window took $inputs keys of ${#keys[@]}"
"$png_compare" "$out/headless.png" "$out/window.png" "$scale"
echo "the window's picture at scale $scale matches the headless picture"
# The virtual display has no sound: the program says so in one line, and no
# library adds lines of its own.
lines=$(wc -l <"$out/window.stderr")
[ "$lines" -le 1 ] || { echo "the terminal shows $lines lines:"; cat "$out/window.stderr"; exit 1; }
