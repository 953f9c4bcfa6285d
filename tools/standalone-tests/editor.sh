#!/usr/bin/env bash
# The product editor in the real program on a private X server with openbox: at 500 x 500, with no
# "Warning" box, the first pattern preview carries the current slot's white outline; dragged to
# 1000 x 1000 the editor follows; F2 brings it back to 500 x 500.
#
# Usage: editor.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

# The editor's side, from the window's width.
editor_side() {
    local w
    w=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
    echo $((w - 2 * border))
}

# Waits until the editor is `side` wide.
expect_side() {
    local end=$((SECONDS + wait_limit))
    until [ "$(editor_side)" -eq "$1" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "$2: the editor is $(editor_side) wide, not $1"
        sleep 0.1
    done
}

# Waits until the pixel at editor coordinates (x, y) of a fresh screenshot is white.
expect_white() {
    local name=$1 px=$2 py=$3 colour end=$((SECONDS + wait_limit))
    while :; do
        sleep 0.3
        locate
        screenshot "$name"
        colour=$(convert "$shots/$name.png" -format "%[pixel:p{$((x + border + px)),$((y + border + 26 + py))}]" info:)
        [ "$colour" = "srgb(255,255,255)" ] && return 0
        [ "$SECONDS" -lt "$end" ] || fail "the current slot's outline is $colour in $name"
    done
}

start_x
start_jack

start_program
sleep 1
window=$(program_window) || exit 1
width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
border=$(( (width - 500) / 2 ))
[ "$(editor_side)" -eq 500 ] || fail "the editor is $(editor_side) wide, not 500"
# Every picture, drawing and font the editor names is there: no "Warning" box opened.
[ -z "$(xdotool search --name '^Warning$' 2> /dev/null)" ] || fail "a Warning box opened"

# The first preview box's outline, a pixel inside its corner: 1.7 % + a tenth of an eighth of 97 %
# across, 8 % + a tenth of 8 % down.
expect_white editor-500 15 45

xdotool windowsize "$window" $((1000 + 2 * border)) $((1000 + 26 + 2 * border))
expect_side 1000 "after the resize"
expect_white editor-1000 30 89

# F2 with the editor focused: back to the default size.
locate
xdotool mousemove $((x + border + 500)) $((y + border + 26 + 900)) click 1
sleep 0.3
xdotool key F2
expect_side 500 "after F2"
screenshot editor-after-f2

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
echo "PASS: $(cat "$work/time.log" | tr '\n' ' ')500, resized to 1000, F2 back to 500"
