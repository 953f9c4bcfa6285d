#pragma once

#include "gui/buttons/AtomicToggleButton.h"
#include "gui/lnf/LnFController.h"
#include "plugin/editor/EwmhTitle.h"
#include "plugin/editor/OptionalComp.h"
#include "standalone/holder/PluginInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI::Standalone
{
// The feedback-loop row: "Feedback Loop:" beside "Mute audio input", bound to the holder's flag.
class MuteLoopDisplay : public juce::Component
{
public:
    explicit MuteLoopDisplay(Kesh::Standalone::FeedbackLoopState* loopState);

    void resized() override;

    Kesh::Standalone::FeedbackLoopState* loopState;
    juce::Label label { "Feedback Loop:", "Feedback Loop:" };
    AtomicToggleButton muteButton;
};

// The content of the settings dialog: a dark panel with the device selector and, above it, the
// feedback-loop row, dressed in the settings look. Message thread only.
class SettingsComponent : public juce::Component
{
public:
    explicit SettingsComponent(Kesh::Standalone::PluginInterface& pluginInterface);
    ~SettingsComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    Kesh::Standalone::PluginInterface& pluginInterface;
    OptionalComp selectorSlot;
    OptionalComp muteLoopSlot;
    std::unique_ptr<LnFController> lnfHolder;
    // The name of the dialog window holding this, for window lists.
    std::unique_ptr<Kesh::Audio::Plugin::EwmhTitle> windowName;
};
} // namespace Kesh::GUI::Standalone
