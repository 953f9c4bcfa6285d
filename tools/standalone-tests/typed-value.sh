#!/usr/bin/env bash
# A value typed into a knob's bubble in the real program, with real X pointer and key events on a
# private X server with openbox: a double-click on the sound panel's unison amount knob opens the
# typing field, "0.25" is typed, and a click elsewhere in the editor (not Return) closes the bubble.
# The tool bar's undo then redo must bring the typed value back, so the click recorded it as an undo
# step of its own (the two presses of the double-click record steps that hold the old value); SIGTERM
# then saves the state, whose unison amount must be 0.25. A second run types "0.5" and quits with
# the field still open, by a window-manager close: the saved amount must be 0.5.
#
# Usage: typed-value.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

# The normalised value of a host parameter in the saved "filterstate": the state blob ("VC2!", a
# 32-bit little-endian length, the JSON text) in the framework's own base-64 ("<size>." and six
# bits a character, least significant first).
saved_parameter() {
    python3 - "$(setting filterstate)" "$1" << 'PY'
import json, sys
text, name = sys.argv[1], sys.argv[2]
alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
size, _, digits = text.partition(".")
bits = 0
for i, c in enumerate(digits):
    bits |= alphabet.index(c) << (6 * i)
blob = (bits & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")
if blob[:4] != b"VC2!":
    sys.exit("no state blob")
length = int.from_bytes(blob[4:8], "little")
state = json.loads(blob[8:8 + length].decode("utf-8").rstrip("\0"))
print(state["FlatParams"][name])
PY
}

# Moves the pointer to editor coordinates (x, y) of the 500 x 500 editor.
point_at() {
    xdotool mousemove $((x + border + $1)) $((y + border + 26 + $2))
    sleep 0.2
}

# The knob with its bubble above it, in editor coordinates: a typing field opening, a value
# taken and an undo all change it.
knob_area() {
    echo "90x80+$((x + border + 230))+$((y + border + 26 + 425))"
}

# Waits at most `limit` seconds until the knob area of a new screenshot `name` differs from the one
# of screenshot `before`; fails when `required` is set and it never does.
wait_for_change() {
    local before=$1 name=$2 limit=$3 required=${4:-} end
    end=$((SECONDS + limit))
    while :; do
        sleep 0.2
        screenshot "$name"
        crops_differ "$shots/$before.png" "$shots/$name.png" "$(knob_area)" && return 0
        [ "$SECONDS" -lt "$end" ] || break
    done
    [ -z "$required" ] || fail "$required"
}

start_x
start_jack

# Starts the program and reads its window's place and border.
open_program() {
    start_program
    sleep 1
    window=$(program_window) || exit 1
    locate
    border=$(( (win_width - 500) / 2 ))
}

# Double-clicks the unison amount knob's centre, on the oscillator page of the sound panels, and
# waits for the typing field; `name` prefixes the screenshots.
open_field() {
    local name=$1
    point_at 275 481
    screenshot "$name-start"
    xdotool click --repeat 2 --delay 80 1
    wait_for_change "$name-start" "$name-field" "$wait_limit" "a double-click on the knob opened no typing field"
    sleep 0.3
}

# The saved unison amount must be `expected`; `what` says what was done.
expect_amount() {
    local expected=$1 what=$2 amount
    amount=$(saved_parameter Unison-Amount) || fail "no unison amount in the saved state"
    python3 -c "import sys; sys.exit(0 if abs(float('$amount') - $expected) < 1e-6 else 1)" \
        || fail "the unison amount is $amount, not $expected, after $what"
}

open_program
open_field typed-value
xdotool type --delay 60 "0.25"
sleep 0.3
screenshot typed-value-typed

# Elsewhere: the dark strip left of the "CHORDS" caption, under the bubble's backdrop. The bubble
# goes whatever happens to the value.
point_at 60 355
xdotool click 1
wait_for_change typed-value-typed typed-value-clicked-elsewhere "$wait_limit" "a click elsewhere left the bubble open"

# Undo, then redo, in the tool bar: each turns the knob when there is a step to go to.
point_at 418 102
xdotool click 1
wait_for_change typed-value-clicked-elsewhere typed-value-undone 5
point_at 440 102
xdotool click 1
wait_for_change typed-value-undone typed-value-redone 5

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
expect_amount 0.25 "typing 0.25, a click elsewhere, undo and redo"

open_program
open_field quit-typing
xdotool type --delay 60 "0.5"
sleep 0.3
screenshot quit-typing-typed
end_program wmctrl -i -c "$window"
[ "$exit_status" = 0 ] || fail "a window-manager close ended with status $exit_status"
expect_amount 0.5 "typing 0.5 and closing the window with the field open"
echo "PASS: $(cat "$work/time.log" | tr '\n' ' ')typed 0.25, clicked elsewhere: kept as its own undo step; typed 0.5 and closed: kept"
