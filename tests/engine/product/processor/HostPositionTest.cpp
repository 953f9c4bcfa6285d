// What the engine makes of a host's position when fields are missing or odd: LV2 hosts give no
// position in beats, some give no tempo or a useless one, some stall or repeat themselves. Each
// host below is fed block by block through a play head while a key is held over a pattern of
// sixteenth notes; the note-ons must come at exact samples, without a burst, and every one must end.
#include "tests/engine/product/processor/ProcessorHarness.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace Kesh::Testing
{
namespace
{
using PositionInfo = juce::AudioPlayHead::PositionInfo;

constexpr int blockSize = 512;
constexpr int step = samplesPerBeat / 4;   // a sixteenth note at the harness tempo: 8192 samples
const juce::int64 heldUntil = at (8.0); // the key's release
const juce::int64 runEnd = at (9.0);

// What a host says at the start of a block: where it is (samples and beats), how fast and whether
// it plays; any of it may be left out.
struct Said
{
    juce::Optional<juce::int64> sample;
    juce::Optional<double> beats;
    juce::Optional<double> bpm = (double) harnessTempo;
    bool playing = true;
    bool signature = true;
    juce::Optional<juce::int64> bar;
};

PositionInfo positionOf (const Said& said)
{
    PositionInfo info;
    info.setTimeInSamples (said.sample);
    info.setPpqPosition (said.beats);
    info.setBpm (said.bpm);
    info.setIsPlaying (said.playing);
    if (said.signature)
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    info.setBarCount (said.bar);
    return info;
}

// A host at the harness tempo that stands at `frame` at the start of a block, in samples and beats.
Said standingAt (juce::int64 frame) { return { frame, (double) frame / samplesPerBeat }; }

// A host, block by block: what it says at the start of the block with this index and first sample
// (none when it says nothing in that block).
using Host = std::function<juce::Optional<PositionInfo> (int block, juce::int64 now)>;

// A host in step with the processor's samples, with or without the beats, and what `change` makes
// of that in each block.
Host host (bool beats, std::function<void (Said&, int block, juce::int64 now)> change = {})
{
    return [beats, change] (int block, juce::int64 now) {
        auto said = standingAt (now);
        if (! beats)
            said.beats = juce::nullopt;
        if (change)
            change (said, block, now);
        return juce::Optional<PositionInfo> (positionOf (said));
    };
}

// The pattern's sixteenths, one every `step` samples, from `first` up to the key's release.
std::vector<juce::int64> sixteenthsFrom (juce::int64 first)
{
    std::vector<juce::int64> result;
    for (auto s = first; s < heldUntil; s += step)
        result.push_back (s);
    return result;
}

struct Rendered
{
    std::vector<Event> events;
    std::vector<juce::int64> noteOns;
};

// Key 60 held from sample 0 to heldUntil over a 4-beat pattern of sixteenths (each half a step
// long), the host driving the play head. A mapping note asks for slot 1 (the same pattern) after
// 2.3 beats: the switch waits for the next beat of the song ("Quantize" 1/4), unless a jump
// cancels it.
Rendered play (const Host& host, int* slotAtTheEnd = nullptr)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, blockSize);
    std::vector<Pulse> sixteenths;
    for (int i = 0; i < 16; ++i)
        sixteenths.push_back ({ i * 0.25, 0.125, 64 });
    harness.setPattern (0, sixteenths);
    harness.setPattern (1, sixteenths);

    ScriptedPlayHead playHead;
    harness.processor->setPlayHead (&playHead);
    int block = 0;
    harness.beforeBlock = [&] (juce::int64 now, int) { playHead.position = host (block++, now); };

    Rendered result;
    const auto pad = Audio::Plugins::VelorinArp::MIDIMap::defaultNotes[1];
    result.events = harness.runUntil (runEnd, { on (0, 60), on ((int) at (2.3), pad), off ((int) at (2.4), pad), off ((int) heldUntil, 60) });
    if (slotAtTheEnd != nullptr)
        *slotAtTheEnd = harness.liveSlots().current.load();
    for (const auto& e : notesOf (result.events))
        if (Midi::isNoteOn (e.bytes.data(), (int) e.bytes.size()))
            result.noteOns.push_back (e.position);
    return result;
}

