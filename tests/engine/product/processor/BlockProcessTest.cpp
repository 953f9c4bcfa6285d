// The block process: input filtering, mapping notes, MIDI learn, tempo and the engine's clock.
#include "tests/engine/product/processor/ProcessorHarness.h"

namespace Kesh::Testing
{
namespace
{
// Builds an event straight from its bytes, status byte included, so a test can choose the MIDI
// channel and the message length itself.
Event raw (int position, std::initializer_list<std::uint8_t> bytes)
{
    return { position, bytes };
}

// With arpActive at 0 the played keys come out as they went in, so the tests that call this
// compare the output with the filtered input and not with pattern notes. Call it before the first
// block.
void arpOff (ProcessorHarness& harness)
{
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
}
} // namespace

// Positions given to runUntil and found in its output count from the start of the run, not of the
// block: with the second block starting at 512, the pad at 612 falls on its sample 100.
TEST (ArpEngineBlock, MappingNoteSplitsTheBlockRequestsItsSlotAndNeverReachesTheOutput)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 512);
    arpOff (harness);

    harness.runUntil (512); // off the quantisation boundary at song position 0

    // Pad 2 (note 28) at sample 100 between ordinary notes.
    const auto out = harness.runUntil (1024, { on (522, 60), on (612, 28), on (662, 62), off (812, 28) });
    // The request is still queued because the run ends at sample 1024, well before the next beat
    // at 32768 where the switch would take place.
    EXPECT_EQ (harness.liveSlots().queued.load(), 2) << "taken while the engine's clock runs";

    const std::vector<Event> expected { on (522, 60), on (662, 62) };
    // The pad's note-on was withheld, so its note-off at 812 has to be withheld too, or the output
    // would carry a release without a start.
    EXPECT_EQ (notesOf (out), expected) << "the pad's note-off has no note to end";
}

TEST (ArpEngineBlock, OnlyThreeByteMessagesEnterAndEveryChannelBecomesOne)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 512);
    arpOff (harness);

    const std::uint8_t sysex[] { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 };
    harness.midi.clear();
    harness.midi.addEvent (sysex, (int) sizeof (sysex), 5);
    // Length alone decides: the six-byte sysex, the two-byte program change and channel pressure
    // and the one-byte clock are dropped. The rest pass with the channel bits of the status byte
    // cleared, so 0xE4 comes out as 0xE0 and 0x92 as 0x90.
    for (const auto& e : { raw (20, { 0xC4, 7 }),           // program change, channel 5
                           raw (30, { 0xD2, 90 }),          // channel pressure
                           raw (40, { 0xF8 }),              // clock
                           raw (50, { 0xE4, 0x00, 0x50 }),  // pitch bend, channel 5
                           raw (60, { 0x92, 64, 90 }),      // note-on, channel 3
                           raw (70, { 0xB6, 7, 100 }) })    // volume, channel 7
        harness.midi.addEvent (e.bytes.data(), (int) e.bytes.size(), e.position);

    const auto out = harness.processBlock (512);
    const std::vector<Event> expected { raw (50, { 0xE0, 0x00, 0x50 }), on (60, 64, 90), cc (70, 7, 100) };
    EXPECT_EQ (out, expected);
}

TEST (ArpEngineBlock, EventsOutsideTheBlockAreKeptAtItsEdges)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 128);
    arpOff (harness);
    harness.midi.clear();
    for (const auto& e : { on (-5, 60), off (500, 60) })
        harness.midi.addEvent (e.bytes.data(), 3, e.position);
    // In a block of 128 samples, -5 moves to 0 and 500 to 127, the last valid sample. Moving the
    // events instead of dropping them keeps the note-off, without which the note would hang.
    const std::vector<Event> expected { on (0, 60), off (127, 60, 100) };
    EXPECT_EQ (notesOf (harness.processBlock (128)), expected);
}

TEST (ArpEngineBlock, LearnTakesTheFirstKeyAndWithholdsOnlyKeyStrokes)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, 256);
    arpOff (harness);
    harness.runUntil (256, { on (10, 60) });

    auto& learn = harness.state().midiMap.learn.state;
    learn.learning.store (true);

    // Key 67 is learned and ends the learning, yet 72 at sample 330 is withheld as well: the
    // withholding lasts to the end of the block in which learning was on.
    const auto out = harness.runUntil (512, { on (300, 67), cc (310, 1, 20), off (320, 60), on (330, 72) });
    EXPECT_EQ (learn.learnedNote.load(), 67);
    EXPECT_FALSE (learn.learning.load());
    // No key of that block sounds; the release of the key held before learning still ends it.
    const std::vector<Event> expected { cc (310, 1, 20), off (320, 60, 100) };
    EXPECT_EQ (out, expected);

    // Learning is over: keys play again.
    EXPECT_EQ (notesOf (harness.runUntil (768, { on (600, 62) })), std::vector<Event> { on (600, 62) });
}

// Learning comes before the mapping: while it is on, a mapping note is only captured. The value -1
// in requestedSlot and queued means that no switch is asked for.
TEST (ArpEngineBlock, LearnCapturesAMappingNoteWithoutSwitching)
{
    ProcessorHarness harness;
    harness.state().midiMap.learn.state.learning.store (true);
    harness.runUntil (64, { on (3, 24 + 2) });
    EXPECT_EQ (harness.state().midiMap.learn.state.learnedNote.load(), 26);
    EXPECT_EQ (harness.state().requestedSlot.load(), -1);
    EXPECT_EQ (harness.liveSlots().queued.load(), -1);
}

