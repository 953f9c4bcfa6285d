#include "gui/keyboard/Handler.h"
#include "gui/keyboard/Listener.h"
#include "tests/gui/popups/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI::Keyboard;
using juce::KeyPress;
using juce::ModifierKeys;

// Keys held down in place of a real keyboard.
struct HeldKeys
{
    HeldKeys()
    {
        auto& keyboard = Audio::Plugins::VelorinArp::KeyboardState::get();
        keyboard.isKeyDown = [this](int code) { return keys.count(std::tolower(code)) > 0; };
        keyboard.getModifiers = [this] { return ModifierKeys(modifiers); };
    }
    ~HeldKeys() { Audio::Plugins::VelorinArp::KeyboardState::reset(); }

    std::set<int> keys;
    int modifiers = 0;
};

// An editor's main component with its handler, a map and a widget's listener recording callbacks.
struct Keys : ::testing::Test
{
    // Presses a key: it goes down on the keyboard, then the component hears of it.
    bool press(int code, int modifierFlags = 0)
    {
        held.keys.insert(std::tolower(code));
        held.modifiers = modifierFlags;
        return handler.keyPressed(KeyPress(code, ModifierKeys(modifierFlags), 0), &component);
    }
    void release(int code)
    {
        held.keys.erase(std::tolower(code));
        handler.keyStateChanged(false, &component);
    }
    void record(const juce::String& key, const std::string& name)
    {
        listener.add(key, [this, name] { calls.push_back(name + " down"); }, [this, name] { calls.push_back(name + " up"); });
    }

    HeldKeys held;
    juce::Component component;
    Map map;
    Handler handler { component, map };
    Listener listener { map };
    std::vector<std::string> calls;
};

TEST_F(Keys, ARegisteredKeyGoesDownAndUpAndOnlyItsExactModifiersMatch)
{
    record("z", "z");
    EXPECT_TRUE(press('z'));
    EXPECT_EQ(calls, (std::vector<std::string> { "z down" }));
    release('z');
    EXPECT_EQ(calls, (std::vector<std::string> { "z down", "z up" }));

    // Shift and z is another key: not consumed, left for the window or the host.
    calls.clear();
    EXPECT_FALSE(press('z', ModifierKeys::shiftModifier));
    // A modifier held on top of a known key keeps its state up.
    held.keys.insert('z');
    handler.keyStateChanged(true, &component);
    EXPECT_TRUE(calls.empty());
    held.modifiers = 0;
    handler.keyStateChanged(true, &component);
    EXPECT_EQ(calls, (std::vector<std::string> { "z down" }));
}

TEST_F(Keys, TheCommandKeyIsCtrlHere)
{
    EXPECT_EQ(commandModifier, ModifierKeys::ctrlModifier);
    record("command + c", "copy");
    ASSERT_EQ(map.entries.size(), 1u);
    EXPECT_EQ(map.entries[0].key.getModifiers().getRawFlags(), ModifierKeys::ctrlModifier);

    EXPECT_FALSE(press('c'));
    EXPECT_TRUE(press('c', ModifierKeys::ctrlModifier));
    EXPECT_EQ(calls, (std::vector<std::string> { "copy down" }));
}

TEST_F(Keys, OneKeyRegisteredTwiceHasOneStateAndRunsBothCallbacks)
{
    record("x", "first");
    listener.add(KeyPress('x'), [this] { calls.push_back("second down"); }, {});
    ASSERT_EQ(map.entries.size(), 1u);
    EXPECT_EQ(listener.registrations.size(), 2u);
    EXPECT_EQ(&listener.registrations[0]->state, &listener.registrations[1]->state);

    press('x');
    EXPECT_EQ(calls, (std::vector<std::string> { "first down", "second down" }));
}

TEST_F(Keys, LetterCaseIsIgnoredForPlainKeyCodes)
{
    record("a", "a");
    EXPECT_TRUE(press('A'));
    EXPECT_EQ(calls, (std::vector<std::string> { "a down" }));
    EXPECT_TRUE(Map::matches(KeyPress('a', 0, 'a'), KeyPress('A')));
    EXPECT_FALSE(Map::matches(KeyPress('a', 0, 'a'), KeyPress('a', 0, 'b')));
    EXPECT_FALSE(Map::matches(KeyPress(KeyPress::F1Key), KeyPress(KeyPress::F1Key + 32)));
}

TEST_F(Keys, KeysAddedToTheMapAreConsumedWithoutAnyListener)
{
    map.addKey('c');
    map.addKey('v');
    map.addKey('C');
    EXPECT_EQ(map.entries.size(), 2u);
    EXPECT_TRUE(press('c'));
    EXPECT_TRUE(press('v'));
    EXPECT_FALSE(press('b'));
    EXPECT_TRUE(map.entries[0].state->isDown);
}

TEST_F(Keys, KeysReleasedWhileAnotherWindowHadTheFocusGoUp)
{
    record("q", "q");
    press('q');
    held.keys.clear();
    handler.globalFocusChanged(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string> { "q down", "q up" }));
}

TEST_F(Keys, AGoneListenerHearsNothingAndTheMapKeepsItsKey)
{
    {
        Listener temporary(map);
        temporary.add("w", [this] { calls.push_back("w down"); }, {});
    }
    EXPECT_TRUE(press('w'));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(map.entries.size(), 1u);
}

// Key presses through a window's own dispatch (its peer's key handling), on a peer that needs no
// display.
struct KeyHandlerInAWindow : ::testing::Test
{
    struct WindowContent : juce::Component
    {
        juce::ComponentPeer* createNewPeer(int styleFlags, void*) override { return new Testing::HeadlessPeer(*this, styleFlags); }
    };

    void SetUp() override
    {
        map.addKey('z');
        held.keys.insert('z');
        component->setSize(50, 50);
        component->addToDesktop(0);
    }

    // What the window's peer does with a press of the key: true when a listener consumed it.
    bool pressThroughTheWindow() { return component->getPeer()->handleKeyPress(KeyPress('z')); }

    HeldKeys held;
    Map map;
    std::unique_ptr<juce::Component> component = std::make_unique<WindowContent>();
};

TEST_F(KeyHandlerInAWindow, LeavesTheComponentItListensToAndSurvivesIt)
{
    ASSERT_NE(component->getPeer(), nullptr);
    EXPECT_FALSE(pressThroughTheWindow()) << "nobody listens yet";
    {
        Handler handler(*component, map);
        EXPECT_TRUE(pressThroughTheWindow());
    }
    EXPECT_FALSE(pressThroughTheWindow()) << "a handler gone no longer hears the window's keys";

    auto handler = std::make_unique<Handler>(*component, map);
    EXPECT_TRUE(pressThroughTheWindow());
    component.reset();
    EXPECT_EQ(handler->component.getComponent(), nullptr) << "it knows its component has gone";
    // Its end may not reach the component that has gone (a sanitizer build reports it).
    handler.reset();
}
} // namespace
