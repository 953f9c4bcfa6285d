#!/usr/bin/env bash
# Shared part of the standalone program's end-to-end runs, sourced by each: a private X server
# (Xvfb) with a light window manager (openbox), a private JACK server with the dummy driver, and
# helpers to start the program, find its windows and quit it. Run inside tools/fresh-home, so HOME
# is new and empty. Everything started here is stopped when the script ends.
#
# The sourcing script sets: program (the Velorin-Arp binary) and shots (a folder for screenshots).
set -u

work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-standalone.XXXXXX")
id="$$-$RANDOM"
export JACK_DEFAULT_SERVER="velorin-standalone-$id" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
settings_file="$HOME/.config/Tarnwell/Velorin-arp/Velorin-arp.settings"
mkdir -p "$shots"

service_pids=()
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2> /dev/null
    for ((i = ${#service_pids[@]} - 1; i >= 0; i--)); do
        kill "${service_pids[$i]}" 2> /dev/null
        wait "${service_pids[$i]}" 2> /dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 3' INT TERM

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 15 "$log" >&2; }
    done
    exit 1
}

start_x() {
    exec 5> "$work/display"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    service_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    openbox > "$work/openbox.log" 2>&1 &
    service_pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

start_jack() {
    jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
    service_pids+=($!)
    jack_wait -n "velorin-wait-$id" -w -t 10 > "$work/jack_wait.log" 2>&1 || fail "the JACK server did not start"
}

# Starts the program; its output goes to program.log.
start_program() {
    "$program" >> "$work/program.log" 2>&1 &
    app_pid=$!
    started_at=$(date +%s%N)
}

# The ids of the visible windows titled exactly "Velorin-arp".
program_windows() {
    xdotool search --onlyvisible --name '^Velorin-arp$' 2> /dev/null
}

# Waits until n such windows show; prints how long the first one took (ms) to time.log.
wait_for_windows() {
    local n=${1:-1}
    for _ in $(seq 200); do
        if [ "$(program_windows | wc -l)" -ge "$n" ]; then
            echo "window after $(( ($(date +%s%N) - started_at) / 1000000 )) ms" >> "$work/time.log"
            return 0
        fi
        kill -0 "$app_pid" 2> /dev/null || fail "the program ended before its window showed"
        sleep 0.05
    done
    fail "no window titled Velorin-arp after 10 s"
}

# Waits for the program to end and sets exit_status.
wait_for_exit() {
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2> /dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2> /dev/null && fail "the program did not end"
    wait "$app_pid"
    exit_status=$?
    app_pid=
}

# The value of a key in the settings file ("val" attribute), empty when it is missing.
setting() {
    python3 - "$settings_file" "$1" << 'PY'
import sys, xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except Exception:
    sys.exit(0)
for value in root.findall("VALUE"):
    if value.get("name") == sys.argv[2]:
        print(value.get("val") if value.get("val") is not None else ET.tostring(value[0], encoding="unicode") if len(value) else "")
PY
}

screenshot() {
    import -window root "$shots/$1.png" 2> /dev/null || fail "no screenshot"
}
