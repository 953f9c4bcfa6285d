// Segment processing: the held chord and its map, the input's transposition and limits, the
// sustain pedal, the MIDI-file player as chord source and the switch between arpeggio and input.
#include "engine/product/processor/HeldChord.h"
#include "tests/engine/product/processor/ProcessorHarness.h"

namespace Kesh::Testing
{
using Audio::Plugins::VelorinArp::HeldChord;
using Audio::Plugins::VelorinArp::NoteRange;

TEST (ArpEngineSegment, ChordMapClimbsThroughTheHeldNotesAndFoldsIntoTheRange)
{
    const std::vector<int> chord { 60, 64, 67 };
    const NoteRange range { 12, 96 }; // octave range -1..6

    struct Case
    {
        int row;
        int note;
    };
    for (const auto& c : { Case { 64, 60 }, Case { 65, 64 }, Case { 66, 67 }, Case { 67, 72 }, Case { 63, 55 },
                           Case { 0, 19 }, Case { 127, 84 }, Case { 61, 48 }, Case { 70, 84 } })
        EXPECT_EQ (HeldChord::noteForRow (chord, c.row, range), c.note) << "row " << c.row;

    for (int row = 0; row < 128; ++row)
        EXPECT_EQ (HeldChord::noteForRow ({ 60 }, row, { 72, 72 }), 72) << "a range narrower than an octave clamps";

    EXPECT_EQ (HeldChord::noteForRow ({}, 64, range), -1);
    EXPECT_EQ (HeldChord::noteForRow ({ 120 }, 70, { 0, 200 }), -1) << "beyond MIDI notes: no note";
}

TEST (ArpEngineSegment, RebuiltRowsPlayWhatEachRowsOwnFoldGives)
{
    // The rebuild folds per chord note, not per row: every row must still agree with the fold of
    // that row alone, across wide, one-octave and narrow ranges, ranges reaching past the MIDI
    // notes and chords of one note up to more notes than an octave holds.
    const std::vector<std::vector<int>> chords { { 60 }, { 0 }, { 127 }, { 60, 64, 67 }, { 1, 50, 51, 126 },
                                                 { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21 } };
    const std::vector<NoteRange> ranges { { 12, 96 }, { 0, 12 }, { 48, 60 }, { 60, 61 }, { 72, 72 }, { 0, 7 },
                                          { -24, 36 }, { 100, 160 }, { -36, -24 }, { 120, 132 }, { 0, 128 } };
    for (const auto& keys : chords)
        for (const auto range : ranges)
        {
            HeldChord chord;
            for (auto it = keys.rbegin(); it != keys.rend(); ++it)
                chord.press (*it);
            chord.range = range;
            chord.rebuild();
            for (int row = 0; row < 128; ++row)
                ASSERT_EQ (chord.getRowNotes()[(size_t) row], HeldChord::noteForRow (keys, row, range))
                    << "row " << row << ", range " << range.low << ".." << range.high << ", " << keys.size() << " keys from " << keys.front();
        }
}

TEST (ArpEngineSegment, ReleasingOneKeyKeepsTheMapPressingRebuildsReleasingAllEmptiesIt)
{
    ProcessorHarness harness;
    const auto& chord = harness.processor->getHeldChord();
    const auto row = [&chord] (int r) { return chord.getRows()[(size_t) r].count == 1 ? chord.getRows()[(size_t) r].notes[0] : -1; };

    harness.runUntil (64, { on (0, 67), on (1, 60), on (2, 64) });
    EXPECT_EQ (chord.getSortedChord(), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (row (65), 64);

    harness.runUntil (128, { off (70, 64) });
    EXPECT_EQ (row (65), 64) << "a release that leaves keys held keeps the map";

    harness.runUntil (192, { on (130, 62) });
    EXPECT_EQ (chord.getSortedChord(), (std::vector<int> { 60, 62, 67 }));
    EXPECT_EQ (row (65), 62);

    harness.runUntil (256, { off (200, 60), off (201, 62), off (202, 67) });
    for (int r = 0; r < 128; ++r)
        EXPECT_EQ (chord.getRows()[(size_t) r].count, 0);
}

TEST (ArpEngineSegment, ChordMapReachesTheEditorOnTheNextTick)
{
    ProcessorHarness harness;
    auto& mapping = harness.state().guiMapping;
    harness.runUntil (64, { on (0, 60), on (1, 67) });
    ASSERT_TRUE (pumpUntil ([&mapping] { return mapping.chord == std::vector<int> { 60, 67 }; }));
    EXPECT_EQ (mapping.rows[66].notes[0], 72);
    EXPECT_EQ (mapping.range.low, 12);
    EXPECT_EQ (mapping.range.high, 96);
}

TEST (ArpEngineSegment, TransposeOctaveAndRangeShapeTheInput)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 256);
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
    ProcessorHarness::set (*harness.params().transpose.parameter, 3);
    ProcessorHarness::set (*harness.params().octave.parameter, -1);

