/*
 * Tests how patterns become playback slots. A rebuild works out each pattern's length from its
 * bars, its multiply switch and its grid, compiles the enabled pulses into notes timed in beats,
 * applies the swing, and tells the listeners. Most tests therefore edit a pattern or the swing,
 * rebuild, and then read the slot with the same index. The others load and save the pattern list,
 * the current slot and the switching record through JSON, and check that stored values are kept
 * within their limits.
 */
#include "engine/product/patterns/LivePatterns.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio::Plugins::VelorinArp;
using Sequencer::Modifiers::Bar;

struct LivePatternsFixture : ::testing::Test
{
    LivePatternsFixture()
    {
        // Both listeners write into one list, so a test can check the order of the announcements
        // as well as their number.
        liveListener.callback = [this] { calls.push_back("live"); };
        patternsListener.callback = [this] { calls.push_back("patterns"); };
        patterns.live.broadcaster.add(liveListener);
        patterns.broadcaster.add(patternsListener);
    }

    // Enables the default pulse of pattern `index` on row 64 at [start, start + length) of the pattern.
    void drawPulse(size_t index, double start, double length)
    {
        // Needs a pattern that still has a pulse, as a fresh one does. Start and length are
        // fractions of the whole pattern, so 0.25 in a pattern of four beats is one beat.
        auto& pulse = patterns.patterns[index]->sequencer.pulses.front();
        pulse.enabled = true;
        pulse.event.noteNum = 64;
        pulse.time = { start, length };
    }

    const Sequencer::NoteEvents& compiled(size_t index) const { return patterns.live.slots.slots[index].notes; }

    void setSwing(float normalised, int referenceIndex)
    {
        // The swing goes through its parameter in the host's 0 to 1 range, where 0.5 is neutral
        // and 1 is full swing.
        patterns.live.transport.swing.parameter->setValueNotifyingHost(normalised);
        *patterns.live.transport.swingRef.parameter = referenceIndex;
    }

    // The pads and the requested slot come before the patterns, which are built from them and
    // later write to `requested`. Members are constructed in this order and destroyed in reverse,
    // so both outlive their user.
    Array<Assignment, MIDIMap::numPads> pads;
    Atomic<int> requested { -1 };
    LivePatterns patterns { pads, requested };
    Events::Listener liveListener;
    Events::Listener patternsListener;
    std::vector<std::string> calls;
};

TEST_F(LivePatternsFixture, StartsWithEightTwoFourPatternsAndOneDefaultSlot)
{
    ASSERT_EQ(patterns.patterns.size(), 8u);
    for (const auto& pattern : patterns.patterns)
    {
        ASSERT_EQ(pattern->time.bars.size(), 1u);
        EXPECT_EQ(pattern->time.bars[0].num, 4);
        EXPECT_EQ(pattern->time.bars[0].denum, 4);
        EXPECT_FALSE(pattern->multiply);
        const auto& sequencer = pattern->sequencer;
        // The sequencer has a time of its own, 2/4 in mode 0, apart from the pattern's 4/4. A
        // rebuild replaces this length with the one worked out from the pattern.
        ASSERT_EQ(sequencer.duration.time.bars.size(), 1u);
        EXPECT_EQ(sequencer.duration.time.bars[0].num, 2);
        EXPECT_EQ(sequencer.duration.time.bars[0].denum, 4);
        EXPECT_EQ(sequencer.duration.mode, 0);
        EXPECT_EQ(sequencer.pulseLength, 1.0);
        EXPECT_EQ(sequencer.grid, 4);
    }

    // Before the first rebuild there is a single slot for eight patterns, so a test must rebuild
    // before it reads any slot other than 0.
    ASSERT_EQ(patterns.live.slots.slots.size(), 1u);
    const auto& slot = patterns.live.slots.slots[0];
    EXPECT_TRUE(slot.playing);
    EXPECT_TRUE(slot.looping);
    EXPECT_EQ(slot.loopLength, 4.0);
    EXPECT_TRUE(slot.notes.events.empty());
    ASSERT_NE(patterns.live.slots.live, nullptr);
}

TEST_F(LivePatternsFixture, RebuildCompilesOneFixedFourBeatSlotPerDefaultPatternWithoutNotes)
{
    patterns.rebuildSlots();

    ASSERT_EQ(patterns.live.slots.slots.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        const auto& sequencer = patterns.patterns[i]->sequencer;
        // Four beats come from the pattern's one 4/4 bar, not from the sequencer's initial 2/4.
        // The mode changes from 0 to 1 along with it.
        EXPECT_EQ(sequencer.duration.duration, 4.0);
        EXPECT_EQ(sequencer.duration.mode, 1);

        const auto& slot = patterns.live.slots.slots[i];
        EXPECT_TRUE(slot.notes.events.empty()) << "the single default pulse is disabled";
        EXPECT_EQ(slot.loopLength, 4.0);
        // The slot's clip points at the pattern's own sequencer, not at a copy, so the addresses
        // must match.
        auto* ref = dynamic_cast<Sequencer::Modifiers::ModRef*>(slot.clip.child.get());
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->target, &sequencer);
    }
}

