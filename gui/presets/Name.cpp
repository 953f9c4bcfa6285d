/*
 * Shows the preset's name in one centred label that fills the component.
 */
#include "gui/presets/Name.h"

#include "gui/utils/FillChildren.h"
#include "plugin/presets/Base.h"

namespace Kesh::GUI::PresetControls
{
namespace
{
constexpr float nameHeight = 0.4f;
} // namespace

Name::Name(Presets::Base& preset) : label(preset.name)
{
    label.fontHeight = nameHeight;
    label.justification = juce::Justification::centred;
    label.repaint();
    // The second false turns clicks off for the label inside as well.
    setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
}

void Name::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI::PresetControls
