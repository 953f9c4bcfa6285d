#!/usr/bin/env bash
# Plays a held chord into the LV2 plug-in running in jalv (Debian's LV2 host) on a private JACK
# server with the dummy driver, and checks that an arpeggio comes out. The chord comes from
# jack_midiseq, the output is read by jack_midi_dump. No sound card, display or running JACK server
# is needed; the server is this script's own and goes with it.
#
# Two runs:
# - stopped (the default): the JACK transport stands still, and the arpeggio runs on the plug-in's
#   own clock at the engine tempo;
# - rolling: jack_transport, as the timebase master, plays at 90 BPM, is sent back while rolling
#   (into a note) and then goes on at 100 BPM. jalv hands the plug-in a time:Position with the bar
#   and the beat within it (and no time:beat) whenever the transport moves otherwise than expected.
#   The arpeggio must follow the host's tempo and its grid (jack_transport counts bars from frame 0
#   at the tempo of the moment, so the change of tempo moves its beats), cycle through the chord,
#   and show no burst.
#
# Usage: jalv-arpeggio.sh <path of the .lv2 bundle> <plug-in URI> [stopped|rolling]
# Exits 0 when the arpeggio came out, non-zero otherwise.
set -u

arguments=("$@")
bundle=${1:?bundle folder}
uri=${2:?plug-in URI}
mode=${3:-stopped}
attempt=${VELORIN_JALV_ATTEMPT:-1}
rate=48000
period=256
case "$mode" in
    # The default state plays sixteenth notes at 120 BPM when no host clock is given.
    stopped) bpm=120 ;;
    rolling) bpm=90 later_bpm=100 ;;
    *) echo "FAIL: unknown run \"$mode\"" >&2; exit 2 ;;
esac
step=$((rate * 60 / bpm / 4))
record_seconds=4
if [ "$mode" = rolling ]; then
    later_step=$((rate * 60 / later_bpm / 4))
    # Where the transport is sent back to: a quarter of a step into a sixteenth (each lasts most of
    # its step), so that the relocation restarts a note at once and the next one comes three
    # quarters of a step later.
    relocation=$((5 * step + step / 4))
fi
# The chord is pressed at the start of every 2 s loop and held for 1.75 s: a press is never missed,
# however late the connection is made in the loop.
loop=$((2 * rate))
hold=$((loop * 7 / 8))

for tool in jackd jack_wait jack_connect jack_midiseq jack_midi_dump jack_transport jalv; do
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
    exec 3>&- 4>&- 2> /dev/null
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
    # A machine too busy for the dummy driver (an xrun) tells nothing about the plug-in. The rolling
    # run, whose check needs JACK's clock and the transport's to stay together, is then tried again.
    if [ "$mode" = rolling ] && [ "$attempt" -lt 3 ] && grep -q 'XRun' "$work/jackd.log" 2> /dev/null; then
        echo "RETRY: the JACK server missed cycles; run $((attempt + 1)) of 3" >&2
        trap - EXIT
        cleanup
        VELORIN_JALV_ATTEMPT=$((attempt + 1)) exec "$0" "${arguments[@]}"
    fi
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

start_dump() {
    timeout -k 2s 60s jack_midi_dump -a "$dump" > "$work/dump.log" 2>&1 &
    dump_pid=$!
    pids+=("$dump_pid")
    connect_ports "$arp:out" "$dump:input"
}

# The dump writes what it saw when it is interrupted.
stop_dump() {
    kill -INT "$dump_pid" 2> /dev/null
    wait "$dump_pid" 2> /dev/null
}

if [ "$mode" = stopped ]; then
    start_dump
fi

timeout -k 2s 60s jack_midiseq "$chord" "$loop" 0 60 "$hold" 0 64 "$hold" 0 67 "$hold" > "$work/midiseq.log" 2>&1 &
pids+=($!)
connect_ports "$chord:out" "$arp:in"

if [ "$mode" = stopped ]; then
    sleep "$record_seconds"
    stop_dump
else
    # jack_transport reads its commands from a fifo this script holds open, like jalv's. It takes
    # its client name from the name it is called by.
    transport="$work/jack_transport-$id"
    ln -s "$(command -v jack_transport)" "$transport"
    mkfifo "$work/transport-input"
    timeout -k 2s 60s "$transport" < "$work/transport-input" > "$work/transport.log" 2>&1 &
    pids+=($!)
    exec 4> "$work/transport-input"
    printf 'master\ntempo %s\nplay\n' "$bpm" >&4
    # Recorded once the transport rolls: what the plug-in played on its own clock before is not
    # this run's concern.
    sleep 0.5
    start_dump
    sleep 2
    # jack_transport's timebase callback, handed a relocated position without bar and beat, loops
    # for ever (and the transport hangs). A tempo command makes its next call work the bar and beat
    # out from the frame instead: given just before the locate it holds until the transport rolls
    # again (the callback is not called while the transport starts), and once more after it in case
    # a cycle came in between.
    printf 'tempo %s\nlocate %s\ntempo %s\n' "$bpm" "$relocation" "$bpm" >&4
    sleep 2
    printf 'tempo %s\n' "$later_bpm" >&4
    sleep 2
    stop_dump
    printf 'stop\n' >&4
