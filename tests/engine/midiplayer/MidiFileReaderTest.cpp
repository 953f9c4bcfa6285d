/*
 * Checks the path from the bytes of a MIDI file to a list of notes in beats. Each test writes a
 * file in memory with JUCE, has it read back, and turns the parsed file into a note list whose
 * length is a whole number of 4/4 bars. Bytes that are refused must leave the parsed file empty,
 * so that the second stage still gives a valid, empty list.
 */
#include "engine/midiplayer/MidiFileReader.h"
#include "tests/engine/midiplayer/MidiBytes.h"

#include <gtest/gtest.h>

using namespace Kesh::Testing;
namespace MidiPlayer = Kesh::Sequencer::MidiPlayer;

namespace
{
Kesh::OwningPointer<Kesh::Sequencer::Modifiers::NoteList> compile(const juce::MemoryBlock& bytes)
{
    juce::MidiFile file;
    // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(MidiPlayer::readMidiFile(bytes.getData(), bytes.getSize(), file));
    return MidiPlayer::makeNoteList(file);
}
} // namespace

TEST(MidiFileReader, LengthIsTheBarsOfFourFourThatCoverTheLatestEventOfAnyTrack)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<FileEvent>> tracks;
        double beats;
    };
    // The latest event is rounded up to whole bars of 4 beats: 9.5 needs 3 bars, so 12. An end
    // exactly on beat 4 stays in one bar, while a single tick more, 1/960 beat, opens a second.
    // One bar is the minimum, even for a track without events.
    const Case cases[] = {
        { "ends inside the third bar", { { fileOn(0.0, 60), fileOff(9.5, 60) } }, 12.0 },
        { "ends on the first bar line", { { fileOn(0.0, 60), fileOff(4.0, 60) } }, 4.0 },
        { "ends just after a bar line", { { fileOn(0.0, 60), fileOff(4.0 + 1.0 / 960.0, 60) } }, 8.0 },
        { "ends early", { { fileOn(0.0, 60), fileOff(1.0, 60) } }, 4.0 },
        { "no events at all", { {} }, 4.0 },
        { "the later track decides", { { fileOn(0.0, 60), fileOff(2.0, 60) }, { fileOn(1.0, 64), fileOff(9.5, 64) } }, 12.0 },
        { "a track of only a controller counts", { { fileOn(0.0, 60), fileOff(1.0, 60) }, { { 13.0, juce::MidiMessage::controllerEvent(1, 7, 100) } } }, 16.0 },
    };
    for (const auto& c : cases)
    {
        auto list = compile(midiBytes(c.tracks));
        EXPECT_DOUBLE_EQ(list->time.getLength(), c.beats) << c.what;
        for (const auto& bar : list->time.bars)
            EXPECT_TRUE(bar.num == 4 && bar.denum == 4) << c.what;
    }
}

TEST(MidiFileReader, NotesOfEveryTrackComeInFileOrderOnChannelOneWithTheirPairedLengths)
{
    // The channels 3 and 10 are there to show that they are replaced by 1. The note-on for 67 has
    // velocity 0, which MIDI treats as a note-off, so it must not become a fourth note.
    auto list = compile(midiBytes({
        { fileOn(0.0, 60, 127, 3), fileOn(0.5, 64, 64, 3), fileOff(2.0, 60, 3), fileOff(3.0, 64, 3), fileOn(3.0, 67, 0) },
        { fileOn(1.0, 48, 100, 10), fileOff(1.25, 48, 10), { 1.0, juce::MidiMessage::controllerEvent(1, 64, 127) } },
    }));

    struct Expected
    {
        double start, length;
        int note;
        float velocity;
    };
    // Lengths are the note-off time minus the start, as in 3.0 - 0.5 = 2.5 for note 64, and
    // velocities are the byte divided by 127.
    const Expected expected[] = {
        { 0.0, 2.0, 60, 1.0f },
        { 0.5, 2.5, 64, 64.0f / 127.0f },
        { 1.0, 0.25, 48, 100.0f / 127.0f },
    };

    // Asserted, because the loop below indexes the notes by the expected count.
    ASSERT_EQ(list->notes.size(), std::size(expected)) << "a velocity-0 note-on and controllers are no notes";
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const auto& n = list->notes[i];
        EXPECT_TRUE(n.enabled);
        EXPECT_DOUBLE_EQ(n.time.start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(n.time.length, expected[i].length) << i;
        EXPECT_EQ(n.event.noteNum, expected[i].note) << i;
        EXPECT_FLOAT_EQ(n.event.velocity, expected[i].velocity) << i;
        EXPECT_EQ(n.event.channel, 1) << i;
        EXPECT_EQ(n.event.probability, 1.0f);
        EXPECT_EQ(n.event.velocityMin, 0.0f);
        EXPECT_EQ(n.event.velocityMax, 0.0f);
    }
}

