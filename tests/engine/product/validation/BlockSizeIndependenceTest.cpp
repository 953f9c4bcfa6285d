// Where the host cuts its blocks must not change the arpeggio: one session rendered with block sizes
// from 1 to 2048 samples plays the same notes at the same absolute samples (within one).
#include "tests/engine/product/processor/ProcessorHarness.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace Kesh::Testing
{
namespace
{
// A tempo whose beat is no whole number of samples, so that pulse times fall between samples.
constexpr double tempo = 123.4;
constexpr juce::int64 sessionEnd = 48000 * 12;
constexpr int firstKey = 1234;

enum class Clock
{
    engine,      // no play head: the engine's own clock at "BPM"
    host,        // a playing host giving its position in every block
    sparseHost,  // the same host giving it only in blocks that start a new 8192-sample stretch
};

// Held chords with changes and releases at arbitrary samples, and a pedal; every key ends up
// released well before the end.
std::vector<Event> chordInput()
{
    std::vector<Event> input;
    for (auto n : { 60, 64, 67 })
        input.push_back (on (firstKey, n));
    input.push_back (off (100003, 64));
    for (auto n : { 62, 69 })
        input.push_back (on (100003, n));
    input.push_back (cc (150777, 64, 127)); // the pedal holds what is released under it
    for (auto n : { 60, 62, 67, 69 })
        input.push_back (off (160101, n));
    input.push_back (cc (230000, 64, 0));
    for (auto n : { 55, 59, 62, 65, 71 })
        input.push_back (on (260017 + n, n));
    input.push_back (off (333333, 59));
    for (auto n : { 55, 62, 65, 71 })
        input.push_back (off (470001, n));
    return input;
}

// The rendered notes of the whole session, at absolute sample positions.
std::vector<Event> render (int blockSize, Clock clock)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, blockSize);
    auto& state = harness.state();

    // Pulses on and off the grid over a three-beat pattern, rows above and below the chord.
    harness.setPattern (0, { { 0.0, 0.25, 64 }, { 0.37, 0.2, 65 }, { 0.5, 0.3, 66 }, { 1.01, 0.49, 67 },
                             { 1.5, 0.25, 60 }, { 2.125, 0.6, 63 }, { 2.75, 0.2, 70 } },
                        3);
    // The arpeggio stays between octaves 3 and 5.
    auto low = state.octaveRange.getMinParam();
    low.setPlainValue (3.0f);
    auto high = state.octaveRange.getMaxParam();
    high.setPlainValue (5.0f);
    // Swing on eighths; its listener recompiles the slots on the next tick.
    const auto& compiled = state.livePatterns.live.slots.slots[0].notes.events;
    const auto startsOf = [&compiled] {
        std::vector<double> starts;
        for (const auto& e : compiled)
            starts.push_back (e.time.start);
        return starts;
    };
    const auto straight = startsOf();
    ProcessorHarness::set (*state.livePatterns.live.transport.swingRef.parameter, 0.0f);
    ProcessorHarness::set (*state.livePatterns.live.transport.swing.parameter, 35.0f);
    EXPECT_TRUE (pumpUntil ([&] { return startsOf() != straight; })) << "the swing moved no pulse";

    ScriptedPlayHead host;
    if (clock == Clock::engine)
    {
        ProcessorHarness::set (*harness.params().tempoSync.parameter, 0.0f);
        ProcessorHarness::set (*harness.params().bpm.parameter, (float) tempo);
    }
    else
    {
        harness.processor->setPlayHead (&host);
        harness.beforeBlock = [&host, clock] (juce::int64 sample, int n) {
            const auto startsStretch = sample % 8192 == 0 || sample / 8192 != (sample + n - 1) / 8192;
            if (clock == Clock::host || startsStretch || sample == 0)
                host.position = hostPosition (sample, tempo);
            else
                host.position = juce::nullopt;
        };
    }

    harness.runUntil (sessionEnd, chordInput());
    expectBalanced (harness.all);
    const auto notes = notesOf (harness.all);
    // A key reaches the arpeggio at its own sample, not at the start of the block it came in.
    for (const auto& e : notes)
        EXPECT_GE (e.position, firstKey) << "a note before any key, block size " << blockSize;
    return notes;
}

std::string describe (const Event& e)
{
    std::ostringstream text;
    PrintTo (e, &text);
    return text.str();
}

// Pairs every reference note with a note of the same bytes at most `tolerance` samples away; what
// stays unpaired on either side is listed.
std::string differences (const std::vector<Event>& reference, const std::vector<Event>& other, int tolerance)
{
    std::vector<bool> used (other.size(), false);
    std::string missing, extra;
    for (const auto& e : reference)
    {
        bool found = false;
        for (size_t k = 0; k < other.size() && ! found; ++k)
            if (! used[k] && other[k].bytes == e.bytes && std::abs (other[k].position - e.position) <= tolerance)
                used[k] = found = true;
        if (! found)
            missing += " " + describe (e);
    }
    for (size_t k = 0; k < other.size(); ++k)
        if (! used[k])
            extra += " " + describe (other[k]);
    return missing.empty() && extra.empty() ? std::string() : "missing:" + missing + "\nextra:" + extra;
}
} // namespace

TEST (ArpeggioTiming, BlockSizeDoesNotMoveAnyNote)
{
    for (const auto clock : { Clock::engine, Clock::host, Clock::sparseHost })
    {
        const auto reference = render (1, clock);
        ASSERT_GT (reference.size(), 60u) << "the session plays";

        for (const auto blockSize : { 7, 64, 512, 2048 })
        {
            SCOPED_TRACE ("clock " + std::to_string ((int) clock) + ", block size " + std::to_string (blockSize));
            const auto notes = render (blockSize, clock);
            EXPECT_EQ (notes.size(), reference.size());
            EXPECT_EQ (differences (reference, notes, 1), "");
        }
    }
}
} // namespace Kesh::Testing
