#include "engine/playback/LiveSlots.h"

#include <gtest/gtest.h>

using Kesh::Sequencer::LiveSlots;

TEST (LiveSlots, NewRecordIsRegisteredWithTheCollectorAndStartsIdle)
{
    std::shared_ptr<LiveSlots> live;
    Kesh::Sequencer::makeLiveSlots (live);
    ASSERT_NE (live, nullptr);
    // The collector keeps the second reference, so the audio thread's release is never the last.
    EXPECT_EQ (live.use_count(), 2);
    EXPECT_EQ (live->queued.load(), -1);
    EXPECT_EQ (live->current.load(), 0);
    EXPECT_TRUE (live->enable.load());
    EXPECT_DOUBLE_EQ (live->quantize.load(), 4.0);
    EXPECT_EQ (live->queue.count, 0);

    const auto previous = live;
    Kesh::Sequencer::makeLiveSlots (live);
    EXPECT_NE (live, previous);
    EXPECT_EQ (previous.use_count(), 2); // `previous` and the collector
}
