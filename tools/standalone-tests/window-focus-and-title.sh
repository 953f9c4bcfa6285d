#!/usr/bin/env bash
# The program's windows as the desktop and the keyboard meet them, on a private X server with
# openbox: both windows (the main one and, with "CPU.txt", the CPU meter) carry their EWMH name, so
# that wmctrl lists them titled "Velorin-arp"; the main window, focused by the window manager as it
# opens, takes the editor's keys at once ("2" picks the pencil, F1 opens the manual), and again
# after a click on its "Options" button and after another window had the focus.
#
# The manual opens through xdg-open; a fake one first on PATH notes what it was asked to open.
#
# Usage: window-focus-and-title.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$work/opened.txt" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
mkdir -p "$HOME/Desktop/TarnwellDev"
touch "$HOME/Desktop/TarnwellDev/CPU.txt"

start_x
start_jack
start_program 2
sleep 1
windows=$(program_window 2) || exit 1
main_and_meter_windows

for w in $main $small; do
    name=$(xprop -id "$w" _NET_WM_NAME)
    [ "$name" = '_NET_WM_NAME(UTF8_STRING) = "Velorin-arp"' ] || fail "window $w has $name"
done
listed=$(wmctrl -l | grep -c ' Velorin-arp$')
[ "$listed" -eq 2 ] || fail "wmctrl lists $listed windows titled Velorin-arp, not 2: $(wmctrl -l)"

# Waits until the window manager has made the main window the active one; the pointer then goes
# to the screen's corner, where it lights nothing up.
expect_main_active() {
    local end=$((SECONDS + wait_limit))
    until [ "$(xdotool getactivewindow 2> /dev/null)" = "$main" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "$1"
        sleep 0.1
    done
    xdotool mousemove 0 0
}

# The main window, shown last, has the focus from the window manager; nothing clicked it.
expect_main_active "the window manager did not focus the main window"

read_geometry "$main"
x=$win_x
y=$win_y
border=$(( (win_width - 500) / 2 ))
left=$((x + border))
top=$((y + border + 26))

# The tool bar's cursor and pencil buttons, a pixel inside the top-left corner of each: the
# chosen tool's button is lit, the other dark.
tools() {
    screenshot "$1"
    convert "$shots/$1.png" -format "%[pixel:p{$((left + 316)),$((top + 96))}] %[pixel:p{$((left + 351)),$((top + 96))}]" info:
}

# Waits until the lit button moved: the two pixels of `before` change places.
expect_tool_switch() {
    local before=$1 name=$2 after end=$((SECONDS + wait_limit))
    read -r cursor pencil <<< "$before"
    [ "$cursor" != "$pencil" ] || fail "the tool buttons look alike ($before) before $name"
    while :; do
        sleep 0.2
        after=$(tools "$name")
        [ "$after" = "$pencil $cursor" ] && return 0
        [ "$SECONDS" -lt "$end" ] || fail "$name: the tool buttons show $after, not $pencil $cursor"
    done
}

# Waits until the manual has been opened n times.
expect_manual_opened() {
    local n=$1 name=$2 end=$((SECONDS + wait_limit))
    until [ "$(grep -c Manual "$work/opened.txt" 2> /dev/null)" = "$n" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "$name: the manual was opened $(grep -c Manual "$work/opened.txt" 2> /dev/null) times, not $n"
        sleep 0.1
    done
}

sleep 0.5
before=$(tools focus-before-2)
xdotool key 2
expect_tool_switch "$before" focus-after-2
xdotool key F1
expect_manual_opened 1 "F1 in the window as it opened"

# A click on the title bar's Options button, its menu closed again, then another window in front
# and the main window activated again.
xdotool mousemove $((x + border + 30)) $((y + border + 14)) click 1
sleep 0.5
xdotool key Escape
sleep 0.3
wmctrl -i -a "$small" || fail "wmctrl cannot activate the CPU meter window"
sleep 0.3
wmctrl -i -a "$main" || fail "wmctrl cannot activate the main window"
expect_main_active "the main window did not become active again"
sleep 0.3
before=$(tools focus-again-before-1)
xdotool key 1
expect_tool_switch "$before" focus-again-after-1
xdotool key F1
expect_manual_opened 2 "F1 in the window activated again"

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
echo "PASS: both windows named Velorin-arp; 2, 1 and F1 taken on opening and after activating again"
