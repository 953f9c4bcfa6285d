/*
 * Tests how blocks longer than the prepared size are cut and played. The first tests drive
 * BlockPieces alone: run calls back once per piece with a start, a length and that piece's MIDI,
 * then leaves the pieces' MIDI in the caller's buffer. The last test sends blocks of changing size
 * through a holder to a processor whose output depends on how many samples came before, so a lost,
 * repeated or misplaced sample shows in the sum.
 */
#include "standalone/holder/BlockPieces.h"
#include "tests/standalone/HolderFixture.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <vector>

namespace
{
using namespace Kesh::Testing;
using Kesh::Standalone::BlockPieces;

// The start counts from the block's first sample, while inputPositions count from the piece's own
// start: a note at 256 in pieces of 256 is at position 0 of the second piece.
struct Piece
{
    int start, length;
    std::vector<int> inputPositions;
};

// Runs one block through the pieces with a piece that passes its MIDI on and adds a controller
// at its last sample, recording what each piece got.
std::vector<Piece> runPieces(BlockPieces& pieces, int numSamples, int pieceSize, juce::MidiBuffer& midi)
{
    std::vector<Piece> seen;
    pieces.run(numSamples, pieceSize, midi,
               [&](int start, int length, juce::MidiBuffer& pieceMidi)
               {
                   // The incoming positions are noted before the controller is added, so the
                   // controller is not taken for input and the buffer does not change while it is
                   // read.
                   Piece piece { start, length, {} };
                   for (const auto event : pieceMidi)
                       piece.inputPositions.push_back(event.samplePosition);
                   seen.push_back(piece);
                   // The last sample of a piece is the position most easily put one off: it has to
                   // come back as start + length - 1 in the block.
                   pieceMidi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 1), length - 1);
               });
    return seen;
}

TEST(BlockPieces, ALongBlockIsCutIntoPreparedSizePiecesEachWithItsMidiAndTheirMidiComesBackAtBlockPositions)
{
    struct Case
    {
        int numSamples, pieceSize;
        std::vector<int> lengths;
    };
    // A block equal to the piece size, a shorter one, whole multiples, one with a rest (1000 = 3 ×
    // 256 + 232) and pieces of a single sample.
    const Case cases[] = {
        { 256, 256, { 256 } },
        { 100, 256, { 100 } },
        { 512, 256, { 256, 256 } },
        { 1000, 256, { 256, 256, 256, 232 } },
        { 8192, 2048, { 2048, 2048, 2048, 2048 } },
        { 3, 1, { 1, 1, 1 } },
    };
    // One object serves all the cases, so MIDI left over from one case would turn up in the next.
    BlockPieces pieces(4096);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.numSamples << " samples in pieces of " << c.pieceSize);
        // Notes at the block's edges and at each side of the first cut.
        std::vector<int> notes { 0, c.numSamples - 1 };
        // For 1000 samples in pieces of 256 the notes are at 0, 255, 256 and 999: 255 ends the
        // first piece and 256 opens the second. For 3 samples in pieces of 1 two notes share
        // position 0, and both have to survive.
        if (c.numSamples > c.pieceSize)
            notes.insert(notes.end(), { c.pieceSize - 1, c.pieceSize });
        // The cut positions were added at the end, but the pieces give the notes in time order and
        // the comparison below needs the same.
        std::sort(notes.begin(), notes.end());
        juce::MidiBuffer midi;
        for (const auto position : notes)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), position);

        const auto seen = runPieces(pieces, c.numSamples, c.pieceSize, midi);

        ASSERT_EQ(seen.size(), c.lengths.size());
        int start = 0;
        std::vector<int> inputs, expectedOutputs;
        for (size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ(seen[i].start, start);
            EXPECT_EQ(seen[i].length, c.lengths[i]);
            for (const auto position : seen[i].inputPositions)
            {
                EXPECT_LT(position, seen[i].length) << "a note outside its piece";
                // Back to a block position, so the collected list can be compared with the
                // original notes.
                inputs.push_back(start + position);
            }
            // Where this piece's controller has to end up. For 1000 samples in pieces of 256 that
            // makes 255, 511, 767 and 999.
            expectedOutputs.push_back(start + seen[i].length - 1);
            start += seen[i].length;
        }
        EXPECT_EQ(inputs, notes) << "every note reaches its piece once, at its place";

        // The buffer now holds what the pieces left: the notes passed on and one controller each.
        std::vector<int> notesOut, controllersOut;
        for (const auto event : midi)
            (event.getMessage().isNoteOn() ? notesOut : controllersOut).push_back(event.samplePosition);
        EXPECT_EQ(notesOut, notes);
        EXPECT_EQ(controllersOut, expectedOutputs);
    }
}

