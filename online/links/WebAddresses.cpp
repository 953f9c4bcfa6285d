/*
 * Turns two build macros into strings; a build that leaves either undefined stops at the #error.
 */
#include "online/links/WebAddresses.h"

#if ! defined(VELORIN_DOWNLOAD_SERVER_ADDRESS) || ! defined(VELORIN_WEBSITE_ADDRESS)
#error "VELORIN_DOWNLOAD_SERVER_ADDRESS and VELORIN_WEBSITE_ADDRESS are set by the build"
#endif

namespace Kesh::Links
{
juce::String getDownloadServerAddress()
{
    return VELORIN_DOWNLOAD_SERVER_ADDRESS;
}

juce::String getWebsiteAddress()
{
    return VELORIN_WEBSITE_ADDRESS;
}
} // namespace Kesh::Links
