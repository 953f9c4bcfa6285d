// Host positions with fields missing or odd, handed to the built bundles through JUCE's hosting:
// its LV2 host turns the play head into a time:Position (a position without beats becomes one
// without time:beat and time:barBeat, as Ardour and jalv send none), its VST3 host into a process
// context. A held chord must come out as the default pattern's sixteenths on the host's grid (or on
// the plug-in's own clock where the host gives nothing to follow), without a burst, every note
// ended.

#include "tests/targets/Hosting.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace Kesh::Testing::Hosting;
using PositionInfo = juce::AudioPlayHead::PositionInfo;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double hostTempo = 120.0;
constexpr int step = 6000; // a sixteenth at 120 BPM
constexpr juce::int64 pressAt = 10 * blockSize + 17;
constexpr juce::int64 releaseAt = 100000;
constexpr juce::int64 runEnd = 110000;

// A host transport that rolls from `offset` samples (a frame of its own, ahead of the plug-in's
// count of processed samples), saying what `say` leaves of a full position.
class OddPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const auto frame = now + offset;
        info.setTimeInSamples(frame);
        info.setTimeInSeconds((double) frame / sampleRate);
        info.setBpm(hostTempo);
        info.setTimeSignature(TimeSignature {});
        info.setIsPlaying(true);
        const auto beats = (double) frame * hostTempo / (sampleRate * 60.0);
        info.setPpqPosition(beats);
        info.setPpqPositionOfLastBarStart(4.0 * std::floor(beats / 4.0));
        info.setBarCount((juce::int64) std::floor(beats / 4.0));
        if (say)
            say(info);
        return info;
    }

    juce::int64 now = 0;
    juce::int64 offset = 0;
    std::function<void(PositionInfo&)> say;
};

void withoutBeats(PositionInfo& info)
{
    info.setPpqPosition(juce::nullopt);
    info.setPpqPositionOfLastBarStart(juce::nullopt);
    info.setBarCount(juce::nullopt);
}

struct OddHost
{
    std::string name;
    juce::int64 offset;
    std::function<void(PositionInfo&)> say;
    bool followsTheHost; // else the plug-in's own clock, from its own position 0
    std::vector<Format> formats { Format::vst3, Format::lv2 };
};

constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

// A position without beats, changed further.
std::function<void(PositionInfo&)> withoutBeatsAnd(std::function<void(PositionInfo&)> change)
{
    return [change](PositionInfo& info) {
        withoutBeats(info);
        change(info);
    };
}

std::vector<OddHost> oddHosts()
{
    return {
        { "beats given", 1000, {}, true },
        { "no beats", 1000, withoutBeats, true },
        { "no beats, a bar without a beat in the bar", 1000,
          [](PositionInfo& info) {
              const auto bar = info.getBarCount();
              withoutBeats(info);
              info.setBarCount(bar);
          },
          true },
        // The plug-in's own tempo is 120 BPM too: the host's frames are what it follows.
        { "no beats nor tempo", 1000, withoutBeatsAnd([](PositionInfo& info) { info.setBpm(juce::nullopt); }), true },
        { "no beats, tempo 0", 1000, withoutBeatsAnd([](PositionInfo& info) { info.setBpm(0.0); }), true },
        { "no beats, tempo not a number", 1000, withoutBeatsAnd([](PositionInfo& info) { info.setBpm(nan); }), true },
        { "beats given, tempo not a number", 1000, [](PositionInfo& info) { info.setBpm(nan); }, true },
        { "no beats nor time signature", 1000, withoutBeatsAnd([](PositionInfo& info) { info.setTimeSignature(juce::nullopt); }), true },
        // The pattern runs before the song's start as after it. JUCE's VST3 wrapper gives a
        // negative frame as 0: there the beats tell where the host is.
        { "beats given, a second before the song", -48000, {}, true },
        { "no beats, a second before the song", -48000, withoutBeats, true, { Format::lv2 } },
        { "speed 0 with the frame moving", 1000, withoutBeatsAnd([](PositionInfo& info) { info.setIsPlaying(false); }), false },
    };
}

struct PositionCase
{
    Format format;
    OddHost host;
};

void PrintTo(const PositionCase& c, std::ostream* stream)
{
    *stream << nameOf(c.format) << ", " << c.host.name;
}

std::vector<PositionCase> positionCases()
{
    std::vector<PositionCase> cases;
    for (const auto& host : oddHosts())
        for (const auto format : host.formats)
            cases.push_back({ format, host });
    return cases;
}

// "no beats, tempo 0" in LV2: NoBeatsTempo0LV2.
std::string caseName(const testing::TestParamInfo<PositionCase>& info)
{
    std::string name;
    bool wordStart = true;
    for (const auto c : info.param.host.name)
    {
        if (std::isalnum((unsigned char) c))
            name += wordStart ? (char) std::toupper((unsigned char) c) : c;
        wordStart = ! std::isalnum((unsigned char) c);
    }
    return name + nameOf(info.param.format);
}

struct OddHostPosition : testing::TestWithParam<PositionCase>
{
};

TEST_P(OddHostPosition, TheHeldChordComesOutOnTheGridWithoutABurstAndEveryNoteEnds)
{
    const auto& [format, host] = GetParam();
    const auto plugin = loadPlugin(format, sampleRate, blockSize);
    ASSERT_NE(plugin, nullptr);
    OddPlayHead playHead;
    playHead.offset = host.offset;
    playHead.say = host.say;
    plugin->setPlayHead(&playHead);
    const auto rendering = playChord(*plugin, { 60, 64, 67 }, (int) pressAt, (int) releaseAt, (int) runEnd, sampleRate, blockSize,
                                     [&playHead](int start) { playHead.now = start; });

    std::vector<juce::int64> onsets;
    std::vector<int> pitches;
    for (const auto& event : rendering.notes)
        if (event.on)
        {
            onsets.push_back(event.sample);
            pitches.push_back(event.note);
        }

    // One sixteenth at a time from the press to the release, on the host's grid (or the plug-in's
    // own), the chord's notes in turn: nothing more.
    ASSERT_GE(onsets.size(), 10u);
    const auto grid = host.followsTheHost ? host.offset : 0;
    EXPECT_GE(onsets.front(), pressAt);
    EXPECT_LT(onsets.front(), pressAt + step);
    for (size_t i = 1; i < onsets.size(); ++i)
    {
        EXPECT_EQ((onsets[i] + grid) % step, 0) << "note-on " << i << " at " << onsets[i];
        if (i > 1)
        {
            EXPECT_EQ(onsets[i] - onsets[i - 1], step) << "note-on " << i << " at " << onsets[i];
        }
        EXPECT_NE(pitches[i], pitches[i - 1]) << "note-on " << i;
    }
    EXPECT_GE(onsets.back(), releaseAt - step);
    EXPECT_LT(onsets.back(), releaseAt);
    expectBalanced(rendering);
}

INSTANTIATE_TEST_SUITE_P(Bundles, OddHostPosition, testing::ValuesIn(positionCases()), caseName);
} // namespace
