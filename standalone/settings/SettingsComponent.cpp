/*
 * Lays out the settings dialog's frame and its feedback-loop row. The slots are filled from
 * outside, and resized checks what they hold, so content should be in place before the frame is
 * sized.
 */
#include "standalone/settings/SettingsComponent.h"

#include "gui/utils/FlexLayout.h"
#include "plugin/editor/Utils.h"
#include "standalone/settings/AudioDeviceSelectorComponent.h"
#include "standalone/settings/SettingsLnF.h"

namespace Kesh::GUI::Standalone
{
// The state must not be null: the button is bound to its flag during construction.
MuteLoopDisplay::MuteLoopDisplay(Kesh::Standalone::FeedbackLoopState* state)
    : loopState(state), muteButton("Mute audio input", state->muteInput)
{
    addAndMakeVisible(label);
    addAndMakeVisible(muteButton);
}

void MuteLoopDisplay::resized()
{
    juce::Component* row[] = { &label, &muteButton };
    Utils::layoutInRow(row, 2, getLocalBounds());
}

SettingsComponent::SettingsComponent(Kesh::Standalone::PluginInterface& plugin) : pluginInterface(plugin)
{
    lnfHolder = std::make_unique<LnFHolder<SettingsLnF>>(*this);
    setOpaque(true);
    addAndMakeVisible(selectorSlot);
    addAndMakeVisible(muteLoopSlot);
}

SettingsComponent::~SettingsComponent()
{
    // The look goes first, while the slots and their content still exist.
    lnfHolder.reset();
}

void SettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(SettingsLnF::background);
}

void SettingsComponent::resized()
{
    if (muteLoopSlot.getContent() == nullptr)
    {
        selectorSlot.setBounds(getLocalBounds());
        return;
    }

    // The row's height is turned into a fraction of the frame. At height 600 an item height of 24
    // gives r = 0.04, so the row spans 18 to 42 and the selector takes the remaining 558. The zero
    // check avoids a division by zero before the first sizing.
    const auto* selector = dynamic_cast<AudioDeviceSelectorComponent*>(selectorSlot.getContent());
    const auto itemHeight = selector != nullptr ? selector->getItemHeight() : 24;
    const auto r = getHeight() > 0 ? (float) itemHeight / (float) getHeight() : 0.0f;
    Utils::setRelativeBounds(muteLoopSlot, { 0.15f, 0.03f, 0.5f, r });
    Utils::setRelativeBounds(selectorSlot, { 0.0f, 0.03f + r, 1.0f, 0.97f - r });
}
} // namespace Kesh::GUI::Standalone
