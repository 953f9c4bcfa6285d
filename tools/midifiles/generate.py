#!/usr/bin/env python3
"""Writes the built-in MIDI files of the MIDI-file player into resources/MidiFiles/.

Every file is "<category> - <group> - <title>.mid": one chord, one scale or one chord progression,
as a standard MIDI file (format 0, one track, 480 ticks per quarter note, 4/4) whose length is a
whole number of bars. Chords and scales are rooted on C, so that the player's key choice takes them
anywhere; progressions name their key in the title.

Chords and scales are single clusters held for one bar. Progressions are voiced close (extensions
on top), each chord in the inversion nearest to the one before it so that the upper voices move as
little as possible, above a bass note. The output is byte-for-byte the same on
every run: run it after changing the tables below and commit the files it writes.

    python3 tools/midifiles/generate.py            # (re)writes the files
    python3 tools/midifiles/generate.py --check    # fails when a committed file is out of date
"""

import argparse
import pathlib
import struct
import sys

TICKS_PER_BEAT = 480
BEATS_PER_BAR = 4

PITCH_CLASSES = {
    "C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
    "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11,
}

# Intervals above the root, in semitones.
QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "dim": (0, 3, 6),
    "aug": (0, 4, 8),
    "sus2": (0, 2, 7),
    "sus4": (0, 5, 7),
    "add9": (0, 4, 7, 14),
    "madd9": (0, 3, 7, 14),
    "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9),
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10),
    "m7b5": (0, 3, 6, 10),
    "dim7": (0, 3, 6, 9),
    "mMaj7": (0, 3, 7, 11),
    "7sus4": (0, 5, 7, 10),
    "7b9": (0, 4, 7, 10, 13),
    "9": (0, 4, 7, 10, 14),
    "maj9": (0, 4, 7, 11, 14),
    "m9": (0, 3, 7, 10, 14),
    "maj7#11": (0, 4, 7, 11, 18),
    "m11": (0, 3, 7, 10, 14, 17),
    "13": (0, 4, 10, 14, 21),
    # Fourths stacked on the root, voiced as written (not rearranged).
    "quartal": (0, 5, 10, 15, 19),
}

OPEN_QUALITIES = {"quartal"}

# Scales, as held clusters: every step of one octave plus the octave.
SCALES = {
    "Major": (0, 2, 4, 5, 7, 9, 11),
    "Minor": (0, 2, 3, 5, 7, 8, 10),
    "Harmonic Minor": (0, 2, 3, 5, 7, 8, 11),
    "Melodic Minor": (0, 2, 3, 5, 7, 9, 11),
    "Major Pentatonic": (0, 2, 4, 7, 9),
    "Minor Pentatonic": (0, 3, 5, 7, 10),
    "Blues": (0, 3, 5, 6, 7, 10),
    "Chromatic": tuple(range(12)),
    "Dorian": (0, 2, 3, 5, 7, 9, 10),
    "Phrygian": (0, 1, 3, 5, 7, 8, 10),
    "Lydian": (0, 2, 4, 6, 7, 9, 11),
    "Mixolydian": (0, 2, 4, 5, 7, 9, 10),
    "Locrian": (0, 1, 3, 5, 6, 8, 10),
    "Whole Tone": (0, 2, 4, 6, 8, 10),
    "Hungarian Minor": (0, 2, 3, 6, 7, 8, 11),
    "Phrygian Dominant": (0, 1, 4, 5, 7, 8, 10),
}

# Upper voices start between these notes (F3 up to E4); the bass sits in the octave below C3.
UPPER_LOW = 53
BASS_LOW = 36

VELOCITY_UPPER = 88
VELOCITY_TOP = 94
VELOCITY_BASS = 100

# One progression: "<chord>:<beats> ..." ; a chord without ":<beats>" lasts the file's default.
# Styles: "held" (each chord sounds for its whole length), "push" (every chord after the first
# comes an eighth early, the usual anticipation of dance music), "halves" (chords longer than two
# beats are struck again every two beats).

