/*
 * Checks the small MIDI helpers one by one, mostly by building a buffer from listed events,
 * calling the helper and comparing the exact bytes and sample positions that result. The
 * held-notes test carries one list through several buffers, since its result depends on what came
 * before.
 */
#include "engine/midi/MidiUtilities.h"
#include "tests/engine/midi/MidiEventList.h"

using namespace Kesh::Testing;
namespace Midi = Kesh::Midi;

TEST (ForceChannelOne, RewritesChannelMessagesAndLeavesSystemMessages)
{
    auto scratch = Midi::makeBuffer();
    // The low four bits of a channel status hold the channel, so 0x95 becomes 0x90, 0xBF becomes
    // 0xB0 and 0xE7 becomes 0xE0. 0xF8 carries no channel and must stay whole.
    auto buffer = bufferOf ({ on (0, 60, 100, 6), { 1, { 0xF8 } }, cc (2, 64, 127, 16), { 3, { 0xE7, 0, 64 } } });
    Midi::forceChannelOne (scratch, buffer);
    EXPECT_EQ (eventsOf (buffer), (std::vector<Event> { on (0, 60, 100), { 1, { 0xF8 } }, cc (2, 64, 127), { 3, { 0xE0, 0, 64 } } }));
}

TEST (UpdateHeldNotes, FollowsNoteMessagesPerChannelAndIgnoresControllers)
{
    Midi::HeldNotes held;
    held.reserve (127);
    Midi::updateHeldNotes (held, bufferOf ({ on (0, 60, 127), on (1, 64, 127, 2), on (2, 60, 127, 2) }));
    // A controller whose number equals a held note changes nothing.
    Midi::updateHeldNotes (held, bufferOf ({ cc (3, 60, 0), cc (3, 64, 0, 2) }));
    ASSERT_EQ (held.size(), 3u);

    // Channel 2 loses 60 by note-off and 64 by a velocity-0 note-on. The repeated 60 on channel 1
    // updates its entry instead of adding a second.
    Midi::updateHeldNotes (held, bufferOf ({ off (4, 60, 0, 2), on (5, 64, 0, 2), on (6, 60, 63) }));
    ASSERT_EQ (held.size(), 1u);
    EXPECT_EQ (held[0].channel, 1);
    EXPECT_EQ (held[0].note, 60);
    EXPECT_FLOAT_EQ (held[0].velocity, 63.0f / 127.0f);
}

TEST (AddNoteOffFor, UsesTheMessagesChannelNoteAndVelocity)
{
    auto out = Midi::makeBuffer();
    Midi::addNoteOffFor ({ juce::MidiMessage::noteOn (5, 61, (juce::uint8) 77), 12 }, out);
    // A controller is converted too: its number 7 becomes the note, but the velocity is 0, not the
    // value 99.
    Midi::addNoteOffFor ({ juce::MidiMessage::controllerEvent (2, 7, 99), 13 }, out);
    EXPECT_EQ (eventsOf (out), (std::vector<Event> { off (12, 61, 77, 5), off (13, 7, 0, 2) }));
}

TEST (VelocityToByte, RoundsHalfToEvenAndClamps)
{
    struct Case
    {
        float velocity;
        int byte;
    };
    // 0.8 * 127 = 101.6; 0.5 * 127 = 63.5 -> 64 (even).
    for (const auto& c : { Case { 0.8f, 102 }, Case { 0.5f, 64 }, Case { 1.5f, 127 }, Case { -0.3f, 0 } })
        EXPECT_EQ ((int) Midi::velocityToByte (c.velocity), c.byte) << c.velocity;
}

TEST (AddUnique, AppendsOnlyNewValues)
{
    std::vector<int> values { 3 };
    EXPECT_TRUE (Kesh::addUnique (values, 4));
    EXPECT_FALSE (Kesh::addUnique (values, 3));
    EXPECT_EQ (values, (std::vector<int> { 3, 4 }));
}
