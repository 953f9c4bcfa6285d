/*
 * Merges parsed JSON into the colour, layout and constant tables in two stages. The shape of the
 * document is checked and its members are read into a temporary table; the entries are copied into
 * the real one after both have succeeded. A refused document therefore leaves the target table
 * untouched. The layout merge drops parent links, so parents must be resolved again afterwards.
 */
#include "gui/scheme/Documents.h"

#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"

#include <initializer_list>

namespace Kesh::GUI::AssetScheme
{
namespace
{
enum class Kind
{
    number, // a JSON number, or a string read as a decimal number
    text
};

struct Key
{
    const char* name;
    Kind kind;
};

// A string passes as a number whatever it contains; its text is not checked here.
bool holds(const nlohmann::json& value, Kind kind)
{
    if (kind == Kind::text)
        return value.is_string();
    return value.is_number() || value.is_string();
}

// Every member an object whose known keys hold what their format reads; other keys are ignored.
bool hasShape(const nlohmann::json& document, std::initializer_list<Key> keys, juce::String& problem)
{
    if (! document.is_object())
    {
        problem = "the file is not one JSON object";
        return false;
    }

    // Stops at the first mismatch, so the log names one member even when several are wrong. An
    // absent key is accepted.
    for (const auto& [name, member] : document.items())
    {
        if (! member.is_object())
        {
            problem = "\"" + juce::String::fromUTF8(name.c_str()) + "\" is not an object";
            return false;
        }
        for (const auto& key : keys)
        {
            const auto found = member.find(key.name);
            if (found != member.end() && ! holds(*found, key.kind))
            {
                problem = "\"" + juce::String::fromUTF8(name.c_str()) + "\" has a \"" + key.name
                          + "\" of the wrong type";
                return false;
            }
        }
    }
    return true;
}

template <typename Table>
bool readInto(Table& temporary, const nlohmann::json& document, std::initializer_list<Key> keys,
              const juce::String& source)
{
    // Tested before the shape, so a document without content is skipped without a log line.
    if (! Json::hasContent(document))
        return false;

    juce::String problem;
    if (! hasShape(document, keys, problem))
    {
        juce::Logger::writeToLog("Layout data \"" + source + "\" ignored: " + problem);
        return false;
    }

    // The loader works on a copy because the document is const here.
    auto copy = document;
    Json::Loader loader({}, copy);
    temporary.reflect(loader);
    return true;
}
} // namespace

bool applyDocument(Colors& table, const nlohmann::json& document, const juce::String& source)
{
    Colors read;
    if (! readInto(read, document,
                   { { "r", Kind::number }, { "g", Kind::number }, { "b", Kind::number }, { "a", Kind::number } },
                   source))
        return false;

    // The temporary table starts with replaceOnLoad true, so it holds each colour of the file; a
    // name already in the target gets the new colour and the others stay.
    for (const auto& [name, colour] : read.map)
        table.set(name, colour);
    return true;
}

bool applyDocument(Dimensions::Container& table, const nlohmann::json& document, const juce::String& source)
{
    Dimensions::Container read;
    if (! readInto(read, document,
                   { { "parent", Kind::text },
                     { "placement", Kind::text },
                     { "x", Kind::number },
                     { "y", Kind::number },
                     { "width", Kind::number },
                     { "height", Kind::number } },
                   source))
        return false;

    for (const auto& [name, entry] : read.map)
    {
        auto& target = table.get(name);
        // The whole entry is replaced: a key the file leaves out does not keep its earlier value.
        target = entry;
        // Until the table's next resolution: links of the temporary table point into it.
        target.parentWidth = nullptr;
        target.parentHeight = nullptr;
    }
    return true;
}

bool applyDocument(Constants& table, const nlohmann::json& document, const juce::String& source)
{
    Constants read;
    if (! readInto(read, document, { { "value", Kind::number } }, source))
        return false;

    for (const auto& [name, value] : read.list)
        table.set(name, value);
    return true;
}

template <typename Table>
bool applyText(Table& table, const juce::String& text, const juce::String& source)
{
    const auto document = Json::parse(text.toStdString());
    // Blank text is no error: it goes on without a log line.
    if (document.is_discarded() && text.trim().isNotEmpty())
    {
        juce::Logger::writeToLog("Layout data \"" + source + "\" ignored: not valid JSON");
        return false;
    }
    return applyDocument(table, document, source);
}

// The template's body is visible in this file alone, so each table type that other files use needs
// its instantiation here.
template bool applyText(Colors&, const juce::String&, const juce::String&);
template bool applyText(Dimensions::Container&, const juce::String&, const juce::String&);
template bool applyText(Constants&, const juce::String&, const juce::String&);
} // namespace Kesh::GUI::AssetScheme
