/*
 * Shows a toggle bound to the given parameter connector beside a fixed caption, both placed by
 * named layout elements.
 */
#include "editor/header/SyncButton.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
SyncButton::SyncButton(const Parameters::Connector& connector) : toggle(connector), label("Sync")
{
    addAndMakeVisible(toggle);
    addAndMakeVisible(label);
}

void SyncButton::resized()
{
    placeElement(toggle, "SyncToggle");
    placeElement(label, "SyncLabel");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
