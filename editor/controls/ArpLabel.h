#pragma once

#include "gui/labels/CustomLabel.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The caption style of nearly every text of the editor: white Orbitron Bold at 0.015 of the
// reference height, letting every click through to what lies below. Owners often set another
// height right after construction. Message thread only.
class ArpLabel : public CustomLabel
{
public:
    explicit ArpLabel(const juce::String& text);

    // Takes no clicks; the font, colour and height above; repaints.
    void applyStyle();

    static constexpr float defaultHeight = 0.015f;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