TEST_F(LivePatternsFixture, RebuildAnnouncesToTheProcessorFirstAndToTheEditorSecondOnceEach)
{
    patterns.rebuildSlots();
    // Comparing the whole list fails on a wrong order, a missing call and a repeated call alike.
    EXPECT_EQ(calls, (std::vector<std::string> { "live", "patterns" }));
}

TEST_F(LivePatternsFixture, PatternLengthComesFromBarsAndGrid)
{
    struct Case
    {
        std::vector<Bar> bars;
        bool multiply;
        int grid;
        double beats;
    };
    // A bar counts num × 4 / denum beats and the bars add up, so 3/4 and 4/4 give 3 + 4 = 7, and
    // 7/8 gives 3.5. The grid matters only with multiply on: 1/16 is 0.25 beats, times 16 is 4.
    // Without bars the length is 0, whatever the grid.
    const std::vector<Case> cases {
        { { { 4, 4 } }, false, 4, 4.0 },
        { { { 3, 4 }, { 4, 4 } }, false, 4, 7.0 },
        { { { 7, 8 } }, false, 4, 3.5 },
        { { { 1, 16 } }, true, 16, 4.0 },
        { {}, false, 4, 0.0 },
        { {}, true, 16, 0.0 },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        auto& pattern = *patterns.patterns[i];
        pattern.time.bars = cases[i].bars;
        pattern.multiply = cases[i].multiply;
        pattern.sequencer.grid = cases[i].grid;
    }
    // One rebuild serves all the cases, since each case has a pattern of its own. The two patterns
    // left over keep their defaults.
    patterns.rebuildSlots();

    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(patterns.patterns[i]->sequencer.duration.duration, cases[i].beats) << "case " << i;
        EXPECT_DOUBLE_EQ(patterns.live.slots.slots[i].loopLength, cases[i].beats) << "case " << i;
    }
}

TEST_F(LivePatternsFixture, EveryRebuildPicksUpTheEditsSinceTheLastOne)
{
    patterns.rebuildSlots();
    ASSERT_TRUE(compiled(2).events.empty());

    drawPulse(2, 0.25, 0.25);
    patterns.rebuildSlots();

    ASSERT_EQ(compiled(2).events.size(), 1u);
    // The pulse starts at 0.25 of four beats, which is beat 1, and lasts another 0.25, again one
    // beat.
    EXPECT_DOUBLE_EQ(compiled(2).events[0].time.start, 1.0);
    EXPECT_DOUBLE_EQ(compiled(2).events[0].time.length, 1.0);
    EXPECT_EQ(compiled(2).events[0].event.noteNum, 64);
}

TEST_F(LivePatternsFixture, NeutralSwingLeavesCompiledTimesUnchangedForEveryReference)
{
    drawPulse(0, 0.3, 0.17);
    for (int reference = 0; reference < 3; ++reference)
    {
        setSwing(0.5f, reference);
        patterns.rebuildSlots();
        ASSERT_EQ(compiled(0).events.size(), 1u);
        // The comparison is exact on purpose. Neutral swing must give the very same doubles as the
        // plain product, so even a rounding error from warping by nothing would fail here.
        EXPECT_EQ(compiled(0).events[0].time.start, 0.3 * 4.0) << "reference " << reference;
        EXPECT_EQ(compiled(0).events[0].time.length, 0.17 * 4.0) << "reference " << reference;
    }
}

TEST_F(LivePatternsFixture, FullSwingCompilesWithTheFoldedAmount)
{
    drawPulse(0, 0.125, 0.125); // 0.5 beats: the middle of a 1-beat period
    setSwing(1.0f, 1);
    // Full swing gives an amount of 0.8995 rather than 1, and reference 1 gives a period of one
    // beat. Both are checked first because the expected times below use them as fixed numbers.
    ASSERT_NEAR(patterns.live.transport.getSwingSettings().amount, 0.8995, 1e-9);
    ASSERT_EQ(patterns.live.transport.getSwingSettings().period, 1.0);

    patterns.rebuildSlots();

    // Builds the expected notes by a second route: the same sequencer is compiled with default
    // swing settings and then warped by hand. This comes after the rebuild, which has already set
    // the sequencer's length to four beats.
    Sequencer::PlaybackSlot unswung;
    unswung.clip.child = std::make_unique<Sequencer::Modifiers::ModRef>(&patterns.patterns[0]->sequencer);
    Sequencer::Modifiers::applySwing(unswung, {});
    auto expected = unswung.notes;
    Sequencer::applySwingWarp(expected, { 0.8995, 1.0 });

    ASSERT_EQ(compiled(0).events.size(), 1u);
    EXPECT_NEAR(compiled(0).events[0].time.start, expected.events[0].time.start, 1e-12);
    EXPECT_GT(compiled(0).events[0].time.start, 0.5) << "the off-beat moves late";
}

