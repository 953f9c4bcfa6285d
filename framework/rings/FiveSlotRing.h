#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace Kesh::Rings
{
// Writer guard for a ring with exactly one writer thread: costs nothing.
struct SingleWriter
{
    void lock() noexcept {}
    void unlock() noexcept {}
};

// Writer guard for a ring that may be written from two threads (an owner thread and a pool job).
// Writers take turns through this mutex; the reader never touches it, so it never waits.
// Never use it for a ring that the audio thread writes.
using SerialisedWriters = std::mutex;

/**
 * Hands whole values of T from one writer to one reader thread without either of them waiting.
 *
 * Five entries, each owned by exactly one party at any moment: the reader holds at most one
 * (readIndex), one is the newest published entry (the hand-over cell), the writer owns the rest and
 * fills one of them in place (writeIndex). Publishing swaps the filled entry into the hand-over
 * cell; taking swaps the reader's old entry into it. Both are single atomic exchanges on that
 * cell, so the ownership change is atomic: the reader can never take an entry a writer is
 * filling, and the writer can never refill the entry the reader holds. The reader always gets the
 * newest entry published before its take, however many publications happened in between.
 *
 * Entries live as long as the ring and are only ever assigned on the writer's thread (or, for the
 * entry the reader holds, read on the reader's thread), so T may own memory: copying into an entry
 * reuses its storage, and nothing is freed on the reader's side.
 *
 * There is one reader thread at a time. WriterGuard is SingleWriter (one writer thread) or
 * SerialisedWriters (writers may come from two threads; use write() then).
 */
template <typename T, typename WriterGuard = SingleWriter>
class FiveSlotRing
{
public:
    static constexpr int numEntries = 5;

    FiveSlotRing() = default;

    // Builds every entry from the same arguments (each entry gets its own copy).
    template <typename... Args>
    explicit FiveSlotRing(std::in_place_t, const Args&... args)
        : entries { T(args...), T(args...), T(args...), T(args...), T(args...) }
    {
    }

    FiveSlotRing(const FiveSlotRing&) = delete;
    FiveSlotRing& operator=(const FiveSlotRing&) = delete;

    //==============================================================================================
    // Writer side

    // Writer thread, single-writer rings only: the entry to fill next. It is never the entry that
    // the reader holds nor the one waiting for the reader. Wait-free, no allocation.
    T& getWriteEntry() noexcept { return entries[(size_t) writeIndex.load()]; }

    // Writer thread, single-writer rings only: makes the entry from getWriteEntry() the newest one
    // and moves on to another entry the writer owns. Wait-free (one exchange, no loop on the
    // reader), no allocation; safe on the audio thread.
    void publish() noexcept
    {
        const auto filled = writeIndex.load();
        const auto returned = handOver.exchange(filled | freshFlag);
        owned &= ~bit(filled);
        if ((returned & indexMask) != noEntry)
            owned |= bit(returned & indexMask);

        // Step forward to the next entry the writer owns. The reader's entry and the published one
        // are not among them, so at least three of the five always are.
        auto next = filled;
        do
            next = (next + 1) % numEntries;
        while ((owned & bit(next)) == 0);

        writeIndex.exchange(next);
        publications.fetch_add(1);
    }

    // Any writer thread: fills the next entry with fill(T&) and publishes it. With
    // SerialisedWriters, concurrent writers take turns here (a writer may block while another one
    // fills, never on the reader). Allocates only what fill does.
    template <typename Fill>
    void write(Fill&& fill)
    {
        std::lock_guard<WriterGuard> turn(writerGuard);
        fill(getWriteEntry());
        publish();
    }

    //==============================================================================================
    // Reader side

    // Reader thread: the newest published entry, now held by the reader until its next take, or
    // null when nothing was ever published. With nothing new since the last take, the same entry
    // again. Wait-free (a load and at most one exchange), no allocation; safe on the audio thread.
    T* take() noexcept
    {
        if ((handOver.load() & freshFlag) != 0)
        {
            // Only the reader clears the flag, so the cell is still fresh here: the exchange gets
            // the newest entry at this very moment and hands back the old one.
            const auto held = readIndex.load();
            const auto got = handOver.exchange(held < 0 ? noEntry : held);
            readIndex.exchange(got & indexMask);
        }
        const auto held = readIndex.load();
        return held < 0 ? nullptr : &entries[(size_t) held];
    }

    // Reader thread: whether a take would give an entry other than the one held. Wait-free.
    bool hasNewEntry() const noexcept { return (handOver.load() & freshFlag) != 0; }

    //==============================================================================================
    // Observation (any thread; values may be stale by the time they are used)

    int getWriteIndex() const noexcept { return writeIndex.load(); }
    int getReadIndex() const noexcept { return readIndex.load(); }
    std::uint64_t getNumPublications() const noexcept { return publications.load(); }

    // Set-up and tear-down only (no reader and no writer running): direct access to an entry.
    T& getEntry(int index) noexcept { return entries[(size_t) index]; }

private:
    static constexpr int indexMask = 0x7;
    static constexpr int noEntry = indexMask;
    static constexpr int freshFlag = 0x8;

    static constexpr unsigned bit(int index) noexcept { return 1u << (unsigned) index; }

    std::array<T, numEntries> entries {};

    // Written by the writer only. The writer owns every entry except the reader's and the one in
    // the hand-over cell; at construction it owns all five.
    unsigned owned = (1u << numEntries) - 1u;
    WriterGuard writerGuard;

    alignas(64) std::atomic<int> writeIndex { 0 };
    alignas(64) std::atomic<int> handOver { noEntry };
    alignas(64) std::atomic<int> readIndex { -1 };
    alignas(64) std::atomic<std::uint64_t> publications { 0 };
};
} // namespace Kesh::Rings
