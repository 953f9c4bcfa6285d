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

start_program 2
sleep 1.5
windows=$(program_window 2) || exit 1
main_and_meter_windows
# Both open centred, and the main window, shown last, lies over the meter: bring the meter up.
wmctrl -i -a "$small" || fail "wmctrl cannot raise the CPU meter window"
# White text on the dark window: some pixels of the meter are bright once it has been drawn.
end=$((SECONDS + wait_limit))
while :; do
    sleep 0.3
    import -window "$small" "$shots/cpu-window.png" 2> /dev/null || fail "no screenshot"
    bright=$(convert "$shots/cpu-window.png" -colorspace Gray -threshold 60% -format "%[fx:mean*w*h]" info:)
    [ "${bright%.*}" -gt 50 ] && break
    [ "$SECONDS" -lt "$end" ] || fail "the CPU meter window shows no text"
done
screenshot cpu-window-desktop

end_program wmctrl -i -c "$small"
[ "$exit_status" = 0 ] || fail "closing the CPU meter window ended with status $exit_status"
grep -q 'name="filterstate"' "$settings_file" || fail "closing the CPU meter window did not store the state"
echo "PASS: CPU meter window $small with text, closing it quit with status 0"
