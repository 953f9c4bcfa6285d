/*
 * Plays both sides of a hand-over between a writer and an editor on a single thread. A test fills
 * an entry and publishes it, then pumps messages until a listener has counted a refresh, and only
 * then reads the rows, range and chord copied for the editor. The play head listener is checked in
 * the same way, by counting its callbacks while messages are pumped.
 */
#include "engine/product/ui/GUIMapping.h"
#include "engine/product/ui/PlayHeadListener.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio::Plugins::VelorinArp;

struct ChordMapHandOver : ::testing::Test
{
    ChordMapHandOver()
    {
        refreshed.callback = [this] { ++refreshes; };
        mapping.broadcaster.add(refreshed);
    }

    // The audio thread's side: fills the entry, publishes it and bumps the counter.
    void publish(int rowIndex, int count, int firstNote, NoteRange range, std::vector<int> chord)
    {
        auto& entry = mapping.getWriteEntry();
        // Clearing the counts first makes the result independent of what the entry held before:
        // after a second publish, row 64 of the first one has to read empty.
        for (auto& row : entry.rows)
            row.count = 0;
        auto& row = entry.rows[(size_t) rowIndex];
        row.count = count;
        // Only the loop is limited, the count is stored as given. A count of 130 therefore reaches
        // the mapping uncut, and a negative one writes no notes.
        for (int i = 0; i < std::min(count, ChordRow::maxNotes); ++i)
            row.notes[i] = firstNote + i;
        entry.range = range;
        entry.chord = chord;
        mapping.publish();
    }

    GUIMapping mapping;
    Events::Listener refreshed;
    int refreshes = 0;
};

TEST_F(ChordMapHandOver, StartsEmptyOverTheWholeKeyboard)
{
    for (const auto& row : mapping.rows)
        EXPECT_EQ(row.count, 0);
    EXPECT_EQ(mapping.range.low, 0);
    EXPECT_EQ(mapping.range.high, 127);
    EXPECT_TRUE(mapping.chord.empty());
    EXPECT_GE(mapping.chord.capacity(), 100u);
}

TEST_F(ChordMapHandOver, EditorCopiesTheNewestMapOnTheNextTick)
{
    // No messages are pumped between the two publishes, so the editor's copy has to come from the
    // second.
    publish(64, 1, 60, { 12, 96 }, { 50, 60 });
    publish(65, 1, 64, { 24, 84 }, { 60, 64, 67 });

    ASSERT_TRUE(Testing::pumpUntil([this] { return refreshes > 0; }, 1000));
    EXPECT_EQ(mapping.rows[64].count, 0);
    ASSERT_EQ(mapping.rows[65].count, 1);
    EXPECT_EQ(mapping.rows[65].notes[0], 64);
    EXPECT_EQ(mapping.range.low, 24);
    EXPECT_EQ(mapping.range.high, 84);
    EXPECT_EQ(mapping.chord, (std::vector<int> { 60, 64, 67 }));
}

TEST_F(ChordMapHandOver, RowCountsBeyondTheRowAreCutAndNegativeOnesReadEmpty)
{
    publish(10, 130, 0, {}, {});
    ASSERT_TRUE(Testing::pumpUntil([this] { return refreshes > 0; }, 1000));
    ASSERT_EQ(mapping.rows[10].count, 128);
    EXPECT_EQ(mapping.rows[10].notes[127], 127);

    // The counter is already above zero from the first publish, so the second wait compares with
    // its present value.
    const auto before = refreshes;
    publish(11, -3, 0, {}, {});
    ASSERT_TRUE(Testing::pumpUntil([&] { return refreshes > before; }, 1000));
    EXPECT_EQ(mapping.rows[11].count, 0);
}

TEST(PlayHeadListener, CallsBackWhenThePositionMovesOrTheSpanIsEnteredOrLeft)
{
    auto playHead = std::make_shared<Sequencer::PlayHead>();
    int calls = 0;
    Sequencer::PlayHeadListener listener(playHead, [&calls] { ++calls; });

    Testing::pumpMessages(40);
    EXPECT_EQ(calls, 0);

    playHead->position.store(0.25);
    ASSERT_TRUE(Testing::pumpUntil([&calls] { return calls == 1; }, 1000));

    playHead->state.store(Sequencer::insideSpan);
    ASSERT_TRUE(Testing::pumpUntil([&calls] { return calls == 2; }, 1000));

    // Position and state stay as they are during this pump, so a further call would mean that the
    // listener repeats itself without a change.
    Testing::pumpMessages(40);
    EXPECT_EQ(calls, 2);
}
} // namespace
