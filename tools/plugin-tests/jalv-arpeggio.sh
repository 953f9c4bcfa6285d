#!/usr/bin/env bash
# Plays a held chord into the LV2 plug-in running in jalv (Debian's LV2 host) on a private JACK
# server with the dummy driver, and checks that an arpeggio at the engine tempo comes out.
# The chord comes from jack_midiseq, the output is read by jack_midi_dump. No sound card, display
# or running JACK server is needed; the server is this script's own and goes with it.
#
# Usage: jalv-arpeggio.sh <path of the .lv2 bundle> <plug-in URI>
# Exits 0 when the arpeggio came out, non-zero otherwise.
set -u

bundle=${1:?bundle folder}
uri=${2:?plug-in URI}
rate=48000
period=256
# The default state plays sixteenth notes at 120 BPM when no host clock is given.
bpm=120
step=$((rate * 60 / bpm / 4))
record_seconds=4
# The chord is pressed at the start of every 2 s loop and held for 1.75 s: a press is never missed,
# however late the connection is made in the loop.
loop=$((2 * rate))
hold=$((loop * 7 / 8))

for tool in jackd jack_wait jack_connect jack_midiseq jack_midi_dump jalv; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed" >&2; exit 2; }
done
[ -f "$bundle/manifest.ttl" ] || { echo "FAIL: no LV2 bundle at $bundle" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-jalv.XXXXXX")
# A server of our own: parallel runs (and a user's server) never meet. JACK names a client's socket
# after the client alone, so every client of this run has a name of its own too.
id="$$-$RANDOM"
export JACK_DEFAULT_SERVER="velorin-test-$id"
export JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
export LV2_PATH
LV2_PATH=$(cd "$(dirname "$bundle")" && pwd)

pids=()
jackd_pid=
cleanup() {
    exec 3>&- 2> /dev/null
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2> /dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2> /dev/null
    done
    if [ -n "$jackd_pid" ]; then
        kill "$jackd_pid" 2> /dev/null
        wait "$jackd_pid" 2> /dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 3' INT TERM

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

# jack_connect takes its client name from the name it is called by.
connector="$work/jack_connect-$id"
ln -s "$(command -v jack_connect)" "$connector"

# Connects two ports, waiting up to 10 s for them to appear.
connect_ports() {
    for _ in $(seq 100); do
        "$connector" "$1" "$2" >> "$work/connect.log" 2>&1 && return 0
        sleep 0.1
    done
    fail "cannot connect $1 to $2"
}

timeout -k 2s 90s jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r "$rate" -p "$period" > "$work/jackd.log" 2>&1 &
jackd_pid=$!
jack_wait -n "velorin-wait-$id" -w -t 10 > "$work/jack_wait.log" 2>&1 || fail "the JACK server did not start"

# jalv quits when its standard input closes: it reads a fifo that this script holds open.
mkfifo "$work/jalv-input"
arp="velorin-arp-$id" dump="velorin-dump-$id" chord="velorin-chord-$id"
timeout -k 2s 60s jalv -x -n "$arp" "$uri" < "$work/jalv-input" > "$work/jalv.log" 2>&1 &
pids+=($!)
exec 3> "$work/jalv-input"

timeout -k 2s 60s jack_midi_dump -a "$dump" > "$work/dump.log" 2>&1 &
dump_pid=$!
pids+=("$dump_pid")
connect_ports "$arp:out" "$dump:input"

timeout -k 2s 60s jack_midiseq "$chord" "$loop" 0 60 "$hold" 0 64 "$hold" 0 67 "$hold" > "$work/midiseq.log" 2>&1 &
pids+=($!)
connect_ports "$chord:out" "$arp:in"

sleep "$record_seconds"
# The dump writes what it saw when it is interrupted.
kill -INT "$dump_pid" 2> /dev/null
wait "$dump_pid" 2> /dev/null

# Lines look like " 483696: 90 40 66 note on  (channel  0): pitch  64, velocity 102". The gaps between
# onsets must be whole steps. A busy machine may make the dummy driver miss a cycle (an xrun),
# which shifts the dump's clock: a few gaps off the grid are allowed when most lie on it.
xruns=$(grep -c 'XRun' "$work/jackd.log")
verdict=$(awk -v step="$step" -v xruns="$xruns" '
    $2 ~ /^9[0-9a-f]$/ && $4 != "00" {
        ons++
        pitch[$3] = 1
        frame = $1 + 0
        if (frame != last) {
            if (onsets > 0) {
                gap = frame - last
                r = gap % step
                off = (r < step - r) ? r : step - r
                if (gap < step - 2 || off > 2) { bad++; badlist = badlist " " gap } else good++
            }
            onsets++
            last = frame
        }
    }
    $2 ~ /^8[0-9a-f]$/ || ($2 ~ /^9[0-9a-f]$/ && $4 == "00") { offs++ }
    END {
        n = 0; for (p in pitch) n++
        printf "note-ons=%d distinct-onsets=%d pitches=%d note-offs=%d on-grid-gaps=%d off-grid-gaps=%s xruns=%d\n", ons, onsets, n, offs, good, (bad ? badlist : "none"), xruns
        if (onsets < 8 || n < 2 || offs < 4 || good < 6) exit 1
        if (bad > 0 && (xruns == 0 || bad * 4 > good)) exit 1
    }' "$work/dump.log") || fail "no arpeggio at $bpm BPM (one step $step frames): $verdict"

echo "PASS: $verdict"