TEST(MidiFileReader, ANoteWithoutNoteOffHasLengthZeroAndARestruckNoteEndsAtTheRestrike)
{
    // The controller at beat 3 makes the track outlast the notes. Without a note-off, 62 must
    // still get length 0, not the 1 beat that is left to the end of the track.
    auto list = compile(midiBytes({ { fileOn(0.0, 60), fileOn(1.0, 60), fileOn(2.0, 62), { 3.0, juce::MidiMessage::controllerEvent(1, 1, 0) } } }));

    ASSERT_EQ(list->notes.size(), 3u);
    EXPECT_DOUBLE_EQ(list->notes[0].time.length, 1.0) << "JUCE closes a note struck again";
    EXPECT_DOUBLE_EQ(list->notes[1].time.length, 0.0);
    EXPECT_DOUBLE_EQ(list->notes[2].time.length, 0.0);
}

TEST(MidiFileReader, BeatsFollowTheFilesTicksPerQuarterNote)
{
    // Beats 1.5 and 6 fall on whole ticks at each of these resolutions, for example 36 and 144 at
    // 24 ticks, so exact results can be expected. 32000 is close to the 15-bit limit of the header
    // field.
    for (const int ticks : { 24, 96, 480, 960, 32000 })
    {
        auto list = compile(midiBytes({ { fileOn(1.5, 60), fileOff(6.0, 60) } }, ticks));
        ASSERT_EQ(list->notes.size(), 1u) << ticks;
        EXPECT_DOUBLE_EQ(list->notes[0].time.start, 1.5) << ticks;
        EXPECT_DOUBLE_EQ(list->notes[0].time.length, 4.5) << ticks;
        EXPECT_DOUBLE_EQ(list->time.getLength(), 8.0) << ticks;
    }
}

TEST(MidiFileReader, RefusesBytesThatAreNoPlayableMidiFile)
{
    const auto good = midiBytes({ { fileOn(0.0, 60), fileOff(1.0, 60) } });

    // Three bytes short, so the track holds less data than its chunk header declares.
    juce::MemoryBlock truncated(good.getData(), good.getSize() - 3);
    juce::MemoryBlock garbage;
    garbage.append("not a MIDI file at all", 22);

    juce::MidiFile smpteFile;
    // SMPTE timing counts frames of real time, not fractions of a quarter note, so its ticks
    // cannot be turned into beats without a tempo.
    smpteFile.setSmpteTimeFormat(25, 40);
    juce::MidiMessageSequence track;
    track.addEvent(juce::MidiMessage::noteOn(1, 60, 0.5f));
    smpteFile.addTrack(track);
    juce::MemoryOutputStream smpte;
    smpteFile.writeTo(smpte);

    // A real MIDI file just over the limit: JUCE itself would read it.
    std::vector<FileEvent> many;
    // Each pass adds two events, giving 150000 notes. Every note ends halfway to the next one, so
    // the file is well formed and its size is the reason for refusal.
    for (int i = 0; many.size() < 300000; ++i)
    {
        many.push_back(fileOn(i * 0.25, 40 + i % 40));
        many.push_back(fileOff(i * 0.25 + 0.125, 40 + i % 40));
    }
    const auto tooLarge = midiBytes({ many });
    // Makes sure that the file really exceeds the limit; below it, the last case would test
    // nothing.
    ASSERT_GT(tooLarge.getSize(), MidiPlayer::maxFileSize);

    struct Case
    {
        const char* what;
        const void* data;
        size_t size;
    };
    // Null data and a valid pointer with size 0 are separate cases, because a check of only one of
    // the two values would let the other through.
    const Case cases[] = {
        { "no bytes", nullptr, 0 },
        { "empty block", good.getData(), 0 },
        { "truncated", truncated.getData(), truncated.getSize() },
        { "garbage", garbage.getData(), garbage.getSize() },
        { "SMPTE timing", smpte.getData(), smpte.getDataSize() },
        { "above the size limit", tooLarge.getData(), tooLarge.getSize() },
    };
    for (const auto& c : cases)
    {
        juce::MidiFile file;
        EXPECT_FALSE(MidiPlayer::readMidiFile(c.data, c.size, file)) << c.what;
        // A refused read leaves no tracks behind, and the list made from it is then one empty bar
        // of 4 beats.
        EXPECT_EQ(file.getNumTracks(), 0) << c.what;
        auto list = MidiPlayer::makeNoteList(file);
        EXPECT_TRUE(list->notes.empty()) << c.what;
        EXPECT_DOUBLE_EQ(list->time.getLength(), 4.0) << c.what;
    }

    juce::MidiFile file;
    // The bytes that the truncated case was cut from are accepted when whole, so the missing end
    // is what got it refused.
    EXPECT_TRUE(MidiPlayer::readMidiFile(good.getData(), good.getSize(), file));
}

TEST(MidiFileReader, AnEventFarAwayIsCutToTheLongestList)
{
    // One tick per beat and a delta of 2^27 ticks: a few bytes that would ask for 33 million bars.
    auto list = compile(midiBytes({ { fileOn(0.0, 60), fileOff(1.0, 60), { 134217728.0, juce::MidiMessage::controllerEvent(1, 1, 0) } } }, 1));
    EXPECT_EQ((int) list->time.bars.size(), MidiPlayer::maxBars);
    // The cut shortens the bars; the note in the first bar stays.
    EXPECT_EQ(list->notes.size(), 1u);
}
