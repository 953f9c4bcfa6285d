#pragma once

#include "editor/controls/ProductButtons.h"
#include "gui/images/ImageComponent.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// What the plug-in edition shows where the standalone shows the sound panels: a background, the
// panel's text as a picture and the button that opens the maker's web site. Message thread only.
class MIDILinkModule : public Widget
{
public:
    MIDILinkModule();

    void resized() override;

    ImageComponent background;
    ImageComponent versionText;
    WebsiteButton website;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
