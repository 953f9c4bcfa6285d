#include "framework/rings/FiveSlotRing.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Kesh::Rings::FiveSlotRing;
using Kesh::Rings::SerialisedWriters;

// A payload that shows tearing: every word of a whole entry derives from its sequence number.
struct Stamped
{
    std::uint64_t seq = 0;
    std::array<std::uint64_t, 96> words {};

    void stamp(std::uint64_t s)
    {
        seq = s;
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = s * 1000003u + i;
    }

    bool isWhole() const
    {
        for (size_t i = 0; i < words.size(); ++i)
            if (words[i] != seq * 1000003u + i)
                return false;
        return true;
    }
};

TEST(FiveSlotRing, TakeBeforeAnyPublicationGivesNothing)
{
    FiveSlotRing<int> ring;
    EXPECT_EQ(ring.take(), nullptr);
    EXPECT_EQ(ring.getReadIndex(), -1);
    EXPECT_FALSE(ring.hasNewEntry());
}

// Scripts of writes (a number of publications) and reads; the reader must get the newest value
// every time, including after four or more writes between two reads, when the entry before the
// write index is no longer the newest.
TEST(FiveSlotRing, ReaderGetsTheNewestEntryWhateverTheInterleaving)
{
    const std::vector<std::string> scripts {
        "wr", "wwr", "wrr", "wwwwr", "wwwwwr", "wwwwwwwwwwwr", "rwrwwrwwwrwwwwr",
        "wrwwwwrwwwwwwrr", "wwrwwwwwwwwwwrwr"};

    for (const auto& script : scripts)
    {
        FiveSlotRing<int> ring;
        int written = 0;
        for (auto op : script)
        {
            if (op == 'w')
            {
                ring.getWriteEntry() = ++written;
                ring.publish();
                continue;
            }
            auto* entry = ring.take();
            if (written == 0)
            {
                EXPECT_EQ(entry, nullptr) << script;
                continue;
            }
            ASSERT_NE(entry, nullptr) << script;
            EXPECT_EQ(*entry, written) << script;
            EXPECT_FALSE(ring.hasNewEntry()) << script;
        }
    }
}

TEST(FiveSlotRing, TakeWithoutNewPublicationKeepsTheSameEntry)
{
    FiveSlotRing<int> ring;
    ring.getWriteEntry() = 7;
    ring.publish();
    auto* first = ring.take();
    auto* second = ring.take();
    EXPECT_EQ(first, second);
    EXPECT_EQ(*second, 7);
}

// Over a long random interleaving, the writer is never handed the entry the reader holds, and an
// entry the reader holds keeps its value until the reader takes again.
TEST(FiveSlotRing, WriterNeverFillsTheEntryTheReaderHolds)
{
    FiveSlotRing<int> ring;
    std::mt19937 random(12345);
    int written = 0;
    int* held = nullptr;
    int heldValue = 0;
    for (int step = 0; step < 20000; ++step)
    {
        if (step == 0 || random() % 3 != 0)
        {
            auto& entry = ring.getWriteEntry();
            ASSERT_NE(&entry, held);
            entry = ++written;
            ring.publish();
            ASSERT_NE(ring.getWriteIndex(), ring.getReadIndex());
        }
        else
        {
            held = ring.take();
            ASSERT_NE(held, nullptr);
            ASSERT_EQ(*held, written);
            heldValue = *held;
        }
        if (held != nullptr)
        {
            ASSERT_EQ(*held, heldValue);
        }
    }
}

TEST(FiveSlotRing, EntriesKeepTheirStorageBetweenWrites)
{
    FiveSlotRing<std::vector<int>> ring;
    const std::vector<int> source(1000, 3);
    for (int i = 0; i < 5; ++i)
    {
        ring.getWriteEntry() = source;
        ring.publish();
    }
    std::vector<const int*> storage;
    for (int i = 0; i < FiveSlotRing<std::vector<int>>::numEntries; ++i)
        storage.push_back(ring.getEntry(i).data());

    for (int i = 0; i < 20; ++i)
    {
        auto& entry = ring.getWriteEntry();
        const auto* before = entry.data();
        entry = source;
        EXPECT_EQ(entry.data(), before);
        ring.publish();
    }
}

TEST(FiveSlotRing, InPlaceConstructionGivesEveryEntryItsOwnCopy)
{
    FiveSlotRing<std::vector<int>> ring(std::in_place, size_t(4), 9);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ring.getEntry(i), std::vector<int>(4, 9));
    EXPECT_NE(ring.getEntry(0).data(), ring.getEntry(1).data());
}

// Runs writers and one reader at full speed for a while. The reader checks every take: the entry
// is whole, never older than the one it had, and never older than what was published before the
// take began (it gets the newest entry, not merely a recent one).
template <typename Ring>
void runStress(Ring& ring, int numWriters)
{
    using namespace std::chrono;
    std::atomic<bool> stop { false };
    std::atomic<std::uint64_t> counter { 0 };
    std::atomic<std::uint64_t> newestPublished { 0 };

    std::vector<std::thread> writers;
    for (int w = 0; w < numWriters; ++w)
    {
        writers.emplace_back([&] {
            while (! stop.load())
            {
                ring.write([&](Stamped& entry) {
                    // Sequence numbers are drawn inside the writer's turn, so they are published in order.
                    entry.stamp(counter.fetch_add(1) + 1);
                });
                // After publication the entry is visible; record the newest seq now visible.
                auto seen = newestPublished.load();
                const auto mine = ring.getNumPublications();
                while (seen < mine && ! newestPublished.compare_exchange_weak(seen, mine))
                {
                }
            }
        });
    }

    std::uint64_t takes = 0, lastSeq = 0, freshTakes = 0;
    bool torn = false, wentBack = false, stale = false;
    const auto end = steady_clock::now() + milliseconds(700);
    while (steady_clock::now() < end)
    {
        const auto publishedBefore = newestPublished.load();
        auto* entry = ring.take();
        if (entry == nullptr)
            continue;
        ++takes;
        torn |= ! entry->isWhole();
        wentBack |= entry->seq < lastSeq;
        stale |= entry->seq < publishedBefore;
        freshTakes += entry->seq != lastSeq;
        lastSeq = entry->seq;
    }
    stop.store(true);
    for (auto& writer : writers)
        writer.join();

    EXPECT_FALSE(torn);
    EXPECT_FALSE(wentBack);
    EXPECT_FALSE(stale);
    EXPECT_GT(takes, 1000u);
    EXPECT_GT(freshTakes, 100u);
    EXPECT_GT(counter.load(), 1000u);
}

TEST(FiveSlotRing, StressOneWriterOneReaderGetsWholeNewestEntries)
{
    FiveSlotRing<Stamped> ring;
    runStress(ring, 1);
}

TEST(FiveSlotRing, StressTwoSerialisedWritersNeverInterleave)
{
    FiveSlotRing<Stamped, SerialisedWriters> ring;
    runStress(ring, 2);
}
} // namespace
