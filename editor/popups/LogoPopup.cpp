/*
 * Builds the about popup from its pictures, text, social icons and buttons, and places each child
 * by a named layout element. The manual button goes through the links manager, the web-site button
 * through a static link function. The end of the popup is reported through its flag, which the
 * destructor clears.
 */
#include "editor/popups/LogoPopup.h"

#include "editor/ProgramVersion.h"
#include "online/links/LinksManager.h"
#include "online/links/WebAddresses.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp::Popups
{
LogoPopup::LogoPopup(LinksManager& linksToUse, const Parameters::Connector& shownToUse)
    : links(linksToUse),
      shown(shownToUse),
      back("LogoPopupBack"),
      makerLogo("TarnwellLogo.svg", Binaries::Namespaces::binaryData),
      productPicture("OpacityVelorin.png"),
      text("AboutText.svg", Binaries::Namespaces::binaryData),
      websiteButton([] { arpVisitWebsite(); }, getWebsiteName()),
      manualButton([this] { viewManual(); }, "View Manual"),
      version("Version " + getProgramVersionText())
{
    // Only the backdrop around the popup closes it: a click on the popup itself stays here.
    setInterceptsMouseClicks(true, true);
    // The backdrop comes first because JUCE draws later children in front of earlier ones; further
    // down the list it could cover those before it.
    for (auto* child : std::initializer_list<juce::Component*> { &back, &makerLogo, &productPicture, &text, &socials,
                                                                 &websiteButton, &manualButton, &version })
        addAndMakeVisible(child);
    version.fontHeight = versionHeight;
    version.repaint();
}

LogoPopup::~LogoPopup()
{
    // Cleared here rather than in a click handler, so the flag falls however the popup comes to be
    // deleted.
    shown.setBool(false);
}

void LogoPopup::resized()
{
    Utils::setRelativeBounds(back, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(makerLogo, "AboutTarnwellLogo");
    placeElement(productPicture, "AboutVelorinLogo");
    placeElement(text, "AboutText");
    placeElement(socials, "AboutSocials");
    placeElement(websiteButton, "AboutVisitWebsite");
    placeElement(version, "AboutVersion");
    placeElement(manualButton, "AboutViewManual");
}

void LogoPopup::viewManual()
{
    links.openManual();
}

void LogoPopup::arpVisitWebsite()
{
    Links::openWebsite();
}

juce::String LogoPopup::getWebsiteName()
{
    // The host is taken from the address itself, without scheme and path, so the caption follows a
    // change of address.
    return juce::URL(Links::getWebsiteAddress()).getDomain();
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Popups