TEST (ArpEngineBlock, PluginWithoutTempoSyncRunsAtItsBpmWhetherOrNotTheHostPlays)
{
    for (const bool hostPlays : { false, true })
    {
        ProcessorHarness harness;
        ScriptedPlayHead host;
        harness.processor->setPlayHead (&host);
        ProcessorHarness::set (*harness.params().tempoSync.parameter, 0.0f);
        ProcessorHarness::set (*harness.params().bpm.parameter, 90.0f);
        // Set once and never advanced, so the host stays at position 0 with a tempo of 140. A
        // position that grows at 90 can then only come from the engine's own clock.
        host.position = hostPosition (0, 140.0, hostPlays);

        harness.runUntil (6400);
        auto& transport = harness.state().livePatterns.live.transport;
        EXPECT_FLOAT_EQ (transport.bpm.value.load(), 90.0f) << hostPlays;
        EXPECT_TRUE (transport.freeRunning.load());
        EXPECT_TRUE (transport.playing.load());
        EXPECT_NEAR (transport.ppqPosition.load(), 6400 * 90.0 / (harnessRate * 60.0), 1e-9) << hostPlays;
    }
}

TEST (ArpEngineBlock, HostTempoDrivesTheEngineAndAStoppedHostLeavesItRunningAtThatTempo)
{
    ProcessorHarness harness;
    ScriptedPlayHead host;
    harness.processor->setPlayHead (&host);
    // Runs before each block and gives the host the block's first sample, so host and processor
    // advance together.
    harness.beforeBlock = [&host] (juce::int64 sample, int) { host.position = hostPosition (sample, 150.0); };
    harness.runUntil (6400);

    auto& transport = harness.state().livePatterns.live.transport;
    EXPECT_FLOAT_EQ (transport.bpm.value.load(), 150.0f);
    EXPECT_NEAR (transport.ppqPosition.load(), 6400 * 150.0 / (harnessRate * 60.0), 1e-9);

    // The host stops at its position; the engine goes on by itself from there.
    const auto stoppedAt = harness.now;
    harness.beforeBlock = [&host, stoppedAt] (juce::int64, int) {
        auto info = hostPosition (stoppedAt, 150.0, false);
        info.setBpm (juce::nullopt);
        host.position = info;
    };
    harness.runUntil (stoppedAt + 6400);
    EXPECT_TRUE (transport.playing.load());
    EXPECT_FLOAT_EQ (transport.bpm.value.load(), 150.0f) << "the last known tempo";
    // 6400 samples under the host plus 6400 on the engine's own clock, all at 150: the count
    // carries on from where the host stopped instead of starting again.
    EXPECT_NEAR (transport.ppqPosition.load(), 12800 * 150.0 / (harnessRate * 60.0), 1e-9);
    EXPECT_FALSE (harness.processor->getTransport().jumped);
}

TEST (ArpEngineBlock, HostPositionGivenOnlyNowAndThenKeepsTheHostClockWithoutJumps)
{
    // As JUCE's LV2 wrapper does: a position only in blocks whose input carried one.
    const auto render = [] (int everyNthBlock) {
        ProcessorHarness harness;
        ScriptedPlayHead host;
        harness.processor->setPlayHead (&host);
        harness.setPattern (0, { { 0.0, 0.25, 64 }, { 0.75, 0.5, 64 }, { 2.5, 1.0, 64 } });
        int block = 0;
        int jumps = 0;
        // This runs before a block is processed, so the jumped flag it reads belongs to the block
        // before. At block 1 that is the first block, whose jump is expected, hence the test for
        // more than 1. The last block has no later call and is checked after the run.
        harness.beforeBlock = [&] (juce::int64 sample, int) {
            // The first block jumps to where the host starts; count the ones after it.
            if (block > 1 && harness.processor->getTransport().jumped)
                ++jumps;
            // Block 0 gives a position whatever the interval, since 0 modulo anything is 0; with
            // 1000000 it is the only one. The host starts at beat 3, so an engine that ignored it
            // would be three beats off.
            host.position = block++ % everyNthBlock == 0
                                ? juce::Optional<juce::AudioPlayHead::PositionInfo> (hostPosition (sample + at (3.0), harnessTempo))
                                : juce::nullopt;
        };
        auto out = harness.runUntil (at (16.0), { on (0, 60) });
        if (harness.processor->getTransport().jumped)
            ++jumps;
        EXPECT_EQ (jumps, 0) << everyNthBlock;
        EXPECT_FLOAT_EQ (harness.state().livePatterns.live.transport.bpm.value.load(), harnessTempo);
        return out;
    };

    const auto everyBlock = render (1);
    // Without this, renderings that are all silent would compare equal and the test would pass.
    ASSERT_FALSE (everyBlock.empty());
    EXPECT_EQ (render (7), everyBlock);
    EXPECT_EQ (render (1000000), everyBlock) << "one position at the start";
}

TEST (ArpEngineBlock, EngineClockRestartsFromAPositionTheEditorSet)
{
    ProcessorHarness harness;
    harness.setPattern (0, { { 0.0, 0.25, 64 } });
    harness.runUntil (at (1.5), { on (0, 60) });

    auto& transport = harness.state().livePatterns.live.transport;
    // Beats and samples are two forms of the same position, so both go back to 0 together, between
    // two blocks.
    transport.ppqPosition.store (0.0);
    transport.timeInSamples.store (0);
    const auto restart = harness.now;
    const auto out = notesOf (harness.runUntil (restart + 64));
    EXPECT_TRUE (harness.processor->getTransport().jumped);
    // The pulse at beat 0 plays again at once.
    ASSERT_FALSE (out.empty());
    // The last event is checked because a jump may also end notes ahead of it. No note-off can
    // follow within these 64 samples, as the pulse lasts a quarter beat, 8192 samples. Velocity
    // 102 is 0.8 of 127, rounded.
    EXPECT_EQ (out.back(), on ((int) restart, 60, 102));
}
} // namespace Kesh::Testing
