/*
 * Opens a URL through a short-lived juce::URLInputSource; the caller owns the returned stream.
 */
#include "framework/files/InputStreams.h"

namespace Kesh::Files
{
std::unique_ptr<juce::InputStream> createInputStream(const juce::URL& url)
{
    juce::URLInputSource source(url);
    return std::unique_ptr<juce::InputStream>(source.createInputStream());
}
} // namespace Kesh::Files
