#!/usr/bin/env bash
# The real program on a private X server with openbox and a private JACK server, in a fresh HOME:
# one window titled "Velorin-arp" showing a 500 x 500 editor below the window's own title bar with
# its "Options" button; a window-manager close quits with status 0 and leaves the settings keys; a
# second start restores "filterstate" and the window position, and SIGTERM quits it the same way.
#
# Usage: window-and-quit.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

start_x
start_jack

start_program
sleep 1
window=$(program_window) || exit 1
geometry=$(xwininfo -id "$window") || fail "no geometry of window $window"
width=$(awk '/Width:/ { print $2 }' <<< "$geometry")
height=$(awk '/Height:/ { print $2 }' <<< "$geometry")
# The editor is 500 x 500; the window adds its border and its 26-pixel title bar.
border=$(( (width - 500) / 2 ))
[ "$border" -ge 0 ] && [ "$border" -le 4 ] && [ "$height" -eq $((500 + 26 + 2 * border)) ] \
    || fail "window is ${width}x${height}, not a 500x500 editor under a title bar"
screenshot window-and-quit-first
# The "Options" button sits in the title bar, at (8, 6) inside the window: it is there to press.
x=$(awk '/Absolute upper-left X:/ { print $4 }' <<< "$geometry")
y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<< "$geometry")
xdotool mousemove $((x + border + 30)) $((y + border + 14)) click 1
# The menu opens against the content view, below the window: the screen there is no longer black
# once it has been drawn, which a busy machine may take a while to do.
end=$((SECONDS + wait_limit))
while :; do
    sleep 0.3
    screenshot window-and-quit-options-menu
    menu=$(convert "$shots/window-and-quit-options-menu.png" -crop "200x60+$x+$((y + height + 2))" -colorspace Gray -format "%[fx:mean]" info:)
    python3 -c "import sys; sys.exit(0 if float('$menu') > 0.05 else 1)" && break
    [ "$SECONDS" -lt "$end" ] || fail "the Options button opened no menu"
done
xdotool key Escape
sleep 0.3

end_program wmctrl -i -c "$window"
[ "$exit_status" = 0 ] || fail "a window-manager close ended with status $exit_status"
[ -f "$settings_file" ] || fail "no settings file at $settings_file"
for key in filterstate windowX windowY midiDevices shouldMuteInput; do
    grep -q "name=\"$key\"" "$settings_file" || fail "the settings file lacks $key"
done
grep -q 'name="audioSetup"' "$settings_file" || fail "the settings file lacks audioSetup"
state1=$(setting filterstate)
x1=$(setting windowX)
y1=$(setting windowY)
[ -n "$state1" ] || fail "filterstate is empty"

start_program
sleep 1
end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
[ "$(setting filterstate)" = "$state1" ] || fail "the second run did not restore the saved state"
[ "$(setting windowX),$(setting windowY)" = "$x1,$y1" ] || fail "the window moved from $x1,$y1 to $(setting windowX),$(setting windowY)"

echo "PASS: $(cat "$work/time.log" | tr '\n' ' ')window ${width}x${height} at $x1,$y1, closed and terminated with status 0"
