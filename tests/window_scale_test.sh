#!/usr/bin/env bash
# A --scale larger than the display holds: the window comes at the largest
# scale that fits, and one line says so; the window holds no pixels beyond
# the picture's own.
# Usage (under tests/virtual_display.sh on a 1600 x 1200 screen): window_scale_test.sh SORIDORA OUTPUT_DIR
source "$(dirname "$0")/window_common.sh"
soridora=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

start_soridora "$out/stderr" --scale 16
size=$(geometry)
# The picture is shown from memory shared with the display, one piece of the
# window's size; none besides it, such as a framebuffer of SDL's that the
# picture never uses.  Counted once the window has stopped looking for a
# window manager's frame (a second after its first frame; none runs here), so
# that a fit made by then is counted too.
shared_pieces() { awk -v pid="$pid" 'NR > 1 && $5 == pid && $4 >= 1280 * 800 * 4' /proc/sysvipc/shm | wc -l; }
wait_for '[ "$(shared_pieces)" -ge 1 ]' "the picture shown from shared memory"
sleep 1.5
pieces=$(shared_pieces)
end_soridora
[ "$pieces" -eq 1 ] || fail "$pieces pieces of shared memory of the window's size, not the picture's one"
[ "$size" = 1280x800 ] || fail "the window is $size, not 1280x800 (--scale 2)"
expected="soridora: --scale 16 does not fit the display's 1600 x 1200; using --scale 2"
grep -qxF "$expected" "$out/stderr" || { echo "standard error says:"; cat "$out/stderr"; exit 1; }
[ "$(grep -c scale "$out/stderr")" -eq 1 ] || fail "more than one line about the scale"
echo "--scale 16 came down to 2 on a 1600 x 1200 display, with one line saying so"
