#pragma once

#include "framework/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::Presets
{
class Base;
}

namespace Kesh::GUI::PresetControls
{
// Mixed into a component that takes over "Save To Menu" for the preset controls inside it. Without
// one, the process-wide default answers with the ordinary save dialog. Message thread only.
class DialogHolder
{
public:
    virtual ~DialogHolder() = default;

    virtual void showSaveDialog(Presets::Base& preset, Ref<juce::Component> owner);

    // The nearest holder above the owner (starting at its parent), else the default.
    static DialogHolder& find(Ref<juce::Component> owner);
};
} // namespace Kesh::GUI::PresetControls