CHORDS = [
    ("3 Notes", "Major", "C"),
    ("3 Notes", "Minor", "Cm"),
    ("3 Notes", "Diminished", "Cdim"),
    ("3 Notes", "Augmented", "Caug"),
    ("3 Notes", "Sus2", "Csus2"),
    ("3 Notes", "Sus4", "Csus4"),
    ("4 Notes", "Major 7", "Cmaj7"),
    ("4 Notes", "Minor 7", "Cm7"),
    ("4 Notes", "Dominant 7", "C7"),
    ("4 Notes", "Half Diminished", "Cm7b5"),
    ("4 Notes", "Diminished 7", "Cdim7"),
    ("4 Notes", "Minor Major 7", "CmMaj7"),
]

SCALE_FILES = [
    ("Basics", ["Major", "Minor", "Harmonic Minor", "Melodic Minor", "Major Pentatonic",
                "Minor Pentatonic", "Blues", "Chromatic"]),
    ("Modes", ["Dorian", "Phrygian", "Lydian", "Mixolydian", "Locrian"]),
    ("Exotic", ["Whole Tone", "Hungarian Minor", "Phrygian Dominant"]),
]

# Roman numerals of the basic progressions, as chords of each key.
MAJOR_DEGREES = {"I": (0, ""), "ii": (2, "m"), "iii": (4, "m"), "IV": (5, ""), "V": (7, ""),
                 "vi": (9, "m")}
MINOR_DEGREES = {"i": (0, "m"), "iv": (5, "m"), "v": (7, "m"), "III": (3, ""), "VI": (8, ""),
                 "VII": (10, "")}
NOTE_OF = {0: "C", 1: "Db", 2: "D", 3: "Eb", 4: "E", 5: "F", 6: "Gb", 7: "G", 8: "Ab", 9: "A",
           10: "Bb", 11: "B"}

MAJOR_PROGRESSIONS = ["I-IV-V-I", "I-V-vi-IV", "I-vi-IV-V", "I-IV-vi-V", "vi-IV-I-V"]
MINOR_PROGRESSIONS = ["i-iv-v-i", "i-VI-III-VII", "i-VII-VI-VII", "i-iv-VII-III", "i-VI-VII-i"]

# Key, beats per chord: the same progressions at three harmonic rhythms.
MAJOR_KEYS = [("C", 4), ("G", 8), ("F", 2)]
MINOR_KEYS = [("A", 4), ("E", 8)]

