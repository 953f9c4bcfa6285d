/*
 * Pins down which playing voice gives way to a new note. Each table row lists voices with pitch,
 * key state and start order; the test copies them into an array, asks DefaultVoiceStealer for one
 * and compares its index. The rows fix the order of preference: the same pitch, then released
 * notes, then sustained notes whose key is up, then the oldest held note that is neither lowest
 * nor highest, and last the highest.
 */
#include "audio/synth/DefaultVoiceStealer.h"
#include "audio/synth/TestSynthVoice.h"

#include <gtest/gtest.h>

#include <array>

using namespace Kesh::Audio;

namespace
{
struct VoiceSetup
{
    int note;
    juce::MPENote::KeyState keyState;
    juce::uint32 order;
};

struct StealerCase
{
    const char* name;
    std::vector<VoiceSetup> voices;
    juce::MPENote newNote;
    int expected; // index, -1 for none
};

void PrintTo(const StealerCase& c, std::ostream* os) { *os << c.name; }

constexpr auto down = juce::MPENote::keyDown;
constexpr auto off = juce::MPENote::off;
constexpr auto sustained = juce::MPENote::sustained;
constexpr auto downSustained = juce::MPENote::keyDownAndSustained;

juce::MPENote makeNote(int note, int channel = 1)
{
    return juce::MPENote(channel, note, juce::MPEValue::from7BitInt(100), {}, {}, {});
}

// A default MPENote has initialNote 0, so the row using it includes a voice on note 0, which must
// not count as the same pitch.
juce::MPENote invalidNote()
{
    return {};
}

class DefaultVoiceStealerRules : public ::testing::TestWithParam<StealerCase>
{
};
} // namespace

TEST_P(DefaultVoiceStealerRules, choosesTheRuleVoice)
{
    const auto& c = GetParam();
    // A row may list at most eight voices, as the loop below indexes this array unchecked.
    std::array<TestSynthVoice, 8> voices;

    for (size_t i = 0; i < c.voices.size(); ++i)
    {
        auto note = makeNote(c.voices[i].note);
        note.keyState = c.voices[i].keyState;
        voices[i].setCurrentNote(note);
        voices[i].setNoteOnOrder(c.voices[i].order);
    }

    auto* chosen = DefaultVoiceStealer::findVoiceToSteal(voices.data(), (int) c.voices.size(), c.newNote);
    EXPECT_EQ(chosen == nullptr ? -1 : (int) (chosen - voices.data()), c.expected);
}

// In oldestUnprotected, 60 is the lowest and 72 the highest, which leaves order 2 against order 1
// and so index 2. In ageIsUnsigned, 0xFFFFFFF0 would be -16 as a signed number and look oldest;
// unsigned it is the newest, so order 5 wins.
INSTANTIATE_TEST_SUITE_P(
    Stealer,
    DefaultVoiceStealerRules,
    ::testing::Values(
        StealerCase { "samePitchOldestEvenIfProtected", { { 60, down, 5 }, { 72, down, 1 }, { 60, down, 3 }, { 65, off, 0 } }, makeNote(60), 2 },
        StealerCase { "invalidNewNoteSkipsSamePitch", { { 0, down, 4 }, { 72, down, 1 }, { 65, off, 2 }, { 64, down, 0 } }, invalidNote(), 2 },
        StealerCase { "oldestReleased", { { 60, down, 0 }, { 62, off, 3 }, { 64, off, 1 }, { 72, down, 2 } }, makeNote(70), 2 },
        StealerCase { "releasedNotesAreNotProtected", { { 50, off, 9 }, { 60, down, 1 }, { 62, down, 0 }, { 72, down, 2 } }, makeNote(70), 0 },
        StealerCase { "keyUpBeforeKeyDown",
                      { { 60, down, 0 }, { 62, downSustained, 1 }, { 64, sustained, 3 }, { 66, sustained, 2 }, { 72, down, 4 } },
                      makeNote(70),
                      3 },
        StealerCase { "oldestUnprotected", { { 60, down, 0 }, { 62, downSustained, 2 }, { 64, down, 1 }, { 72, down, 3 } }, makeNote(70), 2 },
        StealerCase { "highestWhenOnlyProtectedRemain", { { 60, down, 0 }, { 72, down, 1 } }, makeNote(70), 1 },
        StealerCase { "singleHeldNoteIsTheLowest", { { 60, down, 0 } }, makeNote(70), 0 },
        StealerCase { "noVoices", {}, makeNote(70), -1 },
        StealerCase { "ageIsUnsigned", { { 60, down, 0 }, { 62, down, 0xFFFFFFF0u }, { 64, down, 5 }, { 72, down, 1 } }, makeNote(70), 2 }),
    [](const auto& info) { return std::string(info.param.name); });
