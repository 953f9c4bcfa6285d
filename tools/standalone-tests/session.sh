#!/usr/bin/env bash
# Shared part of the standalone program's end-to-end runs, sourced by each: a private X server
# (Xvfb) with a light window manager (openbox), a private JACK server with the dummy driver, and
# helpers to start the program, find its windows and quit it. Run inside tools/fresh-home, so HOME
# is new and empty. Everything started here is stopped when the script ends.
#
# Many runs share one machine (CTest runs them beside each other and beside every other test), and
# JACK has two machine-wide limits that the runs work around:
# - a client's socket in /dev/shm is named after the client and the user alone, not after its
#   server, and the program's two JACK clients have fixed names ("JuceJackDummy" while JUCE lists
#   the devices, then "Velorin-Arp"): two copies opening or closing them at the same moment remove
#   each other's socket, and one of them then runs without its device. The program's start (up to
#   its window) and its end (until it has gone) therefore hold a machine-wide lock;
# - at most 8 JACK servers are registered on a machine at once: a run finding them all taken waits
#   until another run's server has ended.
#
# The sourcing script sets: program (the Velorin-Arp binary) and shots (a folder for screenshots),
# and make_settings (the settings helper) where it starts the program playing.
set -u

work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-standalone.XXXXXX")
id="$$-$RANDOM"
export JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
settings_file="$HOME/.config/Tarnwell/Velorin-arp/Velorin-arp.settings"
mkdir -p "$shots"

# Seconds each wait allows, however busy the machine is. A whole run, with the lock wait it may be
# in when its own limit comes, stays below CTest's limit (tests/standalone/CMakeLists.txt), so
# that it always stops its servers itself.
wait_limit=30
jack_slot_limit=60
lock_limit=20
run_limit=95

# The lock of the program's JACK clients, kept open on descriptor 9; every process this script
# starts in the background gets it closed, so that only the script holds the lock.
exec 9> "/dev/shm/velorin-jack-clients-$(id -u).lock"

