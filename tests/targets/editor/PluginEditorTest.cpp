// The plug-in's editor as a host opens it, built from the plug-in's own entry point.

#include "editor/Editor.h"
#include "editor/Main.h"
#include "online/versions/ServerSettings.h"
#include "plugin/editor/ContentView.h"
#include "plugin/editor/Editor.h"
#include "plugin/params/StateBase.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

// Builds the processor through the plug-in's factory function, asks it for an editor in the test's
// own process and looks at the component tree that results, without loading a bundle or opening a
// desktop window. Each test gets a new processor from makePlugin, then looks for the product
// editor among the shell's children. The processor is declared before the editor or view, so it is
// destroyed after them.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
using Kesh::GUI::Plugins::VelorinArp::Editor;

std::unique_ptr<juce::AudioProcessor> makePlugin()
{
    // Nothing in a test waits on the outside world: the update check asks where nothing listens.
    Kesh::Versions::setServerSettings({ Kesh::Testing::LoopbackServer::closedAddress(), 2000 });
    // JUCE's AudioProcessor constructor reads this type, so it has to be set before the factory
    // call; setting it back to undefined keeps it from marking a processor made later.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    std::unique_ptr<juce::AudioProcessor> plugin(createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return plugin;
}

Editor* findProductEditor(juce::Component& root)
{
    // Looks at direct children alone and returns the first match, or null when there is none.
    for (auto* child : root.getChildren())
        if (auto* editor = dynamic_cast<Editor*>(child))
            return editor;
    return nullptr;
}

TEST(PluginEditor, IsTheProductEditorInsideTheSquareShell)
{
    const auto plugin = makePlugin();
    ASSERT_EQ(plugin->getName(), "Velorin-Arp MIDI");

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    auto* shell = dynamic_cast<Kesh::Audio::Plugin::Editor*>(editor.get());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->getWidth(), 500);
    EXPECT_EQ(shell->getHeight(), 500);

    auto* content = findProductEditor(*shell);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getBounds(), shell->getLocalBounds());
    // The header fills the top 7 % across the whole width.
    EXPECT_EQ(content->getMain().header.getBounds(), juce::Rectangle<int>(0, 0, 500, 35));

    Kesh::Testing::pumpMessages(30);
    const auto image = shell->createComponentSnapshot(shell->getLocalBounds());
    int lit = 0;
    // Every fifth pixel both ways gives 100 x 100 = 10,000 samples, so more than 500 lit ones
    // means over 5 % of the picture is brighter than near black.
    for (int y = 0; y < 500; y += 5)
        for (int x = 0; x < 500; x += 5)
            lit += image.getPixelAt(x, y).getBrightness() > 0.05f ? 1 : 0;
    EXPECT_GT(lit, 500);

    // The host's resize reaches the state, square and not below 250.
    shell->setSize(300, 200);
    EXPECT_EQ(shell->getWidth(), shell->getHeight());
    EXPECT_GE(shell->getWidth(), 250);
    const auto* state = shell->getState();
    ASSERT_NE(state, nullptr);
    // Compared with the width the shell settled on, not the 300 asked for, as the checks above
    // leave open which side wins.
    EXPECT_EQ(state->screen->dimensions.width, shell->getWidth());
    EXPECT_EQ(content->getWidth(), shell->getWidth());
}

TEST(PluginEditor, TheStandalonesContentViewShowsTheSameShell)
{
    const auto plugin = makePlugin();
    Kesh::Audio::Plugin::ContentView view(*plugin, false);
    auto* shell = dynamic_cast<Kesh::Audio::Plugin::Editor*>(view.getEditor());
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(findProductEditor(*shell), nullptr);
    EXPECT_EQ(view.getWidth(), 500);
    EXPECT_EQ(view.getHeight(), 500);
}
} // namespace
