/*
 * Sends links to the browser through openLink; openManual gets its address from the product's own
 * override of getManualURL.
 */
#include "online/links/Manager.h"

#include "framework/links/CurrentBrowserInfo.h"
#include "online/links/WebAddresses.h"

namespace Kesh::Links
{
void Manager::openManual() const
{
    openLink(getManualURL());
}

void openLink(const juce::String& address)
{
    GeneralUtils::CurrentBrowserInfo::getInstance().openURL(juce::URL(address), true);
}

void openWebsite()
{
    openLink(getWebsiteAddress());
}
} // namespace Kesh::Links
