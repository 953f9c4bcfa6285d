// The plug-in's editor as a host opens it, built from the plug-in's own entry point.

#include "plugin/editor/ContentView.h"
#include "plugin/editor/Editor.h"
#include "plugin/editor/generic/Displays.h"
#include "plugin/params/StateBase.h"
#include "targets/plugin/ParameterEditor.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
std::unique_ptr<juce::AudioProcessor> makePlugin()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    std::unique_ptr<juce::AudioProcessor> plugin(createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return plugin;
}

Kesh::GUI::Plugins::VelorinArp::ParameterEditor* findParameterEditor(juce::Component& root)
{
    for (auto* child : root.getChildren())
        if (auto* editor = dynamic_cast<Kesh::GUI::Plugins::VelorinArp::ParameterEditor*>(child))
            return editor;
    return nullptr;
}

TEST(PluginEditor, ShowsEveryHostParameterInsideTheSquareShell)
{
    const auto plugin = makePlugin();
    ASSERT_EQ(plugin->getName(), "Velorin-Arp MIDI");
    ASSERT_EQ(plugin->getParameters().size(), 37);

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    auto* shell = dynamic_cast<Kesh::Audio::Plugin::Editor*>(editor.get());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->getWidth(), 500);
    EXPECT_EQ(shell->getHeight(), 500);

    auto* content = findParameterEditor(*shell);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getBounds(), shell->getLocalBounds());

    const auto& rows = content->parameters.getPanel().rows;
    ASSERT_EQ(rows.size(), 37u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->label.getText(), plugin->getParameters()[(int) i]->getName(128)) << i;
    // Five columns of 100 pixels, eight rows to scroll through.
    EXPECT_EQ(content->parameters.getPanel().getHeight(), 800);

    Kesh::Testing::pumpMessages(30);
    const auto image = shell->createComponentSnapshot(shell->getLocalBounds());
    EXPECT_EQ(image.getWidth(), 500);
    int lit = 0;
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
    EXPECT_EQ(state->screen->dimensions.width, shell->getWidth());
}

TEST(PluginEditor, AHostParameterChangeShowsInItsCell)
{
    const auto plugin = makePlugin();
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    auto* content = findParameterEditor(*editor);
    ASSERT_NE(content, nullptr);

    const auto& rows = content->parameters.getPanel().rows;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i]->label.getText() != "Tempo Sync")
            continue;
        auto* display = dynamic_cast<Kesh::GUI::GenericEditor::SwitchDisplay*>(rows[i]->holder.getContent());
        ASSERT_NE(display, nullptr);
        auto* parameter = plugin->getParameters()[(int) i];
        const auto target = parameter->getValue() > 0.5f ? 0.0f : 1.0f;
        parameter->setValueNotifyingHost(target);
        EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return display->onButton.getToggleState() == (target > 0.5f); }, 1000));
        return;
    }
    FAIL() << "no Tempo Sync cell";
}

TEST(PluginEditor, TheStandalonesContentViewShowsTheSameShell)
{
    const auto plugin = makePlugin();
    Kesh::Audio::Plugin::ContentView view(*plugin, false);
    ASSERT_NE(dynamic_cast<Kesh::Audio::Plugin::Editor*>(view.getEditor()), nullptr);
    EXPECT_EQ(view.getWidth(), 500);
    EXPECT_EQ(view.getHeight(), 500);
}
} // namespace