TEST_F(LivePatternsFixture, LoadedPatternCountIsKeptToEightAndCanShrink)
{
    const auto loadCount = [this](int count) {
        nlohmann::json doc { { "Patterns", nlohmann::json::array() } };
        // Multiply is on for odd items only. Finding it on in pattern 7 after loading twelve shows
        // that the first eight items were kept in their order.
        for (int i = 0; i < count; ++i)
            doc["Patterns"].push_back({ { "Multiply", i % 2 == 1 } });
        Json::Loader loader({ 1, 2 }, doc);
        patterns.reflectPatternList(loader);
        patterns.rebuildSlots();
    };

    loadCount(12);
    EXPECT_EQ(patterns.patterns.size(), 8u);
    EXPECT_EQ(patterns.live.slots.slots.size(), 8u);
    EXPECT_TRUE(patterns.patterns[7]->multiply);

    loadCount(3);
    EXPECT_EQ(patterns.patterns.size(), 3u);
    EXPECT_EQ(patterns.live.slots.slots.size(), 3u);

    // An empty list must clear both the patterns and the slots. The load of five after it then
    // starts from nothing and has to create every pattern.
    loadCount(0);
    EXPECT_TRUE(patterns.patterns.empty());
    EXPECT_TRUE(patterns.live.slots.slots.empty());

    loadCount(5);
    ASSERT_EQ(patterns.patterns.size(), 5u);
    for (const auto& pattern : patterns.patterns)
        EXPECT_NE(pattern, nullptr);
}

TEST_F(LivePatternsFixture, NewPatternsReadFromAStoredListStartAsFreshPatternsDo)
{
    // Down to two, then up to eight from items that give only a name: the six new ones take what
    // the items lack from the initial pattern (one bar of 2/4, pulse length 1, grid 4).
    const auto load = [this](int count) {
        nlohmann::json doc { { "Patterns", nlohmann::json::array() } };
        for (int i = 0; i < count; ++i)
            doc["Patterns"].push_back({ { "Pattern", { { "name", "Sparse " + std::to_string(i) } } } });
        Json::Loader loader({ 1, 2 }, doc);
        patterns.reflectPatternList(loader);
    };
    load(2);
    load(8);

    ASSERT_EQ(patterns.patterns.size(), 8u);
    for (size_t i = 0; i < patterns.patterns.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& sequencer = patterns.patterns[i]->sequencer;
        EXPECT_EQ(sequencer.name, juce::String("Sparse ") + juce::String((int) i));
        EXPECT_EQ(sequencer.grid, 4);
        EXPECT_EQ(sequencer.pulseLength, 1.0);
        ASSERT_EQ(sequencer.duration.time.bars.size(), 1u);
        EXPECT_EQ(sequencer.duration.time.bars[0].num, 2);
        EXPECT_EQ(sequencer.duration.time.bars[0].denum, 4);
    }
}

TEST_F(LivePatternsFixture, PatternListRoundTripsThroughJson)
{
    // These values differ from a fresh pattern's, so anything lost on the way would show up as a
    // default in the loaded copy.
    patterns.patterns[4]->time.bars = { { 3, 4 }, { 5, 8 } };
    patterns.patterns[4]->multiply = true;
    patterns.patterns[4]->sequencer.name = "Lead";
    drawPulse(4, 0.5, 0.25);
    // Row 60 is inside the range of 58 to 69 that survives loading. A pulse outside it would be
    // dropped and the count below would fail.
    patterns.patterns[4]->sequencer.pulses.front().event.noteNum = 60;

    Json::Saver saver({ 0, 0 });
    patterns.reflectPatternList(saver);
    auto doc = saver.getJson();

    // The second set has its own pads and requested slot, so nothing but the JSON carries values
    // across.
    Array<Assignment, MIDIMap::numPads> otherPads;
    Atomic<int> otherRequested { -1 };
    LivePatterns other { otherPads, otherRequested };
    Json::Loader loader({ 0, 0 }, doc);
    other.reflectPatternList(loader);

    ASSERT_EQ(other.patterns.size(), 8u);
    const auto& loaded = *other.patterns[4];
    ASSERT_EQ(loaded.time.bars.size(), 2u);
    EXPECT_EQ(loaded.time.bars[1].denum, 8);
    EXPECT_TRUE(loaded.multiply);
    EXPECT_EQ(loaded.sequencer.name, "Lead");
    ASSERT_EQ(loaded.sequencer.pulses.size(), 1u);
    EXPECT_TRUE(loaded.sequencer.pulses[0].enabled);
    EXPECT_EQ(loaded.sequencer.pulses[0].event.noteNum, 60);
}