fi

# Lines look like " 483696: 90 40 66 note on  (channel  0): pitch  64, velocity 102". The gaps between
# onsets must be whole steps. A busy machine may make the dummy driver miss a cycle (an xrun),
# which shifts the dump's clock: a few gaps off the grid are allowed when most lie on it.
xruns=$(grep -c 'XRun' "$work/jackd.log")
if [ "$mode" = stopped ]; then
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
else
# Rolling, in order: sixteenths at 90 BPM; the relocation (any gap to the note it restarts, then
# three quarters of a step to the next); sixteenths at 90 BPM on the new grid; the change of tempo
# (the first note after it may come anywhere); sixteenths at 100 BPM on the host's new grid, which
# the relocation placed in the dump's clock: the note it restarted is at its frame. Each onset is one
# note (not the chord, not a burst), and two onsets a step apart are two notes of the chord.
# jack_transport works its bar and beat out in whole ticks, 1920 to the beat: after the change of
# tempo its grid is known to a tick.
tick=$((rate * 60 / (later_bpm * 1920) + 2))
verdict=$(awk -v step="$step" -v later="$later_step" -v relocation="$relocation" -v xruns="$xruns" -v tick="$tick" '
    function near(x, target) { return x >= target - 2 && x <= target + 2 }
    function onGrid(x, s, slack,    r) { r = x % s; if (r < 0) r += s; return r <= slack || r >= s - slack }
    function wrong(why) { bad++; if (bad <= 10) badlist = badlist " " why }
    $2 ~ /^9[0-9a-f]$/ && $4 != "00" {
        ons++
        pitch[$3] = 1
        t = $1 + 0
        if (onsets > 0 && t == last) { wrong("chord@" t); next }
        if (onsets > 0) {
            gap = t - last
            if (phase == 0 && near(gap, step - relocation % step)) { phase = 2; restart = last; jumpGap = "on the grid" }
            else if (phase == 0 && ! onGrid(gap, step, 2)) { phase = 1; jumpGap = gap }
            else if (phase == 1) {
                # JACK rolls again a cycle after the relocation: in that cycle the plug-in sees a
                # stopped host and runs on its own clock, which may start one note of its own.
                if (near(gap, step - relocation % step)) { phase = 2; restart = last }
                else if (ownNotes++ > 0) wrong("relocation:" gap)
            }
            else if (phase == 2 && ! onGrid(gap, step, 2)) { phase = 3 }
            else if (phase == 3) { phase = 4 }
            # From the second note after the change on: the first is the one it restarted, the gap
            # after it any part of a step.
            if (phase == 4 && ! onGrid(relocation + t - restart, later, tick)) wrong("off-grid@" t)
            if (phase == 4 && laterNotes++ > 0 && ! onGrid(gap, later, 2)) wrong("gap:" gap)
            if (phase != 1 && phase != 3 && (phase == 4 ? near(gap, later) : near(gap, step))) {
                steps++
                if ($3 == lastPitch) repeats++
            }
        }
        onsets++
        last = t
        lastPitch = $3
    }
    $2 ~ /^8[0-9a-f]$/ || ($2 ~ /^9[0-9a-f]$/ && $4 == "00") { offs++ }
    END {
        n = 0; for (p in pitch) n++
        printf "note-ons=%d pitches=%d note-offs=%d steps=%d relocated=%s tempo-changed=%s wrong=%s repeated-pitches=%d xruns=%d\n", ons, n, offs, steps, (phase >= 2 ? "after a gap of " jumpGap : "no"), (phase >= 4 ? "yes" : "no"), (bad ? badlist : "none"), repeats, xruns
        if (phase < 4 || n < 3 || offs < 4 || steps < 15 || repeats > 0) exit 1
        if (bad > 0 && (xruns == 0 || bad * 4 > steps)) exit 1
    }' "$work/dump.log") || fail "no arpeggio following the host (one step $step frames at $bpm BPM, then $later_step at $later_bpm): $verdict"
fi

echo "PASS ($mode transport): $verdict"
