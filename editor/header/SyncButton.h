#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ProductButtons.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The plug-in's tempo-sync switch with its "Sync" caption. Message thread only.
class SyncButton : public Widget
{
public:
    explicit SyncButton(const Parameters::Connector& connector);

    void resized() override;

    Toggle toggle;
    ArpLabel label;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
