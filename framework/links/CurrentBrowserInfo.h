#pragma once

#include <juce_core/juce_core.h>

namespace Kesh::GeneralUtils
{
// The one service through which web links are opened. Message thread only.
class CurrentBrowserInfo
{
public:
    // Created on first use, deleted at framework shutdown.
    static CurrentBrowserInfo& getInstance();

    // Records the address and hands it to the system's default browser (xdg-open), returning at once
    // without waiting for the browser; a failure is not reported. The address is passed to the
    // launcher as one argument, never through a shell, so no character in it is interpreted.
    // external: the caller asks for the system browser; there is no in-program display here, so
    // every link goes there.
    void openURL(const juce::URL& address, bool external = true);

    // The address opened last.
    juce::URL url;

private:
    CurrentBrowserInfo() = default;
};
} // namespace Kesh::GeneralUtils
