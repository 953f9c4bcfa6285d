/*
 * Lays a click area over the preset's name and hands a newly built menu to the holder on each
 * click.
 */
#include "gui/presets/Button.h"

#include "gui/presets/PresetMenu.h"
#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::PresetControls
{
Button::Button(Presets::Base& presetToUse) : preset(presetToUse), name(presetToUse)
{
    // The menu is built before the holder decides, even when the click only closes the open one.
    clickArea.onClick = [this] { menuHolder.show(createMenu(), {}); };
    addAndMakeVisible(name);
    addAndMakeVisible(clickArea);
}

juce::PopupMenu Button::createMenu()
{
    return createPresetPopup(preset, this);
}

void Button::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI::PresetControls