PROGRESSIONS = {
    "Basics": [
        ("Cadences", "Perfect in C", "Dm:4 G:4 C:8", "held", 110),
        ("Cadences", "Plagal in C", "C:4 F:4 C:8", "held", 110),
        ("Cadences", "Deceptive in C", "C:4 F:4 G:4 Am:4", "held", 110),
        ("Cadences", "Half in C", "C:4 Am:4 Dm:4 G:4", "held", 110),
    ],
    "Classical": [
        ("Baroque", "Canon in D", "D:2 A:2 Bm:2 F#m:2 G:2 D:2 G:2 A:2", "held", 80),
        ("Baroque", "Folia in Dm", "Dm A Dm C F C Dm A", "held", 80),
        ("Baroque", "Passamezzo in Dm", "Dm C Dm A F C Dm:2 A:2 Dm", "held", 80),
        ("Baroque", "Lament in Am", "Am Em/G Dm/F E", "held", 72),
        ("Cadences", "Andalusian in Am", "Am G F E", "held", 90),
        ("Cadences", "Circle of Fifths in C", "C:2 F:2 Bdim:2 Em:2 Am:2 Dm:2 G:2 C:2", "held", 90),
        ("Cadences", "Neapolitan in Cm", "Cm Ab Db/F G7 Cm", "held", 72),
        ("Cadences", "Picardy Third in Am", "Am Dm E A", "held", 72),
    ],
    "Jazzy": [
        ("Two Five One", "ii-V-I in C", "Dm7 G7 Cmaj7:8", "held", 130),
        ("Two Five One", "ii-V-I in F", "Gm7 C7 Fmaj7:8", "held", 130),
        ("Two Five One", "ii-V-I in Bb", "Cm7 F7 Bbmaj7:8", "held", 130),
        ("Two Five One", "ii-V-I in Eb", "Fm7 Bb7 Ebmaj7:8", "held", 130),
        ("Two Five One", "Minor ii-V-i in Cm", "Dm7b5 G7b9 Cm9:8", "held", 120),
        ("Two Five One", "Minor ii-V-i in Am", "Bm7b5 E7b9 Am9:8", "held", 120),
        ("Turnarounds", "I-vi-ii-V in C", "Cmaj7:2 Am7:2 Dm7:2 G7:2", "held", 140),
        ("Turnarounds", "I-vi-ii-V in F", "Fmaj7:2 Dm7:2 Gm7:2 C7:2", "held", 140),
        ("Turnarounds", "iii-VI-ii-V in C", "Em7:2 A7:2 Dm7:2 G7:2", "held", 140),
        ("Turnarounds", "Chromatic Majors in C", "Cmaj7:2 Ebmaj7:2 Abmaj7:2 Dbmaj7:2", "held", 140),
        ("Turnarounds", "Backdoor in C", "Fm7 Bb7 Cmaj7:8", "held", 120),
        ("Turnarounds", "Tritone Substitute in C", "Dm7 Db7 Cmaj7:8", "held", 120),
        ("Blues", "12 Bar in F", "F7 Bb7 F7 F7 Bb7 Bb7 F7 D7 Gm7 C7 F7 C7", "held", 120),
        ("Blues", "12 Bar in C", "C7 F7 C7 C7 F7 F7 C7 A7 Dm7 G7 C7 G7", "held", 120),
        ("Blues", "12 Bar in Bb", "Bb7 Eb7 Bb7 Bb7 Eb7 Eb7 Bb7 G7 Cm7 F7 Bb7 F7", "held", 120),
        ("Blues", "Jazz Blues in F",
         "F7 Bb7 F7 Cm7:2 F7:2 Bb7 Bdim7 F7 Am7b5:2 D7:2 Gm7 C7 Am7:2 D7:2 Gm7:2 C7:2", "held", 140),
        ("Blues", "Minor Blues in Cm", "Cm7 Cm7 Cm7 Cm7 Fm7 Fm7 Cm7 Cm7 Ab7 G7 Cm7 G7", "held", 110),
        ("Blues", "Minor Blues in Gm", "Gm7 Gm7 Gm7 Gm7 Cm7 Cm7 Gm7 Gm7 Eb7 D7 Gm7 D7", "held", 110),
        ("Modal", "Dorian Vamp in E", "Em9:8 A13:8", "held", 110),
        ("Modal", "Quartal Vamp in D", "Dquartal:8 Ebquartal:8", "held", 110),
        ("Modal", "Lydian Vamp in F", "Fmaj7#11:8 G/F:8", "held", 100),
        ("Modal", "Mixolydian Vamp in G", "G7sus4 F/G C/G G", "held", 100),
        ("Modal", "Thirds Cycle in C", "Cmaj7:2 Eb7:2 Abmaj7:2 B7:2 Emaj7:2 G7:2 Cmaj7:4", "held", 140),
        ("Modal", "Minor Vamp in A", "Am11:8 Fmaj7#11:8", "held", 100),
    ],
    "Modern": [
        ("Pop", "Anthem in C", "Cadd9 G/B Am7 Fmaj7", "halves", 120),
        ("Pop", "Anthem in D", "Dadd9 A/C# Bm7 Gmaj7", "halves", 120),
        ("Pop", "Ballad in Eb", "Ebmaj7 Cm7 Abmaj7 Bbsus4:2 Bb:2", "held", 72),
        ("Pop", "Ballad in G", "Gmaj7 Em7 Cmaj9 Dsus4:2 D:2", "held", 72),
        ("Pop", "Uplift in E", "Eadd9 B C#m7 Aadd9", "halves", 124),
        ("Pop", "Sunset in F", "Fmaj7 C/E Dm7 Bbmaj7", "held", 96),
        ("Pop", "Summer in A", "A E/G# F#m7 D", "halves", 116),
        ("Pop", "Heartbreak in Am", "Am F C G", "held", 90),
        ("Pop", "Bittersweet in Dm", "Dm Bb F C", "held", 90),
        ("Pop", "Drive in Bm", "Bmadd9 G D A", "halves", 120),
        ("EDM", "Festival in Fm", "Fm Db Ab Eb", "push", 128),
        ("EDM", "Festival in Am", "Am F C G", "push", 128),
        ("EDM", "Drop in Cm", "Cm:8 Ab:8 Eb:8 Bb:8", "push", 128),
        ("EDM", "Drop in Gm", "Gm:8 Eb:8 Bb:8 F:8", "push", 128),
        ("EDM", "Trance in Am", "Am F G Em", "push", 138),
        ("EDM", "Trance in Em", "Em C D Bm", "push", 138),
        ("EDM", "Progressive in Bm", "Bmadd9 Gmaj7 D Asus4", "push", 126),
        ("EDM", "Deep House in Dm", "Dm9:8 Gm9:8", "push", 122),
        ("EDM", "Deep House in Cm", "Cm9 Fm9 Abmaj7 G7sus4", "push", 122),
        ("EDM", "Future in Bbm", "Bbm9 Gbmaj7 Dbadd9 Ab", "push", 150),
        ("Cinematic", "Epic in Dm", "Dm:8 Bb:8 F:8 C:8", "held", 80),
        ("Cinematic", "Epic in Cm", "Cm:8 Ab:8 Eb:8 Bb:8", "held", 80),
        ("Cinematic", "Hero in C", "C E Am F", "held", 84),
        ("Cinematic", "Mystery in Em", "Em C Am B", "held", 76),
        ("Cinematic", "Line Cliche in Cm", "Cm CmMaj7 Cm7 Cm6", "held", 76),
        ("Cinematic", "Wonder in F", "F Db Bb C", "held", 84),
        ("Cinematic", "Mediants in C", "C Ab E C", "held", 76),
        ("Cinematic", "Dark in Bbm", "Bbm:8 Gb:8 Db:8 Ab:8", "held", 70),
        ("Lofi", "Chill in C", "Fmaj7 Em7 Dm7 Cmaj7", "held", 80),
        ("Lofi", "Chill in F", "Bbmaj7 Am7 Gm7 Fmaj7", "held", 80),
        ("Lofi", "Rainy in Am", "Dm9 G13 Cmaj9 Am9", "held", 76),
        ("Lofi", "Late Night in Eb", "Abmaj7 Gm7 Fm7 Bb7", "held", 78),
        ("Lofi", "Coffee in D", "Gmaj9 F#m7 Em9 A13", "held", 82),
        ("Lofi", "Soul in Bb", "Ebmaj9 Dm7 Cm9 F13", "held", 84),
        ("Lofi", "Neo Soul in E", "Amaj9 G#m7 C#m9 F#m7:2 B13:2", "held", 84),
        ("Lofi", "Dreamy in G", "Cmaj7#11 Bm7 Em9 D/F#", "held", 76),
        ("Lofi", "Sunday in A", "Dmaj7 C#m7 Bm7 E7sus4", "held", 80),
        ("Lofi", "Study in Fm", "Dbmaj7 Cm7 Bbm9 Eb13", "held", 78),
    ],
}

