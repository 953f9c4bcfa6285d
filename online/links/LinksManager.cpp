/*
 * Builds the product's download addresses on each call from the configured server address.
 */
#include "online/links/LinksManager.h"

#include "framework/singleton/Singleton.h"
#include "online/links/WebAddresses.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
namespace
{
juce::String productFolderLink(const char* fileName)
{
    // The server address has no trailing slash, so the folder brings its own: the manual becomes
    // "<server>/Velorin-Arp/VelorinArpManual.pdf".
    return Links::getDownloadServerAddress() + "/Velorin-Arp/" + fileName;
}
} // namespace

LinksManager* LinksManager::get()
{
    return &Singleton::getInstance<LinksManager>();
}

juce::String LinksManager::getDownloadURL() const
{
    return productFolderLink(VELORIN_DOWNLOAD_FILE_NAME);
}

juce::String LinksManager::getManualURL() const
{
    return productFolderLink("VelorinArpManual.pdf");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
