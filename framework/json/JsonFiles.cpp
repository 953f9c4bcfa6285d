#include "framework/json/JsonFiles.h"

#include "framework/files/TextFile.h"

#include <algorithm>

namespace Kesh::Json
{
namespace
{
// Whether arrays and objects nest deeper than `limit` anywhere in the text; brackets inside strings
// do not count. Text that is no JSON at all is left to the parser to refuse.
bool nestsDeeperThan(const std::string& text, int limit)
{
    int depth = 0;
    auto inString = false;
    auto escaped = false;
    for (const auto c : text)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return true;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}
} // namespace

nlohmann::json parse(const std::string& text)
{
    // Refused before parsing: the parser itself copes with any depth, but nothing after it does.
    if (nestsDeeperThan(text, maxDepth))
        return nlohmann::json::value_t::discarded;

    try
    {
        return nlohmann::json::parse(text, nullptr, false, false);
    }
    catch (const nlohmann::json::exception&)
    {
        return nlohmann::json::value_t::discarded;
    }
}

juce::String toText(const nlohmann::json& value, int indent)
{
    const auto text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::strict);
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

juce::String toFileText(const nlohmann::json& value)
{
    return toText(value, 4);
}

bool saveToFile(const nlohmann::json& value, const juce::File& file)
{
    return Files::writeTextFile(file, toFileText(value));
}

void loadFromFile(nlohmann::json& target, const juce::File& file)
{
    // A directory or unreadable file reads as the empty text, which is no JSON value. The text
    // ends at the first zero byte: preset files carry one after their JSON.
    juce::MemoryBlock bytes;
    if (file.existsAsFile())
        file.loadFileAsData(bytes);
    const auto* data = static_cast<const char*>(bytes.getData());
    const auto size = bytes.getSize();
    std::string text(data, data == nullptr ? 0 : std::find(data, data + size, '\0') - data);
    auto parsed = parse(text);
    if (parsed.is_discarded())
        target = nullptr;
    else
        target = std::move(parsed);
}

nlohmann::json loadFromFile(const juce::File& file)
{
    nlohmann::json document;
    loadFromFile(document, file);
    return document;
}

bool hasContent(const nlohmann::json& document)
{
    if (document.is_null() || document.is_discarded())
        return false;
    if ((document.is_object() || document.is_array()) && document.empty())
        return false;
    return true;
}
} // namespace Kesh::Json
