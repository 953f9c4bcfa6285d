/*
 * Finds who answers a save request by walking up the parents, and falls back on the ordinary file
 * dialog.
 */
#include "gui/presets/DialogHolder.h"

#include "framework/singleton/Singleton.h"
#include "gui/presets/PresetMenu.h"

namespace Kesh::GUI::PresetControls
{
void DialogHolder::showSaveDialog(Presets::Base& preset, Ref<juce::Component> owner)
{
    savePresetDefaultDialog(preset, owner);
}

DialogHolder& DialogHolder::find(Ref<juce::Component> owner)
{
    // A null owner skips the walk and gets the default.
    for (auto* c = owner ? owner->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (auto* holder = dynamic_cast<DialogHolder*>(c))
            return *holder;
    return Singleton::getInstance<DialogHolder>();
}
} // namespace Kesh::GUI::PresetControls
