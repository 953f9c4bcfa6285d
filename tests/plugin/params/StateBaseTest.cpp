/*
 * Checks how a plugin state's bypass, screen and parameters start out and travel through JSON. The
 * save and load helpers run the same reflectBase call, once with a Saver and once with a Loader,
 * so one routine serves both directions. The mode they pass decides whether the screen takes part:
 * 1 includes it, 0 leaves it out when saving and when loading.
 */
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "plugin/params/StateBase.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio;

struct ArpParams : ParamList
{
    // Members are constructed before this body runs, so add receives a finished holder.
    ArpParams() { add(octave); }
    ParamHolder<juce::AudioParameterInt> octave { "Octave", "Octave", -3, 3, 0 };
};

using ArpState = Plugin::State<ArpParams>;

nlohmann::json save(Plugin::StateBase& state, int mode)
{
    Json::Saver saver({ mode, 0 });
    state.reflectBase(saver);
    return saver.getJson();
}

void load(Plugin::StateBase& state, nlohmann::json stored, int mode)
{
    Json::Loader loader({ mode, 0 }, stored);
    state.reflectBase(loader);
}

TEST(StateBase, OwnsAnOffBypassAndADefaultScreen)
{
    Plugin::StateBase state;
    EXPECT_EQ(state.bypass.parameter->getParameterID(), "Bypass");
    EXPECT_EQ(state.bypass.parameter->getName(100), "Bypass");
    EXPECT_FALSE(state.bypass.parameter->get());
    EXPECT_EQ(state.bypass.parameter->getVersionHint(), 1);
    ASSERT_NE(state.screen, nullptr);
    // A new screen starts at -1 by -1, not at the default size of 800 by 600.
    EXPECT_EQ(state.screen->dimensions, (Dimensions<int> { -1, -1 }));
    EXPECT_EQ(state.getStateParams(), nullptr);
}

TEST(StateBase, ScreenSizesFollowTheDefaultSize)
{
    struct Square : Presets::Screen
    {
        Dimensions<int> getDefaultSize() const override { return { 501, 500 }; }
    };
    Presets::Screen screen;
    Square square;
    struct Case
    {
        const Presets::Screen& screen;
        Dimensions<int> defaults, minimum;
    };
    // The minimum is half the default, rounded down: the odd width 501 gives 250. The maximum does
    // not depend on the default.
    for (const auto& c : { Case { screen, { 800, 600 }, { 400, 300 } }, Case { square, { 501, 500 }, { 250, 250 } } })
    {
        EXPECT_EQ(c.screen.getDefaultSize(), c.defaults);
        EXPECT_EQ(c.screen.getMinimumSize(), c.minimum);
        EXPECT_EQ(c.screen.getMaximumSize(), (Dimensions<int> { 4096, 4096 }));
    }
    EXPECT_TRUE(screen.isResizable() && screen.hasFixedAspectRatio() && screen.hasSizeLimits() && screen.drawsResizeCorner());
}

TEST(StateBase, InstanceModeStoresTheScreenAndTheParams)
{
    ArpState state;
    state.screen->dimensions = { 640, 480 };
    *state.params.octave.parameter = 2;
    // The parameter is stored as text, "2" and not 2. Comparing the whole object also shows that
    // no further key is written.
    EXPECT_EQ(save(state, 1), (nlohmann::json { { "Screen", { { "Dimensions", { { "width", 640 }, { "height", 480 } } } } }, { "Params", { { "Octave", "2" } } } }));
}

TEST(StateBase, PresetModeNeverHoldsTheScreen)
{
    ArpState state;
    state.screen->dimensions = { 640, 480 };
    const auto json = save(state, 0);
    EXPECT_FALSE(json.contains("Screen"));
    EXPECT_EQ(json["Params"], (nlohmann::json { { "Octave", "0" } }));

    // If preset mode read this size, 640 by 480 would become 1 by 2.
    load(state, { { "Screen", { { "Dimensions", { { "width", 1 }, { "height", 2 } } } } } }, 0);
    EXPECT_EQ(state.screen->dimensions, (Dimensions<int> { 640, 480 }));
}

TEST(StateBase, AStateWithoutAScreenGetsOneWhenLoadingASize)
{
    Plugin::StateBase state;
    state.screen.reset();
    load(state, { { "Screen", { { "Dimensions", { { "width", 700 }, { "height", 500 } } } } } }, 1);
    ASSERT_NE(state.screen, nullptr);
    EXPECT_EQ(state.screen->dimensions, (Dimensions<int> { 700, 500 }));

    state.screen.reset();
    // Without a screen the key is left out, and no placeholder size is written.
    EXPECT_FALSE(save(state, 1).contains("Screen"));
}

TEST(StateBase, APresetWithoutAParameterLoadsItsDefault)
{
    ArpState state;
    *state.params.octave.parameter = 3;
    // "Params" exists but lacks "Octave", so the value goes from 3 back to its default 0.
    load(state, { { "Params", nlohmann::json::object() } }, 0);
    EXPECT_EQ(state.params.octave.parameter->get(), 0);

    *state.params.octave.parameter = 3;
    load(state, nlohmann::json::object(), 0); // no "Params" at all: nothing is touched
    EXPECT_EQ(state.params.octave.parameter->get(), 3);
}
} // namespace
