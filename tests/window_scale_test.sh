#!/usr/bin/env bash
# A --scale larger than the display holds: the window comes at the largest
# scale that fits, and one line says so.
# Usage (under tests/virtual_display.sh on a 1600 x 1200 screen): window_scale_test.sh SORIDORA OUTPUT_DIR
source "$(dirname "$0")/window_common.sh"
soridora=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

start_soridora "$out/stderr" --scale 16
size=$(geometry)
end_soridora
[ "$size" = 1280x800 ] || fail "the window is $size, not 1280x800 (--scale 2)"
expected="soridora: --scale 16 does not fit the display's 1600 x 1200; using --scale 2"
grep -qxF "$expected" "$out/stderr" || { echo "standard error says:"; cat "$out/stderr"; exit 1; }
[ "$(grep -c scale "$out/stderr")" -eq 1 ] || fail "more than one line about the scale"
echo "--scale 16 came down to 2 on a 1600 x 1200 display, with one line saying so"