TEST_F(LivePatternsFixture, StoredCurrentSlotIsKeptToTheSlotsAndRequested)
{
    struct Case
    {
        int patternCount;
        int stored;
        int expected;
    };
    // The limit is the last pattern's index: 12 of eight gives 7, 5 of three gives 2, and -4 gives
    // 0. With no patterns the result is 0, not -1. The counts never rise from one case to the
    // next, so the resize never has to add entries.
    for (const auto& c : { Case { 8, 3, 3 }, Case { 8, 12, 7 }, Case { 8, -4, 0 }, Case { 3, 5, 2 }, Case { 0, 2, 0 } })
    {
        patterns.patterns.resize(static_cast<size_t>(c.patternCount));
        patterns.loadCurrentSlot(c.stored);
        EXPECT_EQ(patterns.live.slots.live->current.load(), c.expected) << c.stored;
        // The same limited index must also land in the requested slot, not just in the current
        // one.
        EXPECT_EQ(requested.load(), c.expected) << c.stored;
    }
}

TEST_F(LivePatternsFixture, StoredSwitchingRecordIsReadOnlyWithItsSlotsAndKeptToTheQuantizeChoices)
{
    auto& live = *patterns.live.slots.live;
    const auto load = [this](nlohmann::json doc) {
        Json::Loader loader({ 1, 2 }, doc);
        patterns.live.slots.reflect(loader);
    };

    load({ { "Live", { { "enable", false }, { "quantize", 2.0 } } } });
    EXPECT_TRUE(live.enable.load()) << "no \"Slots\": \"Live\" is not read";
    // Four is the value from before the load, not the stored 2 after some limit.
    EXPECT_EQ(live.quantize.load(), 4.0);

    struct Case
    {
        nlohmann::json stored;
        double expected;
    };
    // Quantize is kept between 0.125 and 4, so 0 and -3 rise to 0.125 and 1000 falls to 4. Text
    // that is not a number ends at 0.125, as 0 does.
    for (const auto& c : { Case { 0.5, 0.5 }, Case { 0.0, 0.125 }, Case { -3.0, 0.125 }, Case { 1000.0, 4.0 }, Case { "abc", 0.125 } })
    {
        // No case expects 1, so a load that skipped the field would be noticed.
        live.quantize.store(1.0);
        load({ { "Slots", nlohmann::json::array({ nlohmann::json::object() }) },
               { "Live", { { "enable", false }, { "quantize", c.stored } } } });
        EXPECT_FALSE(live.enable.load());
        EXPECT_EQ(live.quantize.load(), c.expected) << c.stored.dump();
    }
    EXPECT_EQ(patterns.live.slots.slots.size(), 1u);
}

TEST(PatternReflect, LoadingDropsPulsesOutsideTheShownRowsAndAnnouncesIt)
{
    const auto step = [](int row) { return nlohmann::json { { "enabled", true }, { "Event", { { "noteNum", row } } } }; };
    const auto load = [](Pattern& pattern, nlohmann::json steps) {
        nlohmann::json doc { { "Pattern", { { "name", "P" }, { "Steps", std::move(steps) } } } };
        int announced = 0;
        Events::Listener listener;
        listener.callback = [&announced] { ++announced; };
        // The listener joins before the load, so announcements made while reading are counted too.
        pattern.sequencer.broadcaster.add(listener);
        Json::Loader loader({ 0, 0 }, doc);
        pattern.reflect(loader);
        return announced;
    };

    Pattern clean;
    // Loading may announce for other reasons, so this load, whose rows 58 and 69 are the outermost
    // ones kept, sets the count to compare with.
    const auto cleanAnnouncements = load(clean, nlohmann::json::array({ step(58), step(69) }));
    Pattern dirty;
    // Rows 57 and 70 lie just outside on either side. Dropping both adds one announcement in
    // total, not one for each pulse.
    const auto dirtyAnnouncements = load(dirty, nlohmann::json::array({ step(57), step(58), step(69), step(70) }));

    ASSERT_EQ(dirty.sequencer.pulses.size(), 2u);
    EXPECT_EQ(dirty.sequencer.pulses[0].event.noteNum, 58);
    EXPECT_EQ(dirty.sequencer.pulses[1].event.noteNum, 69);
    EXPECT_EQ(clean.sequencer.pulses.size(), 2u);
    EXPECT_EQ(dirtyAnnouncements, cleanAnnouncements + 1);
}
} // namespace
