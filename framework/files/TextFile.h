#pragma once

#include <juce_core/juce_core.h>

namespace Kesh::Files
{
// Replaces the file's content with the text, written as UTF-8 without a byte-order mark and with its
// line endings unchanged; missing parent folders are created. The text goes to a temporary file
// beside the target, which then replaces the target in one rename: an interrupted or failed write
// leaves the old file as it was. Returns false when the file could not be written or replaced.
// Any thread; blocks on the disk, so never the audio thread.
bool writeTextFile(const juce::File& file, const juce::String& text);

// The same for raw bytes (a preset file ends in a zero byte, which a juce::String cannot hold).
bool writeFile(const juce::File& file, const void* data, size_t numBytes);
} // namespace Kesh::Files
