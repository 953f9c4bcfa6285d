/*
 * Shows the new-version notice and its download button: the button leaves the notice up, while a
 * press on the notice itself posts the dismissal.
 */
#include "editor/popups/OutOfDate.h"

#include "framework/threads/Threads.h"
#include "online/links/LinksManager.h"
#include "online/versions/Server.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
OutOfDate::OutOfDate(LinksManager* linksToUse)
    : links(linksToUse),
      background("LogoPopupBack"),
      logo("OpacityVelorin.png"),
      heading("New Version Available!"),
      hint("Click Anywhere to Dismiss"),
      downloadButton([this] { updateButton(); }, "Download Update")
{
    setInterceptsMouseClicks(true, true);
    heading.fontHeight = headingHeight;
    for (auto* child : std::initializer_list<juce::Component*> { &background, &logo, &heading, &downloadButton, &hint })
        addAndMakeVisible(child);
}

void OutOfDate::mouseDown(const juce::MouseEvent&)
{
    // The lambda captures nothing and uses only the static product name, so it does not depend on
    // this notice still existing when it runs.
    Threads::callAsync([] { Versions::Servers::get(product).dismiss(); });
}

void OutOfDate::resized()
{
    Utils::setRelativeBounds(background, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(logo, "UpdateVelorinLogo");
    placeElement(heading, "UpdateVersionText");
    placeElement(downloadButton, "UpdateButton");
    placeElement(hint, "UpdateCloseText");
}

void OutOfDate::updateButton()
{
    // Without a links manager the button does nothing; the download address is asked for at each
    // press.
    if (links != nullptr)
        Links::openLink(links->getDownloadURL());
}
} // namespace Kesh::GUI::Plugins::VelorinArp