struct OddHost
{
    std::string name;
    Host host;
    std::vector<juce::int64> noteOns;
};

constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<double>::infinity();
// A stall: the host repeats the position of block 16, where a sixteenth starts, in blocks 17 to 20.
constexpr int stallFrom = 16, stallTo = 20, stalled = stallTo - stallFrom;
constexpr juce::int64 stallFrame = stallFrom * blockSize;
static_assert (stallFrame == step);

bool inTheStall (int block) { return block > stallFrom && block <= stallTo; }

std::vector<OddHost> oddHosts()
{
    const auto onTheGrid = sixteenthsFrom (0);
    using Frame = juce::int64;
    return {
        { "beats given", host (true), onTheGrid },
        // As JUCE's LV2 wrapper passes on an LV2 host's position.
        { "no beats", host (false), onTheGrid },
        { "no beats, and a position only in every 7th block",
          [] (int block, Frame now) { return block % 7 == 0 ? host (false) (block, now) : juce::nullopt; }, onTheGrid },
        { "no beats, starting between two sixteenths", host (false, [] (Said& s, int, Frame now) { s.sample = now + at (3.0) + 5000; }),
          sixteenthsFrom (step - 5000) },
        { "no beats, starting 2 beats before the song", host (false, [] (Said& s, int, Frame now) { s.sample = now - at (2.0); }),
          sixteenthsFrom (at (2.0)) },
        { "no beats, a bar without a beat in the bar", host (false, [] (Said& s, int, Frame now) { s.bar = now / at (4.0); }), onTheGrid },
        // The engine's tempo (the harness's) stands in for one the host does not give.
        { "no beats nor tempo", host (false, [] (Said& s, int, Frame) { s.bpm = juce::nullopt; }), onTheGrid },
        { "no beats, tempo 0", host (false, [] (Said& s, int, Frame) { s.bpm = 0.0; }), onTheGrid },
        { "no beats, tempo not a number", host (false, [] (Said& s, int, Frame) { s.bpm = nan; }), onTheGrid },
        { "no beats, tempo negative", host (false, [] (Said& s, int, Frame) { s.bpm = -120.0; }), onTheGrid },
        { "beats given, tempo infinite", host (true, [] (Said& s, int, Frame) { s.bpm = infinity; }), onTheGrid },
        { "beats given, no tempo, and a position only in every 7th block",
          [] (int block, Frame now) {
              return block % 7 == 0 ? host (true, [] (Said& s, int, Frame) { s.bpm = juce::nullopt; }) (block, now) : juce::nullopt;
          },
          onTheGrid },
        { "no beats nor time signature", host (false, [] (Said& s, int, Frame) { s.signature = false; }), onTheGrid },
        { "beats not a number", host (true, [] (Said& s, int, Frame) { s.beats = nan; }), onTheGrid },
        { "no sample position", host (true, [] (Said& s, int, Frame) { s.sample = juce::nullopt; }), onTheGrid },
        { "a sample position stuck at 0", host (true, [] (Said& s, int, Frame) { s.sample = 0; }), onTheGrid },
        { "neither sample position nor beats", host (false, [] (Said& s, int, Frame) { s.sample = juce::nullopt; }), onTheGrid },
        { "beats repeated while the samples run on",
          host (true, [] (Said& s, int block, Frame) {
              if (inTheStall (block))
                  s.beats = standingAt (stallFrame).beats;
          }),
          onTheGrid },
        // Nothing new for a few blocks, then the host is where it would have been: the blocks it
        // repeated itself in are skipped, and the sixteenth under way goes on.
        { "a stall after which the host has run on",
          host (true, [] (Said& s, int block, Frame) {
              if (inTheStall (block))
                  s = standingAt (stallFrame);
          }),
          onTheGrid },
        // ... or it goes on from where it stood: what follows comes that much later.
        { "a stall after which the host goes on from there",
          host (true, [] (Said& s, int block, Frame now) {
              if (block > stallFrom)
                  s = standingAt (inTheStall (block) ? stallFrame : now - stalled * blockSize);
          }),
          [] {
              auto later = sixteenthsFrom (2 * step + stalled * blockSize);
              later.insert (later.begin(), { 0, step });
              return later;
          }() },
        // No speed, frames moving: the host is stopped and the engine runs on its own clock, from
        // its own position 0, not from the host's frames.
        { "speed 0 with the frame moving",
          host (false, [] (Said& s, int, Frame now) {
              s.sample = now + at (3.0) + 5000;
              s.playing = false;
          }),
          onTheGrid },
    };
}