TEST(BlockPieces, AllocatesNothingWhileTheMidiFitsItsRoom)
{
    KESH_REQUIRE_ALLOCATION_HOOK();
    BlockPieces pieces(4096);
    juce::MidiBuffer midi;
    // The caller's buffer gets its room before the counting too, since fill and run both write to
    // it while the counter is live.
    midi.ensureSize(4096);
    const auto fill = [&]
    {
        midi.clear();
        // 40 notes 200 samples apart, the last at 7800, so they lie inside the 8192 samples and
        // spread over nearly all the pieces.
        for (int i = 0; i < 40; ++i)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60 + i % 12, (juce::uint8) 100), i * 200);
    };
    // A first fill outside the count; the one at the top of each round is counted and has to reuse
    // the room, as clear keeps it.
    fill();
    AllocationCounter counter;
    int pieceCount = 0;
    for (int round = 0; round < 4; ++round)
    {
        fill();
        pieces.run(8192, 256, midi,
                   [&](int, int length, juce::MidiBuffer& pieceMidi)
                   {
                       ++pieceCount;
                       pieceMidi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 1), length - 1);
                   });
    }
    EXPECT_EQ(counter.getAllocations(), 0);
    // 8192 / 256 = 32 pieces in each of the four rounds. Without this check a run that did nothing
    // would pass as free of allocations.
    EXPECT_EQ(pieceCount, 4 * 32);
}

// Writes, on every output channel c, half its input plus the number of samples it has processed
// before that sample plus 10000 × c, and records the longest block it was given.
struct CountingProcessor : ProcessorDouble
{
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        ++blocks;
        longestBlock = std::max(longestBlock, buffer.getNumSamples());
        for (const auto event : midi)
            received.push_back({ event.getMessage(), event.samplePosition });
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            auto* samples = buffer.getWritePointer(c);
            // With 256 samples processed, an input of 1000 at the start of channel 1 gives 500 +
            // 256 + 10000 = 10756.
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                samples[i] = 0.5f * samples[i] + (float) (processed + i) + 10000.0f * (float) c;
        }
        // Moved on only after all channels are written, so both count from the same sample.
        processed += buffer.getNumSamples();
    }

    int processed = 0;
    int longestBlock = 0;
};

using ProcessorPlayerTest = HolderFixture;

// JACK's device changes its block size without a restart: from the next cycle on it reports and
// delivers the new size, and the player, prepared for 256, keeps playing every sample of it.
TEST_F(ProcessorPlayerTest, KeepsPlayingEverySampleWhenTheDeviceChangesItsBlockSizeWithoutARestart)
{
    spec.sizes = { 256 };
    auto holder = makeHolder([] { return std::make_unique<CountingProcessor>(); });
    auto& processor = dynamic_cast<CountingProcessor&>(*holder->getProcessor());
    auto& device = deviceOf(*holder);
    ASSERT_EQ(processor.preparedSize, 256);
    holder->getFeedbackLoopState().muteInput = false;

    int played = 0;
    // The prepared size, a multiple, one with a rest, a very long block, a short one, a single
    // sample and then the prepared size again, to show that nothing is left over from the others.
    for (const auto size : { 256, 512, 1000, 8192, 100, 1, 256 })
    {
        SCOPED_TRACE(testing::Message() << "blocks of " << size);
        // With no reportedSize set, the device reports this field, so it now gives the new size
        // although neither stop nor start was called.
        device.bufferSize = size;
        ASSERT_EQ(device.getCurrentBufferSizeSamples(), size);

        auto message = juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100);
        message.setTimeStamp(juce::Time::getMillisecondCounterHiRes() * 0.001);
        holder->getPlayer()->handleIncomingMidiMessage(nullptr, message);
        // Read after the message is queued but before the block, so the growth by one belongs to
        // this block.
        const auto notesBefore = processor.received.size();

        // Input channel c holds its sample number + 1000 × c.
        juce::AudioBuffer<float> in(2, size), out(2, size);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < size; ++i)
                in.setSample(c, i, (float) i + 1000.0f * (float) c);
        out.clear();
        // The callback is called directly, since runBlock fills a channel with one constant value
        // and could not show samples out of place.
        device.callback->audioDeviceIOCallbackWithContext(in.getArrayOfReadPointers(), 2, out.getArrayOfWritePointers(), 2, size, {});

        int wrong = 0;
        // The float comparison can be exact: the values are multiples of 0.5 below 25000, which a
        // float holds without rounding.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < size; ++i)
                if (out.getSample(c, i) != 0.5f * in.getSample(c, i) + (float) (played + i) + 10000.0f * (float) c)
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "samples that are not the processor's output for their input";
        EXPECT_EQ(processor.received.size(), notesBefore + 1) << "the note reaches the processor once";
        played += size;
    }
    EXPECT_EQ(processor.processed, played);
    // Blocks of up to 8192 samples were played, so this holds only if they were cut on the way.
    EXPECT_EQ(processor.longestBlock, 256) << "the processor never gets more than it was prepared for";
    EXPECT_EQ(processor.prepareCount, 1) << "no restart, no preparation";
}
} // namespace
