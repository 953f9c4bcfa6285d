// The audio thread drains the State's pending-MIDI queue and the switching record's message queue
// without freeing anything: a queued message too long for JUCE's inline storage stays in its entry
// until the writer overwrites it (plug-in edition, MIDI only).
#include "tests/engine/product/processor/ProcessorHarness.h"
#include "tests/support/AllocationCounter.h"

namespace Kesh::Testing
{
namespace
{
juce::MidiMessage longSysEx()
{
    const std::uint8_t payload[] { 0x7D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    auto message = juce::MidiMessage::createSysExMessage (payload, (int) sizeof (payload));
    EXPECT_GT (message.getRawDataSize(), 8) << "must live on the heap";
    return message;
}

// One block inside an allocation count; the events it put out.
struct CountedBlock
{
    std::vector<Event> out;
    std::int64_t allocations = 0;
    std::int64_t releases = 0;
};

CountedBlock countedBlock (ProcessorHarness& harness)
{
    CountedBlock result;
    harness.midi.clear();
    juce::AudioBuffer<float> view (harness.audio.getArrayOfWritePointers(), harness.channels, harness.blockSize);
    {
        AllocationCounter counter;
        harness.processor->processBlock (view, harness.midi);
        result.allocations = counter.getAllocations();
        result.releases = counter.getDeallocations();
    }
    result.out = eventsOf (harness.midi);
    harness.now += harness.blockSize;
    return result;
}

// The writer's side: overwriting an entry that holds a long message frees it on this thread. The
// writer copies into the entry; JUCE's move assignment would leak the old heap data instead.
void expectOverwriteReleases (Kesh::Midi::MessageQueue& queue, int index)
{
    const auto replacement = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1);
    AllocationCounter counter;
    queue.messages[(size_t) index] = replacement;
    EXPECT_EQ (counter.getDeallocations(), 1) << "the writer frees what the audio thread left";
}
} // namespace

TEST (ArpEngineQueues, PendingMidiDrainFreesNothingAndTakesOnlyThreeByteMessages)
{
    KESH_REQUIRE_ALLOCATION_HOOK();
    ProcessorHarness harness;
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0); // the keys are the output
    harness.runUntil (harness.blockSize);

    auto& pending = harness.state().livePatterns.pendingMidi;
    pending.lock();
    pending.messages[0] = juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90);
    pending.messages[1] = longSysEx();
    pending.messages[2] = juce::MidiMessage::noteOff (1, 62);
    pending.count = 3;
    pending.unlock();

    const auto block = countedBlock (harness);
    EXPECT_EQ (block.allocations, 0);
    EXPECT_EQ (block.releases, 0) << "nothing is freed on the audio thread";
    const std::vector<Event> expected { on (0, 62, 90), off (0, 62, 90) };
    EXPECT_EQ (notesOf (block.out), expected);
    EXPECT_EQ (block.out.size(), 2u) << "the system-exclusive message is dropped";
    EXPECT_EQ (pending.count, 0);

    EXPECT_TRUE (notesOf (countedBlock (harness).out).empty()) << "drained once";
    expectOverwriteReleases (pending, 1);
}

TEST (ArpEngineQueues, SwitchingRecordDrainFreesNothingAndPassesShortMessagesAtTheStretchStart)
{
    KESH_REQUIRE_ALLOCATION_HOOK();
    ProcessorHarness harness;
    harness.runUntil (harness.blockSize);

    auto& live = harness.liveSlots();
    live.queue.lock();
    live.queue.messages[0] = juce::MidiMessage::controllerEvent (1, 7, 99);
    live.queue.messages[1] = longSysEx();
    live.queue.messages[2] = juce::MidiMessage::controllerEvent (1, 10, 5);
    live.queue.count = 3;
    live.queue.unlock();

    const auto block = countedBlock (harness);
    EXPECT_EQ (block.allocations, 0);
    EXPECT_EQ (block.releases, 0) << "nothing is freed on the audio thread";
    const std::vector<Event> expected { cc (0, 7, 99), cc (0, 10, 5) };
    EXPECT_EQ (block.out, expected) << "the long message is neither passed on nor freed";
    EXPECT_EQ (live.queue.count, 0);

    EXPECT_TRUE (countedBlock (harness).out.empty()) << "drained once";
    expectOverwriteReleases (live.queue, 1);
}
} // namespace Kesh::Testing
