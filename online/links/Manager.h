#pragma once

#include <juce_core/juce_core.h>

// Opening the maker's web pages in the system's default browser. Message thread.
namespace Kesh::Links
{
// A product's own links; each getter builds its address afresh.
class Manager
{
public:
    virtual ~Manager() = default;

    virtual juce::String getDownloadURL() const = 0;
    virtual juce::String getManualURL() const = 0;

    // Opens getManualURL() in the browser and returns at once.
    void openManual() const;
};

// Hands the address to the default browser and returns at once; nothing reports whether the browser
// started or the page exists.
void openLink(const juce::String& address);

// Opens the web site.
void openWebsite();
} // namespace Kesh::Links
