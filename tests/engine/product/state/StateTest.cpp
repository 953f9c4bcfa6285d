/*
 * Checks a newly built ArpState and how it reacts to swing. Its defaults are read directly, while
 * the swing tests attach a listener to the live patterns' broadcaster and run the message loop,
 * since a rebuild is seen only once messages are pumped. Whether a swing move also switches the
 * synthesiser off depends on the wrapper type of the processor the state points to.
 */
#include "StateTestSupport.h"

#include "engine/product/state/ScreenState.h"
#include "framework/binaries/Registry.h"
#include "plugin/processor/ProcessorBase.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

TEST(ProductState, ANewStateHasItsDefaults)
{
    ArpState state;
    EXPECT_EQ(state.livePatterns.patterns.size(), 8u);
    EXPECT_EQ(state.livePatterns.live.slots.slots.size(), 8u);
    // One note for each of the eight slots: a major scale from the C at 24 to the C at 36.
    EXPECT_EQ(mappingNotes(state), (std::array<int, 8> { 24, 26, 28, 29, 31, 33, 35, 36 }));
    EXPECT_EQ(state.requestedSlot.load(), -1);
    EXPECT_EQ(state.octaveRange.min, -1);
    EXPECT_EQ(state.octaveRange.max, 6);
    // The stored range counts octaves from note 0, two above the displayed number: -1 is held as
    // 1, giving note 12, and 6 is held as 8, giving note 96.
    EXPECT_EQ(state.octaveRange.range.load().low * 12, 12);
    EXPECT_EQ(state.octaveRange.range.load().high * 12, 96);
    EXPECT_TRUE(state.uiState.snap);
    EXPECT_EQ(state.uiState.brush, 0);
    EXPECT_EQ(state.snapConnector.getValue(), 1.0f);
    EXPECT_EQ(state.outputLevel.displays.load(), 0);
    EXPECT_EQ(state.outputLevel.level.load(), 0.0f);
    EXPECT_FALSE(state.midiPlayer.active.load());
    EXPECT_TRUE(state.midiPlayer.playing.load());
    EXPECT_EQ(state.getMinimumVersion(), Version::fromString("0.5.3"));
    EXPECT_EQ(state.getDefaultPresetFile(), state.getSharedFolder().getChildFile("WELCOME.json"));
}

TEST(ProductState, TheEditorIsSquareFiveHundredByDefaultWithoutAResizeCorner)
{
    ArpState state;
    ASSERT_NE(dynamic_cast<Audio::Plugins::VelorinArp::ScreenState*>(state.screen.get()), nullptr);
    EXPECT_EQ(state.screen->getDefaultSize(), (Dimensions<int> { 500, 500 }));
    EXPECT_EQ(state.screen->getMinimumSize(), (Dimensions<int> { 250, 250 }));
    EXPECT_FALSE(state.screen->drawsResizeCorner());
}

TEST(ProductState, TheFirstBuiltInMidiFileIsChosenWhenThereIsOne)
{
    ArpState state;
    const auto& files = Binaries::getNamespace(Binaries::Namespaces::midiFiles);
    // A build may hold no MIDI files; the player must then have no resource, and the rest of the
    // test does not apply.
    if (files.empty())
    {
        EXPECT_EQ(state.midiPlayer.resource.type, Resources::None);
        return;
    }
    EXPECT_EQ(state.midiPlayer.resource.type, Resources::Binary);
    EXPECT_EQ(state.midiPlayer.resource.name, files.begin()->first);
}

// A processor made as the plug-in or as the standalone program, holding nothing.
std::unique_ptr<Audio::ProcessorBase> makeProcessor(juce::AudioProcessor::WrapperType type)
{
    // JUCE reads this type while the processor is being constructed, so it must be set first. It
    // is reset afterwards so that processors made later do not inherit it.
    juce::AudioProcessor::setTypeOfNextNewPlugin(type);
    auto processor = std::make_unique<Audio::ProcessorBase>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

TEST(ProductState, MovingSwingRecompilesTheSlotsAndOnlyThePluginSwitchesTheSynthOff)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        bool synthStaysOn;
    };
    // An undefined wrapper counts as standalone here: only the two plug-in formats expect the
    // synthesiser to go off.
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_Standalone, true },
                           Case { juce::AudioProcessor::wrapperType_Undefined, true },
                           Case { juce::AudioProcessor::wrapperType_VST3, false },
                           Case { juce::AudioProcessor::wrapperType_LV2, false } })
    {
        SCOPED_TRACE((int) c.type);
        auto processor = makeProcessor(c.type);
        ArpState state;
        // The state holds a plain pointer, so the processor is declared before it and outlives it.
        state.processor = processor.get();

        int rebuilds = 0;
        Events::Listener counter;
        counter.callback = [&] { ++rebuilds; };
        state.livePatterns.broadcaster.add(counter);

        auto& swing = *state.livePatterns.live.transport.swing.parameter;
        // JUCE's concrete parameter classes can hide setValue as private; the call through the
        // base class reaches it.
        static_cast<juce::AudioProcessorParameter&>(swing).setValue(0.75f);
        ASSERT_TRUE(pumpUntil([&] { return rebuilds > 0; }));
        // One move must give one rebuild, not merely at least one.
        EXPECT_EQ(rebuilds, 1);
        EXPECT_EQ(state.synthPreset.params.synthEnable.parameter->get(), c.synthStaysOn);

        // The swing reference rebuilds too.
        auto& swingRef = *state.livePatterns.live.transport.swingRef.parameter;
        // 0 selects "1/8", away from the default "1/4", so this is a real change.
        static_cast<juce::AudioProcessorParameter&>(swingRef).setValue(0.0f);
        ASSERT_TRUE(pumpUntil([&] { return rebuilds > 1; }));
    }
}

TEST(ProductState, NothingRecompilesWhileTheSwingStaysPut)
{
    ArpState state;
    int rebuilds = 0;
    Events::Listener counter;
    counter.callback = [&] { ++rebuilds; };
    state.livePatterns.broadcaster.add(counter);
    // Gives a rebuild time to arrive; without pumping, the count would stay at 0 even if one were
    // pending.
    pumpMessages(60);
    EXPECT_EQ(rebuilds, 0);
}
} // namespace
