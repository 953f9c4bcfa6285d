#include "standalone/app/SettingsFiles.h"
#include "standalone/window/Window.h"
#include "tests/standalone/HolderFixture.h"

#include <memory>

namespace
{
using namespace Kesh::Testing;
namespace Keys = Kesh::Standalone::SettingsKeys;

const juce::Point<int> savedPlace { 120, 90 };

// The main window built from settings that place it at savedPlace, around a 500 x 500 content.
struct MainWindowTest : HolderFixture
{
    void SetUp() override
    {
        settings.setValue(Keys::windowX, savedPlace.x);
        settings.setValue(Keys::windowY, savedPlace.y);
        content.setSize(500, 500);
        holder = makeHolder();
        window = std::make_unique<Kesh::GUI::Standalone::Window>(content, *holder);
        window->hasBeenShown = [this](const juce::Component&) { return shown; };
    }

    void TearDown() override
    {
        window.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    juce::Component content;
    std::unique_ptr<Kesh::Standalone::PluginHolder> holder;
    std::unique_ptr<Kesh::GUI::Standalone::Window> window;
    bool shown = false;
};

// A window on the desktop while it was still being sized (at JUCE's default 128 x 128, then at
// the content's size, then at its place) left those moves queued at a busy window manager, and
// JUCE read an early one back as the user's: the program came up as a small window in the corner,
// with the editor at its minimum size and that size saved.
TEST_F(MainWindowTest, TheMainWindowIsBuiltOffTheDesktopAtItsFinalBounds_SmallWindowInTheCornerUnderLoad)
{
    EXPECT_FALSE(window->isOnDesktop());
    EXPECT_EQ(window->getContentComponent(), &content);
    EXPECT_EQ(content.getWidth(), 500);
    EXPECT_EQ(content.getHeight(), 500);
    EXPECT_EQ(window->getHeight() - content.getHeight(), window->getTitleBarHeight() + window->getBorderThickness().getTopAndBottom());
    EXPECT_EQ(window->getPosition(), savedPlace);
}

// While the window manager reparented the window into its frame, JUCE read the frame's corner back
// as the window's place, and its first paint moved the window there; the next start then opened
// it in the corner too.
TEST_F(MainWindowTest, UntilTheWindowManagerHasShownItTheWindowKeepsItsPlace_WindowJumpedToTheCorner)
{
    window->setTopLeftPosition(0, 0);
    EXPECT_EQ(window->getPosition(), savedPlace);

    shown = true;
    window->broughtToFront();
    window->setTopLeftPosition(300, 200);
    EXPECT_EQ(window->getPosition(), juce::Point<int>(300, 200));
}

TEST_F(MainWindowTest, AWindowTheUserDragsGoesWhereTheyDragIt)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    window->setTopLeftPosition(40, 30);
    EXPECT_EQ(window->getPosition(), juce::Point<int>(40, 30));
}
} // namespace