    EXPECT_EQ (notesOf (harness.runUntil (256, { on (10, 60), off (20, 60) })),
               (std::vector<Event> { on (10, 51), off (20, 51, 100) }));

    // Octave range 3..4 (limits 60 and 72): a note above is folded down to the limit.
    harness.state().octaveRange.range.store ({ 5, 6 });
    EXPECT_EQ (notesOf (harness.runUntil (512, { on (300, 100), off (310, 100) })),
               (std::vector<Event> { on (300, 72), off (310, 72, 100) }));
}

TEST (ArpEngineSegment, SustainHoldsTheChordAndItsReleaseUntilThePedalLifts)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 256);
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);

    const auto out = notesOf (harness.runUntil (512, { cc (5, 64, 127), on (10, 60), off (20, 60), cc (400, 64, 0) }));
    const std::vector<Event> expected { on (10, 60), off (400, 60, 100) };
    EXPECT_EQ (out, expected);
    expectBalanced (harness.all);

    // With the arpeggio on, the sustained key stays in the chord.
    ProcessorHarness::set (*harness.params().arpActive.parameter, 1);
    harness.runUntil (768, { cc (520, 64, 127), on (530, 62), off (540, 62) });
    EXPECT_EQ (harness.processor->getHeldChord().getSortedChord(), std::vector<int> { 62 });
}

TEST (ArpEngineSegment, PlayerActiveWithTheTransportStoppedPlaysTheKeyboardTransposedByKey)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 256);
    ScriptedPlayHead host;
    harness.processor->setPlayHead (&host);
    host.position = hostPosition (0, harnessTempo, false);
    harness.state().midiPlayer.active.store (true);
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
    ProcessorHarness::set (*harness.params().key.parameter, 2);       // "D"
    ProcessorHarness::set (*harness.params().transpose.parameter, 5); // not used

    EXPECT_EQ (notesOf (harness.runUntil (256, { on (10, 60) })), std::vector<Event> { on (10, 62) });
}

TEST (ArpEngineSegment, SwitchingTheArpeggioOnStopsTheInputsNotesOffStartsTheHeldOnes)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 256);
    harness.setPattern (0, { { 1.0, 2.0, 64 } }); // silent until beat 1
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
    harness.runUntil (256, { on (10, 60) });

    ProcessorHarness::set (*harness.params().arpActive.parameter, 1);
    EXPECT_EQ (notesOf (harness.runUntil (512)), std::vector<Event> { off (256, 60, 100) })
        << "the arpeggio plays nothing yet: only the input's note stops";

    const auto out = notesOf (harness.runUntil (at (1.5)));
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0], on ((int) at (1.0), 60, 102));

    // Off while the arpeggio sounds 60: a note that sounds on both sides is left alone, every
    // other held input note starts.
    harness.runUntil (at (1.5) + 128, { on ((int) at (1.5) + 10, 67) });
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
    const auto switched = harness.now;
    EXPECT_EQ (notesOf (harness.runUntil (switched + 256)), (std::vector<Event> { on ((int) switched, 67, 100) }));

    harness.runUntil (harness.now + 256, { off ((int) harness.now, 60), off ((int) harness.now + 1, 67) });
    expectBalanced (harness.all);
}

TEST (ArpEngineSegment, SwitchInsideASegmentLeavesItsLaterNotesAtTheirOwnPositions)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 256);
    harness.setPattern (0, { { 1.0, 2.0, 64 } });
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
    const auto before = (int) at (1.0) - 128;
    harness.runUntil (before, { on (10, 60) });

    // Arpeggio on in the segment where its pulse starts at beat 1 and a key goes down: the switch
    // stops what the input sounded before the segment; the pulse's note starts at its own sample
    // only, and the new key gets no note-off for never having sounded.
    ProcessorHarness::set (*harness.params().arpActive.parameter, 1);
    EXPECT_EQ (notesOf (harness.runUntil (before + 256, { on (before + 60, 72) })),
               (std::vector<Event> { off (before, 60, 100), on ((int) at (1.0), 60, 102) }));

    // Arpeggio off with a key going down later in that segment: the held input note the arpeggio
    // does not sound starts at the switch, the new key at its own sample, once.
    const auto later = (int) at (1.25);
    harness.runUntil (later);
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
    EXPECT_EQ (notesOf (harness.runUntil (later + 256, { on (later + 40, 67) })),
               (std::vector<Event> { on (later, 72, 100), on (later + 40, 67, 100) }));

    harness.runUntil (harness.now + 256, { off ((int) harness.now, 60), off ((int) harness.now, 72), off ((int) harness.now, 67) });
    expectBalanced (harness.all);
}
} // namespace Kesh::Testing
