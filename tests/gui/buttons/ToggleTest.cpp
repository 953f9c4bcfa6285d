/*
 * Replays mouse sequences on toggle surfaces and compares what comes out of them: the parameter
 * value, the begin and end of the host gesture, the undo steps the editor records and the
 * announced mouse states. The ParamToggles fixture holds one editor and one host parameter,
 * makeToggle puts a 40 x 40 toggle into that editor, and play turns a list of steps into calls of
 * the mouse handlers. Other tests swap one party: a plain bool for the host parameter, a listener
 * that deletes the toggle in mid-click, or surfaces that have no parameter.
 */
#include "gui/buttons/ParamTransparentToggle.h"
#include "gui/buttons/Transparent.h"

#include "tests/gui/support/ControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI::Buttons;
using namespace Kesh::Testing::Gui;
using Strings = std::vector<std::string>;

// One mouse step on a 40 x 40 surface: press, drag or release, at a point, with buttons.
struct Step
{
    enum Kind
    {
        down,
        drag,
        up
    } kind;
    juce::Point<float> at;
    // A step that names no modifiers uses the left button, so only the right and ctrl click cases
    // spell theirs out.
    juce::ModifierKeys mods = leftButton;
};

constexpr juce::Point<float> inside { 10.0f, 10.0f };
// x = 60 lies beyond the 40 pixel width while y = 10 stays within the height, so a drag to this
// point leaves through the right edge.
constexpr juce::Point<float> outside { 60.0f, 10.0f };

void play(juce::Component& surface, const std::vector<Step>& steps)
{
    // Starts at the origin on each call, so a release played in a call of its own carries (0, 0)
    // as its press point, not the place of the earlier press.
    juce::Point<float> pressedAt;
    for (const auto& step : steps)
    {
        // Only a press moves this point; the drags and the release that follow still tell the
        // surface where the press began.
        if (step.kind == Step::down)
            pressedAt = step.at;
        const auto e = mouseAt(surface, step.at, step.mods, 1, pressedAt);
        switch (step.kind)
        {
            case Step::down: surface.mouseDown(e); break;
            case Step::drag: surface.mouseDrag(e); break;
            case Step::up: surface.mouseUp(e); break;
        }
    }
}

struct ParamToggles : ::testing::Test
{
    // The clear has to come second: it drops what setting the start value may have recorded, so a
    // test sees only its own changes.
    ParamToggles() { host.parameter.setValueNotifyingHost(0.0f); host.values.clear(); }

    std::unique_ptr<ParamTransparentToggle> makeToggle(const Parameters::Connector& connector)
    {
        auto toggle = std::make_unique<ParamTransparentToggle>(connector);
        editor.addAndMakeVisible(*toggle);
        toggle->setBounds(0, 0, 40, 40);
        return toggle;
    }

    // A toggle made in a test body is a local there, so it is gone before this editor, its parent,
    // and the parameter it is connected to.
    TestEditor editor;
    HostParameter host { "Sync", 0.0f };
};

TEST_F(ParamToggles, EachMouseSequenceSetsTheValueBracketsOneHostGestureAndRecordsTheNamedStep)
{
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        bool flipped;
        // The last case sets this and otherwise repeats the steps of the second, so the flag alone
        // turns "not flipped" into "flipped".
        bool clickOnPress = false;
    };
    const std::vector<Case> cases {
        { "click inside", { { Step::down, inside }, { Step::up, inside } }, true },
        { "press, drag out, release outside", { { Step::down, inside }, { Step::drag, outside }, { Step::up, outside } }, false },
        { "press, drag out and back in, release", { { Step::down, inside }, { Step::drag, outside }, { Step::drag, inside }, { Step::up, inside } }, true },
        { "right click, default members", { { Step::down, inside, rightButton }, { Step::up, inside, rightButton } }, true },
        { "ctrl click, default members", { { Step::down, inside, ctrlClick }, { Step::up, inside, ctrlClick } }, true },
        { "click on press, released outside", { { Step::down, inside }, { Step::drag, outside }, { Step::up, outside } }, true, true },
    };

    for (const auto& c : cases)
    {
        // Fresh objects for each case keep the value at 0 and the lists empty at its start. The
        // toggle is declared last and therefore destroyed first, before its parent and its
        // parameter.
        TestEditor e;
        HostParameter p { "Sync", 0.0f };
        auto toggle = std::make_unique<ParamTransparentToggle>(p.connector());
        e.addAndMakeVisible(*toggle);
        toggle->setBounds(0, 0, 40, 40);
        toggle->clickOnPress = c.clickOnPress;

        play(*toggle, c.steps);

        EXPECT_EQ(p.parameter.get() > 0.5f, c.flipped) << c.what;
        // Expected for the case that flips nothing as well: the press opens a gesture, which must
        // be closed whether or not the value moved.
        EXPECT_EQ(p.gestures, (Strings { "begin", "end" })) << c.what;
        EXPECT_EQ(e.steps(), c.flipped ? Strings { "Sync" } : Strings {}) << c.what;
        EXPECT_EQ(e.undo.depth, 0) << c.what;
    }
}

