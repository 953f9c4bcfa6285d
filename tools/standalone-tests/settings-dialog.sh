#!/usr/bin/env bash
# The real program's "Audio/MIDI Settings" dialog, opened from Options > "Audio/MIDI Settings...", on
# a machine without MIDI inputs: the empty "Active MIDI inputs" list shows its grey message,
# "(No MIDI inputs available)", centred in the list's column, in a screenshot of the dialog.
# The dialog window carries its EWMH name (_NET_WM_NAME), as window lists read it, and its buffer
# size row follows a size JACK is told while the dialog is open.
#
# Usage: settings-dialog.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

start_x
start_jack
start_program
sleep 1
window=$(program_window) || exit 1
read_geometry "$window"
border=$(( (win_width - 500) / 2 ))

# Options in the title bar (at (8, 6) inside the window), then its first entry, "Audio/MIDI
# Settings...", by the keyboard; a busy machine may take a while, so each try waits 10 s for the
# dialog before the next.
dialog_window() {
    xdotool search --onlyvisible --name '^Audio/MIDI Settings$' 2> /dev/null | head -n 1
}
dialog=
for attempt in 1 2 3; do
    xdotool mousemove $((win_x + border + 30)) $((win_y + border + 14)) click 1
    sleep 0.5
    xdotool key Down Return
    end=$((SECONDS + 10))
    until dialog=$(dialog_window) && [ -n "$dialog" ] || [ "$SECONDS" -ge "$end" ]; do
        sleep 0.2
    done
    [ -n "$dialog" ] && break
done
[ -n "$dialog" ] || { screenshot settings-dialog-missing; fail "Options > Audio/MIDI Settings... opened no dialog"; }
name=$(xprop -id "$dialog" _NET_WM_NAME)
[ "$name" = '_NET_WM_NAME(UTF8_STRING) = "Audio/MIDI Settings"' ] || fail "the dialog has $name"

# The dialog draws itself after it shows; the message is looked for until it is there.
end=$((SECONDS + wait_limit))
while :; do
    sleep 0.5
    import -window "$dialog" "$shots/settings-dialog.png" 2> /dev/null || fail "no screenshot of the dialog"
    convert "$shots/settings-dialog.png" "$work/dialog.ppm" || fail "cannot convert the screenshot"
    verdict=$(python3 - "$work/dialog.ppm" << 'PY'
import sys
data = open(sys.argv[1], "rb").read()
# A binary PPM: "P6", width, height, maximum value, then RGB bytes.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pixels = data[pos + 1:]
width, height = int(fields[1]), int(fields[2])
# The message's own grey, 0xff808080, where the text covers the list's background: nearly neutral.
grey = []
for y in range(height):
    row = pixels[3 * width * y:3 * width * (y + 1)]
    for x in range(width):
        r, g, b = row[3 * x:3 * x + 3]
        if 0x70 <= min(r, g, b) and max(r, g, b) <= 0x90 and max(r, g, b) - min(r, g, b) <= 8:
            grey.append((x, y))
if len(grey) < 20:
    print("%d grey pixels in the %dx%d dialog" % (len(grey), width, height))
    sys.exit(1)
xs, ys = [p[0] for p in grey], [p[1] for p in grey]
centre = (min(xs) + max(xs)) / 2
# One line of text, centred in the lists' column (35 % to 95 % of the width).
column = (0.35 * width + 0.95 * width) / 2
ok = max(ys) - min(ys) <= 16 and abs(centre - column) <= 12
print("%d grey pixels, x %d-%d (column centre %d), y %d-%d" % (len(grey), min(xs), max(xs), column, min(ys), max(ys)))
sys.exit(0 if ok else 1)
PY
) && break
    [ "$SECONDS" -lt "$end" ] || fail "the empty MIDI input list shows no grey message: $verdict"
done

# JACK told a new buffer size sends the device manager no message: the rate and size rows (below the
# channel lists, clear of the input meter) must follow the device by themselves, and the program must
# keep its JACK client.
size_row="320x60+170+275"
jack_bufsize 512 > "$work/jack_bufsize.log" 2>&1 || fail "jack_bufsize 512 failed"
end=$((SECONDS + wait_limit))
while :; do
    sleep 0.3
    import -window "$dialog" "$shots/settings-dialog-512.png" 2> /dev/null || fail "no screenshot of the dialog"
    crops_differ "$shots/settings-dialog.png" "$shots/settings-dialog-512.png" "$size_row" && break
    [ "$SECONDS" -lt "$end" ] || fail "the buffer size row still shows the old size after jack_bufsize 512"
done
program_has_jack_ports || fail "the program lost its JACK ports after jack_bufsize 512"

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
echo "PASS: $verdict; the size row followed jack_bufsize 512"
