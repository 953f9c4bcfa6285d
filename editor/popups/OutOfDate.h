#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ProductButtons.h"
#include "gui/images/ImageComponent.h"
#include "gui/scheme/SolidFill.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
class LinksManager;

// The new-version notice over the centre of the editor: "Download Update" opens the installer's
// download in the browser and keeps the notice; a click anywhere else on it dismisses the notice
// for that version, in every open editor and across restarts. Message thread only.
class OutOfDate : public Widget
{
public:
    explicit OutOfDate(LinksManager* links);

    // Dismisses, any button. The dismissal (and the broadcast that deletes this very notice) runs
    // from a posted call, never inside this handler.
    void mouseDown(const juce::MouseEvent& e) override;
    void resized() override;

    void updateButton();

    // The product the version server is asked about.
    static constexpr const char* product = "Velorin-arp";
    static constexpr float headingHeight = 0.03f;

    LinksManager* links;
    Generic::SolidFill background;
    ImageComponent logo;
    ArpLabel heading;
    ArpLabel hint;
    RectangleButton downloadButton;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
