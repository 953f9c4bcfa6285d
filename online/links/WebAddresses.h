#pragma once

#include <juce_core/juce_core.h>

// The maker's web addresses, settings of the build (scheme and host, no trailing "/"). Any thread.
namespace Kesh::Links
{
// The base below which the installer and the manual lie.
juce::String getDownloadServerAddress();
// The web site, opened as it is.
juce::String getWebsiteAddress();
} // namespace Kesh::Links
