#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Kesh::Files
{
// Opens a readable stream for the URL: a local file's own stream, else the network stream. Returns
// an empty pointer when the URL cannot be opened (missing file, empty URL, failed connection).
// Any thread but the audio thread: a network URL blocks while it connects. Nothing is read yet.
std::unique_ptr<juce::InputStream> createInputStream(const juce::URL& url);
} // namespace Kesh::Files