EXPECTED_COUNTS = {"Chords": 12, "Scales": 16, "Basics": 29, "Classical": 8, "Jazzy": 24,
                   "Modern": 38}


def parse_chord(symbol):
    """'F#m7/C#' -> (root pitch class, intervals, bass pitch class)."""
    bass = None
    if "/" in symbol:
        symbol, bass_name = symbol.split("/")
        bass = PITCH_CLASSES[bass_name]
    root_name = symbol[:2] if len(symbol) > 1 and symbol[1] in "#b" else symbol[:1]
    quality = symbol[len(root_name):]
    if quality not in QUALITIES:
        raise ValueError("unknown chord quality in " + symbol)
    root = PITCH_CLASSES[root_name]
    return root, QUALITIES[quality], root if bass is None else bass, quality


def candidate_voicings(root, intervals, quality):
    """Every close inversion of the chord, its lowest note between UPPER_LOW and an octave up."""
    if quality in OPEN_QUALITIES:
        lowest = UPPER_LOW + (root - UPPER_LOW) % 12
        return [[lowest + i for i in intervals]]
    # Chord tones inside the octave are rearranged; extensions (9ths and above) stay on top, so a
    # ninth never collapses into a second next to the root.
    classes, extensions = [], []
    for interval in intervals:
        pc = (root + interval) % 12
        target = classes if interval < 12 else extensions
        if pc not in classes and pc not in extensions:
            target.append(pc)
    classes.sort()
    voicings = []
    for inversion in range(len(classes)):
        order = classes[inversion:] + classes[:inversion] + extensions
        notes = [UPPER_LOW + (order[0] - UPPER_LOW) % 12]
        for pc in order[1:]:
            notes.append(notes[-1] + (pc - notes[-1]) % 12)
        voicings.append(notes)
    return voicings


