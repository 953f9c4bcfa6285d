#!/usr/bin/env bash
# The real program with a saved state whose MIDI-file player supplies the chords: its JACK outputs
# carry the arpeggiated synthesiser, recorded by a JACK client of this script (jack_rec).
#
# Usage: audio.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
make_settings=${2:?settings helper}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

start_x
start_jack
start_playing_program
verdict=$(record_outputs 3 "3 s") || fail "the outputs are silent: $verdict"

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
echo "PASS: $verdict"
