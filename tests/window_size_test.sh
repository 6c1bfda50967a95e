#!/usr/bin/env bash
# The window as it opens on a screen of WIDTH x HEIGHT with a window manager:
# the picture's shape, the whole frame (title bar and borders) inside the
# screen, and the client at least 70% of the screen's width where the
# screen's height leaves room for it.
# Usage (under xvfb-run): window_size_test.sh SORIDORA OUTPUT_DIR WIDTH HEIGHT
source "$(dirname "$0")/window_common.sh"
soridora=$1 out=$2 width=$3 height=$4
rm -rf "$out"
mkdir -p "$out"

start_window_manager
start_soridora "$out/stderr"
# The frame's sides as the window manager says them, once it has framed the window.
extents() { xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' '; }
wait_for '[ -n "$(extents)" ]' "the window manager framing the window"
IFS=, read -r left right top bottom < <(extents)
# Where it stands once it has settled: the same twice in a row.
place() { xdotool getwindowgeometry "$window" | tr '\n' ' '; }
wait_for '[ "$(place)" = "$(sleep 0.2; place)" ]' "the window settling"
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
IFS=x read -r client_width client_height < <(geometry)
end_soridora
echo "on $width x $height: client $client_width x $client_height at $x,$y; frame $left $right $top $bottom"

[ $((client_width * 400)) -le $(((client_height + 1) * 640)) ] && [ $((client_width * 400)) -ge $(((client_height - 1) * 640)) ] ||
    fail "the client is not of the picture's shape"
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] || fail "the frame reaches past the screen's top left"
[ $((x + client_width + right)) -le "$width" ] || fail "the frame reaches past the screen's right"
[ $((y + client_height + bottom)) -le "$height" ] || fail "the frame reaches past the screen's bottom"
# The widest client of the picture's shape that the screen's height allows with this frame.
room=$(( (height - top - bottom) * 640 / 400 ))
wanted=$(( width * 7 / 10 ))
[ "$room" -lt "$wanted" ] && wanted=$(( room * 9 / 10 ))
[ "$client_width" -ge "$wanted" ] || fail "the client is $client_width wide; at least $wanted was wanted"
echo "the window fits the screen with its frame, at $client_width x $client_height"
