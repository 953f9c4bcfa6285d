#!/usr/bin/env bash
# The real program on a private X server with openbox and a private JACK server, in a fresh HOME:
# one window titled "Velorin-arp" showing a 500 x 500 editor below the window's own title bar with
# its "Options" button; the arpeggiator switched off by a click and the window moved by the window
# manager, a window-manager close quits with status 0 and leaves the settings keys with that state
# and place; a second start shows the window there with the arpeggiator still off, and SIGTERM quits
# it the same way. Both runs differ from the defaults (on, centred), so the second run can only
# pass when the program restores what the first one saved.
#
# Usage: window-and-quit.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

# The editor's power switch of the arpeggiator (the icon left of "ARP"), in editor pixels at 500.
power_x=218
power_y=102
# Where the first run moves the window: far from the centred place (389, 248 on this screen).
moved_x=100
moved_y=80

# The mean grey level of the piano roll in a fresh screenshot, the pointer away from the window:
# the roll is dimmed while the arpeggiator is off.
roll_brightness() {
    xdotool mousemove 1270 1010
    sleep 0.3
    locate
    screenshot "$1"
    convert "$shots/$1.png" -crop "440x190+$((x + border + 40))+$((y + border + 26 + 125))" -colorspace Gray -format "%[fx:mean]" info:
}

# Whether the first number is below the second.
below() {
    python3 -c "import sys; sys.exit(0 if float('$1') < float('$2') else 1)"
}

start_x
start_jack

start_program
sleep 1
window=$(program_window) || exit 1
locate
width=$win_width
height=$win_height
# The editor is 500 x 500; the window adds its border and its 26-pixel title bar.
border=$(( (width - 500) / 2 ))
[ "$border" -ge 0 ] && [ "$border" -le 4 ] && [ "$height" -eq $((500 + 26 + 2 * border)) ] \
    || fail "window is ${width}x${height}, not a 500x500 editor under a title bar"
screenshot window-and-quit-first
# The "Options" button sits in the title bar, at (8, 6) inside the window: it is there to press.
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

# A changed state and place, both by real input: a click on the power switch, then a move by the
# window manager.
lit=$(roll_brightness window-and-quit-arp-on)
locate
xdotool mousemove $((x + border + power_x)) $((y + border + 26 + power_y)) click 1
end=$((SECONDS + wait_limit))
until dimmed=$(roll_brightness window-and-quit-arp-off) && below "$dimmed" "$(python3 -c "print($lit * 0.6)")"; do
    [ "$SECONDS" -lt "$end" ] || fail "a click on the power switch left the piano roll lit ($lit, now $dimmed)"
done
xdotool windowmove "$window" "$moved_x" "$moved_y"
end=$((SECONDS + wait_limit))
until locate && [ "$x,$y" = "$moved_x,$moved_y" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the window manager left the window at $x,$y"
    sleep 0.1
done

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
[ "$x1,$y1" = "$moved_x,$moved_y" ] || fail "the settings hold the place $x1,$y1, not the one the window was moved to"

start_program
sleep 1
window=$(program_window) || exit 1
locate
[ "$x,$y" = "$moved_x,$moved_y" ] || fail "the second run opened the window at $x,$y, not where the first one left it"
restored=$(roll_brightness window-and-quit-second)
# Halfway between the lit and the dimmed roll of the first run.
below "$restored" "$(python3 -c "print(($lit + $dimmed) / 2)")" \
    || fail "the second run shows the arpeggiator on (piano roll $restored; lit $lit, dimmed $dimmed)"
end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
[ "$(setting filterstate)" = "$state1" ] || fail "the second run did not restore the saved state"
[ "$(setting windowX),$(setting windowY)" = "$x1,$y1" ] || fail "the window moved from $x1,$y1 to $(setting windowX),$(setting windowY)"

echo "PASS: $(cat "$work/time.log" | tr '\n' ' ')window ${width}x${height} moved to $x1,$y1 and back there with the arpeggiator off (roll $lit lit, $dimmed dimmed, $restored restored), closed and terminated with status 0"
