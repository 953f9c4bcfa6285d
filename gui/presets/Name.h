#pragma once

#include "gui/labels/DynamicLabel.h"

namespace Kesh::Presets
{
class Base;
}

namespace Kesh::GUI::PresetControls
{
// The preset's name, followed within one shared tick whatever changed it. It takes no clicks: they
// reach the click area beneath. The preset must outlive it. Message thread only.
class Name : public juce::Component
{
public:
    explicit Name(Presets::Base& preset);

    void resized() override;

    DynamicLabel label;
};
} // namespace Kesh::GUI::PresetControls