TEST (OddHostPositions, EachGivesItsSixteenthsAtExactSamplesAndEndsEveryNote)
{
    for (const auto& c : oddHosts())
    {
        SCOPED_TRACE (c.name);
        int slot = -1;
        const auto rendered = play (c.host, &slot);
        EXPECT_EQ (rendered.noteOns, c.noteOns);
        expectBalanced (rendered.events);
        EXPECT_EQ (slot, 1) << "a jump in every block cancels every pattern switch";
    }
}

// A host transport as a script of relocations and tempo changes, with the position in beats it
// works out from its tempo (as a host reads its tempo map), told with or without those beats, and
// in every block or only in some.
struct HostTransport
{
    struct Change
    {
        int block;
        juce::int64 frame; // where the host relocates to, or -1
        double bpm;        // the tempo from there on, or 0
    };
    std::vector<Change> changes;
    bool beatsGiven = true;
    int everyNthBlock = 1;

    Host host() const
    {
        // Beats are counted from the last change of tempo; a relocation counts from the song's
        // start at the tempo of the moment.
        struct Run
        {
            juce::int64 frame = 0, since = 0;
            double beatsThen = 0.0, bpm = harnessTempo;

            double beats() const { return beatsThen + (double) (frame - since) * bpm / (harnessRate * 60.0); }
        };
        auto run = std::make_shared<Run>();
        return [*this, run] (int block, juce::int64) {
            for (const auto& change : changes)
                if (change.block == block)
                {
                    if (change.frame >= 0)
                        *run = { change.frame, 0, 0.0, run->bpm };
                    if (change.bpm > 0.0)
                        *run = { run->frame, run->frame, run->beats(), change.bpm };
                }
            const Said said { run->frame, beatsGiven ? juce::Optional<double> (run->beats()) : juce::nullopt, run->bpm };
            run->frame += blockSize;
            return block % everyNthBlock == 0 ? juce::Optional<PositionInfo> (positionOf (said)) : juce::nullopt;
        };
    }
};

TEST (OddHostPositions, AHostWithoutBeatsMovesThePatternsAsOneWithBeatsDoesThroughLoopsRelocationsAndTempoChanges)
{
    using Change = HostTransport::Change;
    const std::pair<const char*, std::vector<Change>> scripts[] {
        // A loop of a bar and a little, shown by the frame going back to where it began.
        { "loop", { { 80, 0, 0.0 }, { 160, 0, 0.0 }, { 240, 0, 0.0 }, { 320, 0, 0.0 } } },
        { "relocation forward into a note", { { 100, at (6.0) + 1000, 0.0 } } },
        { "relocation backward into a note", { { 300, at (1.25) + 2000, 0.0 } } },
        { "relocation between notes", { { 200, at (2.0) + 5000, 0.0 } } },
        { "tempo changes", { { 90, -1, 120.0 }, { 200, -1, 60.0 } } },
    };
    for (const auto& [name, changes] : scripts)
        for (const auto everyNthBlock : { 1, 5 })
        {
            SCOPED_TRACE (std::string (name) + (everyNthBlock > 1 ? ", a position in every 5th block" : ""));
            const auto withBeats = play (HostTransport { changes, true, 1 }.host());
            const auto withoutBeats = play (HostTransport { changes, false, everyNthBlock }.host());
            ASSERT_GT (withBeats.noteOns.size(), 20u);
            EXPECT_EQ (withoutBeats.events, withBeats.events);
            expectBalanced (withoutBeats.events);
        }
}
} // namespace
} // namespace Kesh::Testing
