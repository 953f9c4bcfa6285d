/*
 * Converts between JSON text and the framed block handed to the host. Writing sizes the block
 * first and then fills it in place; reading checks size, magic and length in that order before it
 * touches the text, and gives null when a check fails.
 */
#include "plugin/state/StateBlob.h"

#include "framework/json/JsonFiles.h"

#include <algorithm>
#include <cstring>

namespace Kesh::Audio::Plugin
{
namespace
{
void writeLittleEndian(juce::MemoryBlock& block, size_t offset, std::uint32_t value)
{
    const auto stored = juce::ByteOrder::swapIfBigEndian(value);
    block.copyFrom(&stored, (int) offset, sizeof(stored));
}
} // namespace

void copyJsonToBinary(const juce::String& text, juce::MemoryBlock& dest)
{
    const auto utf8 = text.toRawUTF8();
    const auto textBytes = std::strlen(utf8);

    dest.setSize(stateBlobHeaderSize + textBytes + 1, false);
    writeLittleEndian(dest, 0, stateBlobMagic);
    dest.copyFrom(utf8, stateBlobHeaderSize, textBytes);
    static_cast<char*>(dest.getData())[stateBlobHeaderSize + textBytes] = 0;
    // The 9 is the 8-byte header plus the closing zero: the text {} makes an 11-byte block with a
    // length field of 2.
    writeLittleEndian(dest, 4, (std::uint32_t) (dest.getSize() - 9));
}

nlohmann::json readJsonFromBinary(const void* data, int size)
{
    // Past this check both 4-byte header reads lie inside the block and at least one text byte
    // follows.
    if (data == nullptr || size <= stateBlobHeaderSize)
        return nullptr;

    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != stateBlobMagic)
        return nullptr;

    // Signed on purpose: a length with the top bit set is a broken block, not a huge one.
    const auto length = (std::int32_t) juce::ByteOrder::littleEndianInt(bytes + 4);
    if (length < 1)
        return nullptr;

    const auto* text = bytes + stateBlobHeaderSize;
    // A length field of 100 in a 20-byte block is cut to 12, so the search below stays within the
    // data.
    const auto available = std::min<std::int64_t>(length, size - stateBlobHeaderSize);
    const auto* end = std::find(text, text + available, '\0');

    auto document = Json::parse(std::string(text, end));
    if (! document.is_object())
        return nullptr;
    return document;
}
} // namespace Kesh::Audio::Plugin
