#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ProductButtons.h"
#include "editor/popups/Socials.h"
#include "framework/parameters/Connector.h"
#include "gui/images/ImageComponent.h"
#include "gui/images/SVGImage.h"
#include "gui/scheme/SolidFill.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
class LinksManager;
}

namespace Kesh::GUI::Plugins::VelorinArp::Popups
{
// The about popup: the maker's logo, the product picture, the about text, the version, the manual
// and web-site buttons and the social icons. Every link goes to the system's browser and leaves the
// popup open. It exists only while its flag is set and clears the flag when it goes. Message
// thread only.
class LogoPopup : public Widget
{
public:
    LogoPopup(LinksManager& links, const Parameters::Connector& shown);
    ~LogoPopup() override;

    void resized() override;

    void viewManual();
    static void arpVisitWebsite();

    // The caption of the web-site button: the site's host name.
    static juce::String getWebsiteName();

    static constexpr float versionHeight = 0.018f;

    LinksManager& links;
    Parameters::Connector shown;
    Generic::SolidFill back;
    SVGImage makerLogo;
    ImageComponent productPicture;
    SVGImage text;
    Socials socials;
    RectangleButton websiteButton;
    RectangleButton manualButton;
    ArpLabel version;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Popups