def distance(a, b):
    if len(a) == len(b):
        return sum(abs(x - y) for x, y in zip(a, b))
    return abs(sum(a) / len(a) - sum(b) / len(b)) * max(len(a), len(b))


def voice(symbols):
    """Upper voices led smoothly from chord to chord; the first chord sits in root position."""
    voiced = []
    previous = None
    for symbol in symbols:
        root, intervals, bass, quality = parse_chord(symbol)
        candidates = candidate_voicings(root, intervals, quality)
        if previous is None:
            upper = candidates[[c[0] % 12 for c in candidates].index(root % 12)] \
                if quality not in OPEN_QUALITIES else candidates[0]
        else:
            upper = min(candidates, key=lambda c: distance(c, previous))
        previous = upper
        voiced.append((BASS_LOW + (bass - BASS_LOW) % 12, upper))
    return voiced


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_file(title, tempo_bpm, notes, length_beats):
    """notes: (start beat, length beats, note, velocity). A format-0 file ending at length_beats."""
    events = []  # (tick, order, bytes): note-offs sort before note-ons of the same tick
    for start, length, note, velocity in notes:
        on = round(start * TICKS_PER_BEAT)
        off = round((start + length) * TICKS_PER_BEAT)
        events.append((on, 1, note, bytes([0x90, note, velocity])))
        events.append((off, 0, note, bytes([0x80, note, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))

    name = title.encode("ascii")
    track = bytearray()
    track += vlq(0) + b"\xFF\x03" + vlq(len(name)) + name
    track += vlq(0) + b"\xFF\x51\x03" + struct.pack(">I", round(60_000_000 / tempo_bpm))[1:]
    track += vlq(0) + b"\xFF\x58\x04\x04\x02\x18\x08"
    now = 0
    for tick, _, _, data in events:
        track += vlq(tick - now) + data
        now = tick
    end = round(length_beats * TICKS_PER_BEAT)
    track += vlq(end - now) + b"\xFF\x2F\x00"

    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def chord_notes(voiced, start, length, with_bass):
    notes = []
    if with_bass:
        notes.append((start, length, voiced[0], VELOCITY_BASS))
    upper = voiced[1]
    for index, note in enumerate(upper):
        notes.append((start, length, note, VELOCITY_TOP if index == len(upper) - 1 else VELOCITY_UPPER))
    return notes


def progression(text, style, default_beats=4):
    steps = []
    for item in text.split():
        symbol, _, beats = item.partition(":")
        steps.append((symbol, float(beats) if beats else float(default_beats)))
    voiced = voice([s for s, _ in steps])

    notes = []
    time = 0.0
    total = sum(b for _, b in steps)
    for index, ((symbol, beats), chord) in enumerate(zip(steps, voiced)):
        start, end = time, time + beats
        if style == "push":
            if index > 0:
                start -= 0.5
            if index < len(steps) - 1:
                end -= 0.5
        if style == "halves" and beats > 2:
            strike = start
            while strike < end - 1e-9:
                notes += chord_notes(chord, strike, min(2.0, end - strike), True)
                strike += 2.0
        else:
            notes += chord_notes(chord, start, end - start, True)
        time += beats
    if total % BEATS_PER_BAR:
        raise ValueError("progression is not whole bars: " + text)
    return notes, total


def build_files():
    files = {}

    for group, title, symbol in CHORDS:
        root, intervals, _, _ = parse_chord(symbol)
        notes = [(0.0, 4.0, 60 + i, VELOCITY_UPPER) for i in intervals]
        files[("Chords", group, title)] = midi_file(title, 120, notes, 4.0)

    for group, names in SCALE_FILES:
        for title in names:
            steps = list(SCALES[title]) + [12]
            notes = [(0.0, 4.0, 60 + s, VELOCITY_UPPER) for s in steps]
            files[("Scales", group, title)] = midi_file(title, 120, notes, 4.0)

    for numerals, keys, degrees, group, suffix in (
        (MAJOR_PROGRESSIONS, MAJOR_KEYS, MAJOR_DEGREES, "Major", ""),
        (MINOR_PROGRESSIONS, MINOR_KEYS, MINOR_DEGREES, "Minor", "m"),
    ):
        for key, beats in keys:
            tonic = PITCH_CLASSES[key]
            for numeral_text in numerals:
                symbols = []
                for numeral in numeral_text.split("-"):
                    offset, quality = degrees[numeral]
                    symbols.append(NOTE_OF[(tonic + offset) % 12] + quality)
                text = " ".join("%s:%d" % (s, beats) for s in symbols)
                notes, total = progression(text, "held")
                title = "%s in %s%s" % (numeral_text, key, suffix)
                files[("Basics", group, title)] = midi_file(title, 110, notes, total)

    for category, entries in PROGRESSIONS.items():
        for group, title, text, style, tempo in entries:
            notes, total = progression(text, style)
            files[(category, group, title)] = midi_file(title, tempo, notes, total)

    counts = {}
    for category, _, _ in files:
        counts[category] = counts.get(category, 0) + 1
    if counts != EXPECTED_COUNTS:
        raise ValueError("file counts %r differ from %r" % (counts, EXPECTED_COUNTS))
    return {"%s - %s - %s.mid" % key: data for key, data in files.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--out", default=str(pathlib.Path(__file__).resolve().parents[2] / "resources" / "MidiFiles"))
    args = parser.parse_args()

    out = pathlib.Path(args.out)
    files = build_files()
    stale = sorted(p.name for p in out.glob("*.mid") if p.name not in files) if out.is_dir() else []

    if args.check:
        differing = [n for n, d in sorted(files.items()) if not (out / n).is_file() or (out / n).read_bytes() != d]
        for name in differing + stale:
            print("out of date: " + name, file=sys.stderr)
        return 1 if differing or stale else 0

    out.mkdir(parents=True, exist_ok=True)
    for name in stale:
        (out / name).unlink()
    for name, data in sorted(files.items()):
        path = out / name
        if not path.is_file() or path.read_bytes() != data:
            path.write_bytes(data)
    print("%d MIDI files in %s" % (len(files), out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
