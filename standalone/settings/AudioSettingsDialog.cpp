/*
 * Assembles the settings dialog from the plug-in holder's state and opens it.
 * makeAudioSettingsContent fills the slots of the settings frame and links MIDI ticks back to the
 * holder; showAudioSettingsDialog hands that content to a window, which then owns it. The content
 * keeps references to the holder, so the holder must outlive the dialog.
 */
#include "standalone/settings/AudioSettingsDialog.h"

#include "standalone/settings/AudioDeviceSelectorComponent.h"
#include "standalone/settings/SettingsComponent.h"
#include "standalone/settings/SettingsLnF.h"

namespace Kesh::GUI::Standalone::Helpers
{
std::unique_ptr<juce::Component> makeAudioSettingsContent(Kesh::Standalone::PluginInterface& plugin)
{
    auto content = std::make_unique<SettingsComponent>(plugin);

    const auto counts = plugin.getChannelCounts();
    auto& manager = plugin.getDeviceManager();
    const auto* processor = plugin.getProcessor();
    // A missing processor counts as one without MIDI output, so the output box is left out.
    const auto showMidiOutput = processor != nullptr && processor->producesMidi();

    auto selector = std::make_unique<AudioDeviceSelectorComponent>(manager, 0, counts.ins, 0, counts.outs, true, showMidiOutput, true);
    if (auto* inputs = selector->getMidiInputList())
        inputs->onToggle = [&plugin](const juce::String& identifier, bool enabled) { plugin.setMidiInputActive(identifier, enabled); };
    content->selectorSlot.setContent(std::move(selector));

    auto& loopState = plugin.getFeedbackLoopState();
    if (loopState.potentialFeedbackLoop)
        content->muteLoopSlot.setContent(std::make_unique<MuteLoopDisplay>(&loopState));

    // Sized last, so that the layout runs with both slots already filled.
    content->setSize(500, 600);
    return content;
}

void showAudioSettingsDialog(Kesh::Standalone::PluginInterface& plugin, juce::Component* centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned(makeAudioSettingsContent(plugin).release());
    options.componentToCentreAround = centreAround;
    options.dialogTitle = "Audio/MIDI Settings";
    options.dialogBackgroundColour = SettingsLnF::background;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    // The title helper refers to the window and is owned by its content, so it goes when the
    // dialog does.
    if (auto* dialog = options.launchAsync())
        if (auto* settings = dynamic_cast<SettingsComponent*>(dialog->getContentComponent()))
            settings->windowName = std::make_unique<Kesh::Audio::Plugin::EwmhTitle>(*dialog);
}
} // namespace Kesh::GUI::Standalone::Helpers
