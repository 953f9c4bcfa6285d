#!/usr/bin/env bash
# The product editor in the real program on a private X server with openbox: at 500 x 500, with no
# "Warning" box, the first pattern preview carries the current slot's white outline; dragged to
# 1000 x 1000 the editor follows; F2 brings it back to 500 x 500.
#
# Usage: editor.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

# The colour of a pixel of the window's editor, at editor coordinates.
editor_pixel() {
    convert "$shots/$1.png" -format "%[pixel:p{$((x + border + $2)),$((y + border + 26 + $3))}]" info:
}

# Where the window is now (openbox moves a window that grows past the screen's edge).
locate() {
    local geometry
    geometry=$(xwininfo -id "$window")
    x=$(awk '/Absolute upper-left X:/ { print $4 }' <<< "$geometry")
    y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<< "$geometry")
}

# The editor's side, from the window's width.
editor_side() {
    local w
    w=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
    echo $((w - 2 * border))
}

start_x
start_jack

start_program
wait_for_windows 1
sleep 1.5
window=$(program_windows | head -n 1)
width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
border=$(( (width - 500) / 2 ))
locate
[ "$(editor_side)" -eq 500 ] || fail "the editor is $(editor_side) wide, not 500"
# Every picture, drawing and font the editor names is there: no "Warning" box opened.
[ -z "$(xdotool search --name '^Warning$' 2> /dev/null)" ] || fail "a Warning box opened"

screenshot editor-500
# The first preview box's outline, a pixel inside its corner: 1.7 % + a tenth of an eighth of 97 %
# across, 8 % + a tenth of 8 % down.
white=$(editor_pixel editor-500 15 45)
[ "$white" = "srgb(255,255,255)" ] || fail "the current slot's outline is $white at 500 x 500"

xdotool windowsize "$window" $((1000 + 2 * border)) $((1000 + 26 + 2 * border))
sleep 1
[ "$(editor_side)" -eq 1000 ] || fail "after resizing the editor is $(editor_side) wide, not 1000"
locate
screenshot editor-1000
white=$(editor_pixel editor-1000 30 89)
[ "$white" = "srgb(255,255,255)" ] || fail "the current slot's outline is $white at 1000 x 1000"

# F2 with the editor focused: back to the default size.
xdotool mousemove $((x + border + 500)) $((y + border + 26 + 900)) click 1
sleep 0.3
xdotool key F2
sleep 1
[ "$(editor_side)" -eq 500 ] || fail "after F2 the editor is $(editor_side) wide, not 500"
screenshot editor-after-f2

kill -TERM "$app_pid"
wait_for_exit
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
echo "PASS: $(cat "$work/time.log" | tr '\n' ' ')500, resized to 1000, F2 back to 500"
