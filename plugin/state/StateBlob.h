#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <cstdint>

// The host state block: "VC2!" (the 32-bit integer below), a 32-bit count of the text bytes, the
// state JSON as UTF-8 text and one zero byte; integers little-endian. The standalone program's
// saved state files and its settings entry use the same block. Any thread; not for the audio thread
// (both allocate).
namespace Kesh::Audio::Plugin
{
constexpr std::uint32_t stateBlobMagic = 0x21324356;
// Magic and length field.
constexpr int stateBlobHeaderSize = 8;

// Replaces the content of dest with the block for text (text length + 9 bytes).
void copyJsonToBinary(const juce::String& text, juce::MemoryBlock& dest);

// The JSON object a block holds, or null when it holds none: a block of 8 bytes or less, another
// magic, a length field below 1, text that is no JSON or JSON that is no object. A length field
// larger than the bytes present is limited to them, and the text ends at the first zero byte.
nlohmann::json readJsonFromBinary(const void* data, int size);
} // namespace Kesh::Audio::Plugin
