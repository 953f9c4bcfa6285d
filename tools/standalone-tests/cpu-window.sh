#!/usr/bin/env bash
# With "CPU.txt" in the developer folder a second window titled "Velorin-arp" shows "CPU: N%";
# closing it quits the program like any quit request.
#
# Usage: cpu-window.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

start_x
start_jack
mkdir -p "$HOME/Desktop/TarnwellDev"
touch "$HOME/Desktop/TarnwellDev/CPU.txt"

start_program
wait_for_windows 2
sleep 1.5
[ "$(program_windows | wc -l)" -eq 2 ] || fail "not two windows titled Velorin-arp"
small=""
for w in $(program_windows); do
    size=$(xwininfo -id "$w" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = 200x200 ] && small=$w
done
[ -n "$small" ] || fail "no 200x200 CPU meter window"
# It opens in the middle of the screen, where the main window may come to lie over it (the editor
# takes the keyboard focus, and openbox raises the focused window): bring it to the front first.
wmctrl -i -a "$small"
sleep 0.3
import -window "$small" "$shots/cpu-window.png" 2> /dev/null || fail "no screenshot"
# White text on the dark window: some pixels of the meter are bright.
bright=$(convert "$shots/cpu-window.png" -colorspace Gray -threshold 60% -format "%[fx:mean*w*h]" info:)
[ "${bright%.*}" -gt 50 ] || fail "the CPU meter window shows no text"
screenshot cpu-window-desktop

wmctrl -i -c "$small"
wait_for_exit
[ "$exit_status" = 0 ] || fail "closing the CPU meter window ended with status $exit_status"
grep -q 'name="filterstate"' "$settings_file" || fail "closing the CPU meter window did not store the state"
echo "PASS: CPU meter window $small with text, closing it quit with status 0"
