#!/usr/bin/env bash
# The LV2 plug-in's editor in jalv.gtk3 (Debian's GTK host, which embeds X11 editors through
# suil), on a private X server with openbox and a private JACK server: once a click has given the
# editor the keyboard focus, the host's own shortcut still works from it: Ctrl+Q quits jalv. A
# Space first (suil passes host keys back down to the editor) must not start a loop between the
# two: jalv still runs and quits on the next key.
#
# Usage: jalv-host-keys.sh <path of the .lv2 bundle> <plug-in URI> <screenshot folder>
bundle=${1:?bundle folder}
uri=${2:?plug-in URI}
shots=${3:?screenshot folder}
program=$(command -v jalv.gtk3) || { echo "FAIL: jalv.gtk3 is not installed" >&2; exit 2; }
[ -f "$bundle/manifest.ttl" ] || { echo "FAIL: no LV2 bundle at $bundle" >&2; exit 2; }
# The X and JACK servers and the helpers of the standalone program's runs.
source "$(dirname "$0")/../standalone-tests/session.sh"
export LV2_PATH
LV2_PATH=$(cd "$(dirname "$bundle")" && pwd)

start_x
start_jack

# jalv quits when its standard input closes: it gets a pipe that stays open.
mkfifo "$work/input"
sleep "$run_limit" > "$work/input" 9>&- &
service_pids+=($!)
"$program" "$uri" < "$work/input" > "$work/jalv.log" 2>&1 9>&- &
jalv_pid=$!
service_pids+=("$jalv_pid")

end=$((SECONDS + wait_limit))
until window=$(xdotool search --onlyvisible --name '^Velorin-Arp MIDI$' 2> /dev/null | head -n 1) && [ -n "$window" ]; do
    kill -0 "$jalv_pid" 2> /dev/null || fail "jalv ended before its window showed"
    [ "$SECONDS" -lt "$end" ] || fail "no jalv window after $wait_limit s"
    sleep 0.1
done
sleep 2
read_geometry "$window"
# The editor fills the bottom 500 pixels, under jalv's menu bar: a click into the piano roll's
# lowest row, where the default pattern has no pulse.
xdotool mousemove $((win_x + 250)) $((win_y + win_height - 500 + 325)) click 1
sleep 0.5
screenshot jalv-host-keys

xdotool key space
sleep 1
kill -0 "$jalv_pid" 2> /dev/null || fail "jalv ended after a Space"
xdotool key ctrl+q
end=$((SECONDS + 10))
while kill -0 "$jalv_pid" 2> /dev/null; do
    [ "$SECONDS" -lt "$end" ] || fail "Ctrl+Q typed into the focused editor did not quit jalv"
    sleep 0.1
done
echo "PASS: Ctrl+Q from the focused editor quit jalv, a Space before it did not loop"
