/*
 * Drives a player processor through the state it is built on: choosing a file changes the state,
 * the processor publishes a compiled slot, and takeSlot hands the newest one to the audio side.
 * The fixture chooses its file before a test builds a processor, so construction already has notes
 * to publish. The tests pin down which entry a take returns, that a held entry stays as it was,
 * and that rendering hits exact samples without heap traffic.
 */
#include "engine/midiplayer/ChoiceParam.h"
#include "engine/midiplayer/MidiPlayerProcessor.h"
#include "tests/engine/playback/NotePlayerFixture.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Kesh::Testing;
namespace MidiPlayer = Kesh::Sequencer::MidiPlayer;

namespace
{
// Keeps the order of the slot's events, so comparing two results checks order as well as pitch.
std::vector<int> notesOf(const Kesh::Sequencer::PlaybackSlot& slot)
{
    std::vector<int> notes;
    for (const auto& n : slot.notes.events)
        notes.push_back(n.event.noteNum);
    return notes;
}

struct MidiPlayerProcessor : ::testing::Test
{
    MidiPlayerProcessor()
    {
        const auto& names = choice.getNames();
        // Looking the index up by name keeps the fixture independent of the list's order. An
        // unlisted name would yield the size of the list as index, which the first test's check of
        // the resource name would expose.
        choice.setIndex((int) std::distance(names.begin(), std::find(names.begin(), names.end(), "Chords - 3 Notes - Major.mid")));
    }

    // Must be declared before the choice, which is constructed from it.
    MidiPlayer::State state;
    MidiPlayer::ChoiceParam choice { state };
};
} // namespace

TEST_F(MidiPlayerProcessor, ConstructionPublishesTheCompiledSlotTwice)
{
    ASSERT_EQ(state.resource.name, "Chords - 3 Notes - Major.mid");
    MidiPlayer::Processor processor(state);

    EXPECT_EQ(processor.getNumPublications(), 2u);
    const auto& slot = processor.takeSlot();
    EXPECT_EQ(notesOf(slot), (std::vector<int> { 60, 64, 67 }));
    EXPECT_TRUE(slot.playing && slot.looping);
    EXPECT_DOUBLE_EQ(slot.loopLength, 4.0);
    ASSERT_EQ(slot.notes.playHeads.size(), 1u);
    // Compares the pointers, not their positions: the published copy has to share the play head
    // object with the state's slot.
    EXPECT_EQ(slot.notes.playHeads[0].playHead, state.slot.notes.playHeads[0].playHead) << "the editor follows the play head the audio side moves";
}

TEST_F(MidiPlayerProcessor, TheAudioSideGetsEveryNewFileAndKeepsItsSlotUntilTheNextTake)
{
    MidiPlayer::Processor processor(state);
    const auto* held = &processor.takeSlot();
    EXPECT_EQ(&processor.takeSlot(), held) << "nothing new: the same entry again";

    // Many files between two takes: the held entry is never written, the next take is the newest.
    const auto heldNotes = notesOf(*held);
    for (int i = 1; i <= 9; ++i)
    {
        choice.setIndex(choice.getInt() + 1);
        EXPECT_EQ(notesOf(*held), heldNotes) << i;
    }
    const auto& newest = processor.takeSlot();
    EXPECT_NE(&newest, held);
    EXPECT_EQ(notesOf(newest), notesOf(state.slot));
    EXPECT_DOUBLE_EQ(newest.loopLength, state.slot.loopLength);
    // Construction accounts for 2 publications and the nine choices for one each: 2 + 9 = 11,
    // although only the last was taken.
    EXPECT_EQ(processor.getNumPublications(), 11u);
}

TEST_F(MidiPlayerProcessor, AReplacedNoteListLeavesNoEntryReferringToIt)
{
    MidiPlayer::Processor processor(state);
    for (int i = 0; i < 6; ++i)
    {
        choice.setIndex(i);
        // Every entry the reader can get has an empty clip of its own: processing it cannot reach a
        // note list that a later file destroyed.
        auto copy = processor.takeSlot();
        Kesh::Sequencer::NoteEvents out;
        copy.clip.process(out);
        EXPECT_TRUE(out.events.empty());
    }
}

TEST_F(MidiPlayerProcessor, ThePlayerSlotPlaysTheFileLoopedAtExactSamples)
{
    MidiPlayer::Processor processor(state);
    SongClock clock;
    processor.prepare(1024, sampleRate);

    std::vector<Event> events;
    while (clock.blockStart < sampleAt(8.0))
    {
        clock.song.update(nullptr, 1024);
        const Kesh::Audio::BlockView view(clock.song);
        processor.getNotePlayer().render(view, processor.takeSlot());
        for (auto e : eventsOf(processor.getNotePlayer().getOutput()))
        {
            // Output positions count from the start of their block, so the block's start turns
            // them into song samples.
            e.position += (int) clock.blockStart;
            events.push_back(e);
        }
        clock.blockStart += 1024;
    }

    const int velocity = 88; // the generator's velocity for chord tones
    // At beat 4 the note-offs must precede the note-ons on the same sample, or the repeated chord
    // would be cut as it starts.
    const std::vector<Event> expected {
        on(0, 60, velocity), on(0, 64, velocity), on(0, 67, velocity),
        off(sampleAt(4.0), 60), off(sampleAt(4.0), 64), off(sampleAt(4.0), 67),
        on(sampleAt(4.0), 60, velocity), on(sampleAt(4.0), 64, velocity), on(sampleAt(4.0), 67, velocity),
    };
    EXPECT_EQ(events, expected);
}

TEST_F(MidiPlayerProcessor, TakingAndPlayingSlotsNeverAllocates)
{
    KESH_REQUIRE_ALLOCATION_HOOK();

    MidiPlayer::Processor processor(state);
    SongClock clock(512);
    processor.prepare(512, sampleRate);

    std::int64_t allocations = 0;
    for (int block = 0; block < 2000; ++block)
    {
        if (block % 97 == 0)
            choice.setIndex(choice.getInt() + 13); // the message thread moves on between blocks

        clock.song.update(nullptr, 512);
        // Created after the choice and the clock update, so only taking and rendering are
        // measured; compiling a file may allocate.
        AllocationCounter counter;
        const Kesh::Audio::BlockView view(clock.song);
        const auto& slot = processor.takeSlot();
        processor.getNotePlayer().render(view, slot);
        // Frees count too: dropping an old slot here would put its release on the audio thread.
        allocations += counter.getAllocations() + counter.getDeallocations();
    }
    EXPECT_EQ(allocations, 0);
}