service_pids=()
app_pid=
watchdog_pid=
cleanup() {
    [ -n "$watchdog_pid" ] && kill "$watchdog_pid" 2> /dev/null
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2> /dev/null
    # TERM, never KILL: a killed JACK server keeps its machine-wide registration.
    for ((i = ${#service_pids[@]} - 1; i >= 0; i--)); do
        kill "${service_pids[$i]}" 2> /dev/null
        wait "${service_pids[$i]}" 2> /dev/null
    done
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 15 "$log" >&2; }
    done
    exit 1
}

trap cleanup EXIT
trap 'fail "stopped by a signal (a run that takes longer than $run_limit s stops itself)"' INT TERM
# Ends the run before CTest would kill it, servers and all. Its sleep goes with it.
(trap 'kill $! 2> /dev/null; exit 0' TERM; sleep "$run_limit" & wait $! && kill -TERM $$) > /dev/null 2>&1 9>&- &
watchdog_pid=$!

# The number of non-empty lines of a text.
count_lines() {
    printf '%s' "$1" | grep -c .
}

# Starts Xvfb on a free display, then openbox on it. A display that no client can open, or a window
# manager that ends at once, is started afresh (three times at most); the logs of every attempt
# are kept.
start_x() {
    local attempt xvfb_pid openbox_pid end open_end
    for attempt in 1 2 3; do
        end=$((SECONDS + wait_limit))
        rm -f "$work/display"
        Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5> "$work/display" >> "$work/xvfb.log" 2>&1 9>&- &
        xvfb_pid=$!
        openbox_pid=
        until [ -s "$work/display" ]; do
            kill -0 "$xvfb_pid" 2> /dev/null || fail "Xvfb ended at start"
            [ "$SECONDS" -lt "$end" ] || { kill "$xvfb_pid"; fail "Xvfb did not start"; }
            sleep 0.05
        done
        export DISPLAY=":$(head -n 1 "$work/display")"
        open_end=$((SECONDS + 10))
        until xprop -root > /dev/null 2>&1 || [ "$SECONDS" -ge "$open_end" ]; do
            sleep 0.05
        done
        if xprop -root > /dev/null 2>&1; then
            echo "--- attempt $attempt" >> "$work/openbox.log"
            openbox >> "$work/openbox.log" 2>&1 9>&- &
            openbox_pid=$!
            until xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; do
                kill -0 "$openbox_pid" 2> /dev/null || break
                [ "$SECONDS" -lt "$end" ] || { kill "$openbox_pid" "$xvfb_pid"; fail "openbox did not start"; }
                sleep 0.05
            done
            if kill -0 "$openbox_pid" 2> /dev/null; then
                service_pids+=("$xvfb_pid" "$openbox_pid")
                return 0
            fi
        fi
        echo "display $DISPLAY unusable (attempt $attempt), starting afresh" >> "$work/xvfb.log"
        kill "$xvfb_pid" 2> /dev/null
        wait "$xvfb_pid" ${openbox_pid:+"$openbox_pid"} 2> /dev/null
    done
    fail "no usable X display after 3 attempts"
}

# Starts a JACK server of this run's own; when all 8 machine-wide server slots are taken, waits
# for one to come free.
start_jack() {
    export JACK_DEFAULT_SERVER="velorin-standalone-$id"
    local end=$((SECONDS + jack_slot_limit)) jackd_pid
    while :; do
        jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 9>&- &
        jackd_pid=$!
        while kill -0 "$jackd_pid" 2> /dev/null; do
            if jack_wait -n "velorin-wait-$id" -w -t 1 > "$work/jack_wait.log" 2>&1; then
                service_pids+=("$jackd_pid")
                return 0
            fi
            [ "$SECONDS" -lt "$end" ] || { service_pids+=("$jackd_pid"); fail "the JACK server did not start"; }
            sleep 0.1
        done
        wait "$jackd_pid"
        grep -qi "too many servers already active" "$work/jackd.log" || fail "the JACK server did not start"
        [ "$SECONDS" -lt "$end" ] || fail "no free JACK server slot in $jack_slot_limit s (8 servers run on this machine)"
        sleep "0.$((RANDOM % 5 + 5))"
    done
}

lock_jack_clients() {
    flock -w "$lock_limit" 9 || fail "the JACK client lock stayed taken for $lock_limit s"
}

unlock_jack_clients() {
    flock -u 9
}

# Whether the program's JACK client has its output ports on this run's server.
program_has_jack_ports() {
    jack_lsp 2> /dev/null | grep -q '^Velorin-Arp:out_2$'
}

# The ids of the visible windows titled exactly "Velorin-arp".
program_windows() {
    xdotool search --onlyvisible --name '^Velorin-arp$' 2> /dev/null
}

# Starts the program (its output goes to program.log) and waits until n windows (default 1) show,
# writing how long the first took (ms) to time.log; then checks that it plays on this run's JACK
# server. By the time its window shows, the program has opened its audio device.
start_program() {
    local n=${1:-1}
    lock_jack_clients
    "$program" >> "$work/program.log" 2>&1 9>&- &
    app_pid=$!
    local started_at end=$((SECONDS + wait_limit))
    started_at=$(date +%s%N)
    until [ "$(count_lines "$(program_windows)")" -ge "$n" ]; do
        kill -0 "$app_pid" 2> /dev/null || fail "the program ended before its window showed"
        [ "$SECONDS" -lt "$end" ] || fail "fewer than $n windows titled Velorin-arp after $wait_limit s"
        sleep 0.05
    done
    echo "window after $(( ($(date +%s%N) - started_at) / 1000000 )) ms" >> "$work/time.log"
    program_has_jack_ports || fail "the program runs without its JACK device"
    unlock_jack_clients
}

# Starts the program on a settings file whose saved state has the MIDI-file player supplying the
# chords and playing (written by the settings helper in $make_settings), and makes $recorder: jack_rec
# under a name of this run's own, as jack_rec takes its client name from the name it is called by.
start_playing_program() {
    mkdir -p "$(dirname "$settings_file")"
    "$make_settings" "$settings_file" > "$work/make-settings.log" 2>&1 || fail "cannot write the settings file"
    start_program
    recorder="$work/jack_rec-$id"
    ln -s "$(command -v jack_rec)" "$recorder"
}

# The ids of the program's n windows (default 1), one a line. A window that is briefly not viewable
# is waited for; one too many fails the run. Call as `windows=$(program_window) || exit 1`.
program_window() {
    local n=${1:-1} windows count end=$((SECONDS + wait_limit))
    while :; do
        windows=$(program_windows)
        count=$(count_lines "$windows")
        [ "$count" -eq "$n" ] && { echo "$windows"; return 0; }
        [ "$count" -lt "$n" ] || fail "$count windows titled Velorin-arp, not $n"
        [ "$SECONDS" -lt "$end" ] || fail "only $count of $n windows titled Velorin-arp stay visible"
        sleep 0.05
    done
}

# Sets main and small to the program's two windows among the ids in $windows (CPU.txt opens the
# 200 x 200 CPU meter window beside the main one); fails unless both are there.
main_and_meter_windows() {
    small=""
    main=""
    local w width height
    for w in $windows; do
        read -r width height < <(xwininfo -id "$w" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
        if [ "$width" = 200 ] && [ "$height" = 200 ]; then
            small=$w
        # The main window keeps its 500 x 500 editor under its 26-pixel title bar.
        elif [ "$width" -ge 500 ] && [ "$width" -le 508 ] && [ $((height - width)) -eq 26 ]; then
            main=$w
        fi
    done
    [ -n "$small" ] || fail "no 200x200 CPU meter window among $windows"
    [ -n "$main" ] || fail "the other window is not the main window with its 500x500 editor"
}

# Sets win_x, win_y (its absolute upper-left corner), win_width and win_height for a window id.
read_geometry() {
    local geometry
    geometry=$(xwininfo -id "$1") || fail "no geometry of window $1"
    win_x=$(awk '/Absolute upper-left X:/ { print $4 }' <<< "$geometry")
    win_y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<< "$geometry")
    win_width=$(awk '/Width:/ { print $2 }' <<< "$geometry")
    win_height=$(awk '/Height:/ { print $2 }' <<< "$geometry")
}

# Records `seconds` of the program's outputs with $recorder and checks them: more than a second of
# frames, the loudest 100 ms well above silence and, when `max_silent` is given, less than that share
# of frames where both channels are exactly 0 (the synthesiser plays on without rests, so a block
# or a part of one left silent shows as zeros; a missed cycle of a busy machine is a few hundred).
# Prints the figures under `label`; returns 1 when a check fails.
record_outputs() {
    local seconds=$1 label=$2 max_silent=${3:-inf}
    rm -f "$work/out.wav"
    "$recorder" -f "$work/out.wav" -d "$seconds" -b 16 Velorin-Arp:out_1 Velorin-Arp:out_2 > "$work/jack_rec.log" 2>&1 \
        || fail "jack_rec failed at $label"
    python3 - "$work/out.wav" "$label" "$max_silent" << 'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1]) as w:
    channels, frames = w.getnchannels(), w.getnframes()
    data = w.readframes(frames)
samples = struct.unpack("<%dh" % (len(data) // 2), data)
peak = max(abs(s) for s in samples) / 32768.0 if samples else 0.0
window = 4800 * channels
rms = [math.sqrt(sum(s * s for s in samples[i:i + window]) / window) / 32768.0
       for i in range(0, len(samples) - window + 1, window)]
db = lambda v: 20 * math.log10(v) if v > 0 else -999
loud = max(rms) if rms else 0.0
zeros = sum(1 for i in range(0, len(samples) - channels + 1, channels) if not any(samples[i:i + channels]))
zero_share = zeros / frames if frames else 1.0
print("%s: frames=%d channels=%d peak=%.1f dBFS loudest-100ms-rms=%.1f dBFS silent-frames=%.1f%%"
      % (sys.argv[2], frames, channels, db(peak), db(loud), 100 * zero_share))
sys.exit(0 if frames > 48000 and db(loud) > -60 and zero_share < float(sys.argv[3]) else 1)
PY
}

# Whether the `geometry` crops of pictures `a` and `b` differ in any pixel.
crops_differ() {
    local difference
    convert "$1" -crop "$3" +repage "$work/crop-a.png" || fail "cannot crop $1"
    convert "$2" -crop "$3" +repage "$work/crop-b.png" || fail "cannot crop $2"
    difference=$(compare -metric AE "$work/crop-a.png" "$work/crop-b.png" null: 2>&1)
    [ "${difference%% *}" != 0 ]
}

# Sets x and y to the screen place of the window whose id is in $window (the window manager may
# have moved it: openbox moves a window that grows past the screen's edge).
locate() {
    read_geometry "$window"
    x=$win_x
    y=$win_y
}

# Runs a command that quits the program (a close, a signal), waits for the program to end and
# sets exit_status.
end_program() {
    lock_jack_clients
    "$@" || fail "cannot quit the program with: $*"
    local end=$((SECONDS + wait_limit))
    while kill -0 "$app_pid" 2> /dev/null; do
        [ "$SECONDS" -lt "$end" ] || fail "the program did not end"
        sleep 0.05
    done
    # Quietly: a crashed program is expected to end by SIGKILL.
    wait "$app_pid" 2> /dev/null
    exit_status=$?
    app_pid=
    unlock_jack_clients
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
