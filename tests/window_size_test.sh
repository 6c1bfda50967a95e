#!/usr/bin/env bash
# The window as it opens on a screen of WIDTH x HEIGHT with a window manager:
# the picture's shape, the whole frame (title bar and borders) inside the
# screen, and the client at least 70% of the screen's width where the
# screen's height leaves room for it; the mark in its corner (the name of a
# picture saved by F12) at least a fortieth of its height.
# Usage (under tests/virtual_display.sh): window_size_test.sh SORIDORA OUTPUT_DIR WIDTH HEIGHT
source "$(dirname "$0")/window_common.sh"
soridora=$1 out=$2 width=$3 height=$4
rm -rf "$out"
mkdir -p "$out/home/.config" "$out/home/Bilder"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$out/home/.config/user-dirs.dirs"

start_window_manager
run_with=(env HOME="$out/home")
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

# The mark's dark box (and its ink) down a column that every size of it crosses.
wait_for 'xdotool windowactivate --sync "$window" 2>/dev/null' "the window manager activating the window"
xdotool key F12
wait_for 'grep -q "saved the picture" "$out/stderr"' "a picture saved by F12"
import -window "$window" "$out/marked.png"
mark=$(convert "$out/marked.png" -crop 1x$((client_height / 4))+20+0 txt:- |
    grep -ciE '#(202020|FFFF55)')
end_soridora
echo "on $width x $height: client $client_width x $client_height at $x,$y; frame $left $right $top $bottom; mark $mark high"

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
[ $((mark * 40)) -ge "$client_height" ] || fail "the mark is $mark pixels high, under a fortieth of $client_height"
echo "the window fits the screen with its frame, at $client_width x $client_height, its mark $mark high"
