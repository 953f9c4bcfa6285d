#pragma once

#include <juce_core/juce_core.h>

namespace Kesh::Versions
{
// Where the version check asks. The address (scheme and host, no trailing "/") is a setting of the
// build; a test points it at a server of its own.
struct ServerSettings
{
    juce::String address;
    int timeoutMs = 60000;
};

// Any thread. The build's address and a 60 s time-out until changed.
ServerSettings getServerSettings();
// Any thread. Takes effect for checks started afterwards.
void setServerSettings(const ServerSettings& settings);
} // namespace Kesh::Versions