// Press and release are played separately so that the value can be read between them. A second
// click at the release would flip the value back to 0 and fail the later checks.
TEST_F(ParamToggles, ClickOnPressFlipsAtThePressAndTheReleaseDoesNotClickAgain)
{
    auto toggle = makeToggle(host.connector());
    toggle->clickOnPress = true;
    play(*toggle, { { Step::down, inside } });
    EXPECT_TRUE(host.parameter.get() > 0.5f);
    EXPECT_EQ(editor.steps(), Strings { "Sync" });
    play(*toggle, { { Step::up, inside } });
    EXPECT_TRUE(host.parameter.get() > 0.5f);
    EXPECT_EQ(editor.steps(), Strings { "Sync" });
}

// The connector wraps the local bool, so the two clicks can be read straight from it: true after
// the first, false again after the second.
TEST_F(ParamToggles, ALocalParameterOnlyFlipsWithoutGestureOrStep)
{
    bool flag = false;
    auto toggle = makeToggle(Parameters::Connector(flag));
    play(*toggle, { { Step::down, inside }, { Step::up, inside } });
    EXPECT_TRUE(flag);
    EXPECT_EQ(editor.steps(), Strings {});
    play(*toggle, { { Step::down, inside }, { Step::up, inside } });
    EXPECT_FALSE(flag);
}

TEST_F(ParamToggles, AToggleDeletedByItsOwnChangeEndsGestureAndTransactionAndKeepsTheStep)
{
    auto toggle = makeToggle(host.connector());
    struct Rebuild : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float) override { toggle.reset(); }
        void parameterGestureChanged(int, bool) override {}
        // A reference to the test's own pointer, so the reset in the listener empties that
        // variable and destroys the toggle during the click that changed the value.
        std::unique_ptr<ParamTransparentToggle>& toggle;
        explicit Rebuild(std::unique_ptr<ParamTransparentToggle>& t) : toggle(t) {}
    } rebuild(toggle);
    host.parameter.addListener(&rebuild);

    // Kept apart because the owning pointer is empty once the listener has run. After mouseUp this
    // raw pointer dangles and must not be used.
    auto* surface = toggle.get();
    surface->mouseDown(mouseAt(*surface, inside, leftButton));
    surface->mouseUp(mouseAt(*surface, inside, leftButton));
    // The listener is a local of this test while the parameter belongs to the fixture and outlives
    // it, so it has to be taken off here.
    host.parameter.removeListener(&rebuild);

    EXPECT_EQ(toggle, nullptr);
    EXPECT_TRUE(host.parameter.get() > 0.5f);
    EXPECT_EQ(host.gestures, (Strings { "begin", "end" }));
    EXPECT_EQ(editor.steps(), Strings { "Sync" });
    EXPECT_EQ(editor.undo.depth, 0);
}

// No release ever arrives, so ending the gesture is left to the destructor. The click was not
// completed, hence no step.
TEST_F(ParamToggles, AToggleDestroyedWhilePressedEndsTheGestureWithoutAStep)
{
    auto toggle = makeToggle(host.connector());
    play(*toggle, { { Step::down, inside } });
    toggle.reset();
    EXPECT_EQ(host.gestures, (Strings { "begin", "end" }));
    EXPECT_EQ(editor.steps(), Strings {});
    EXPECT_EQ(editor.undo.depth, 0);
}

TEST_F(ParamToggles, DisplaysHearOfAHostChangeWithinOneTickWithoutAGesture)
{
    auto toggle = makeToggle(host.connector());
    int broadcasts = 0;
    Events::Listener display;
    display.callback = [&] { ++broadcasts; };
    toggle->broadcaster.add(display);

    host.parameter.setValueNotifyingHost(1.0f);
    // The broadcast is awaited by pumping the message loop, because it need not have arrived when
    // the set call returns.
    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return broadcasts == 1; }, 200));
    EXPECT_TRUE(toggle->getValue());
    EXPECT_TRUE(host.gestures.empty());
}

// Eight events give six entries: the second enter and the drag that stays inside change nothing.
// Leaving with the button down counts as idle, coming back as pressed, and a release inside falls
// back to hover.
TEST(ToggleSurfaces, MouseStatesAreAnnouncedOnlyWhenTheyChange)
{
    TransparentToggle toggle;
    toggle.setBounds(0, 0, 40, 40);
    std::vector<int> states;
    Events::Listener display;
    display.callback = [&] { states.push_back(toggle.getState()); };
    toggle.broadcaster.add(display);

    toggle.mouseEnter(mouseAt(toggle, inside));
    toggle.mouseEnter(mouseAt(toggle, inside));
    play(toggle, { { Step::down, inside }, { Step::drag, inside }, { Step::drag, outside }, { Step::drag, inside }, { Step::up, inside } });
    toggle.mouseExit(mouseAt(toggle, outside));
    EXPECT_EQ(states, (std::vector<int> { hover, pressed, idle, pressed, hover, idle }));
}

// Both sequences press inside, so presses reaches 2, but only the first also releases inside, so
// clicks stays at 1.
TEST(ToggleSurfaces, AMomentaryAreaClicksOnlyWhenReleasedInsideAndEndsIdle)
{
    Transparent area;
    area.setBounds(0, 0, 40, 40);
    int presses = 0, clicks = 0;
    area.onPress = [&] { ++presses; };
    area.onClick = [&] { ++clicks; };
    EXPECT_EQ(area.getAlpha(), 0.0f);

    play(area, { { Step::down, inside }, { Step::up, inside } });
    play(area, { { Step::down, inside }, { Step::drag, outside }, { Step::up, outside } });
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(area.getState(), idle);
}
} // namespace
