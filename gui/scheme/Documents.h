#pragma once

#include "gui/scheme/Dimensions.h"
#include "gui/scheme/Tables.h"

#include <nlohmann/json.hpp>

// Reading the layout, colour and constant files into their tables. Message thread only.
//
// A document is merged into the table: names it holds are inserted or overwritten, names it lacks
// keep their values, nothing is removed. A document that holds nothing (null, empty, unparsable) is
// skipped. A document of the wrong shape (not an object of objects, or a key holding a JSON type
// that its format does not read: "parent": 5, "x": true, "value": [...]) is refused whole, so a
// half-edited developer copy never blanks the editor; refusals are written to the debug log.
// Numbers given as strings are read as decimal numbers, as the formats allow.
namespace Kesh::GUI::AssetScheme
{
// Each returns whether the document was merged.
bool applyDocument(Colors& table, const nlohmann::json& document, const juce::String& source);
bool applyDocument(Dimensions::Container& table, const nlohmann::json& document, const juce::String& source);
bool applyDocument(Constants& table, const nlohmann::json& document, const juce::String& source);

// Parses the text (through the framework's JSON parser) and applies it; `source` names the file in
// the log.
template <typename Table>
bool applyText(Table& table, const juce::String& text, const juce::String& source);
} // namespace Kesh::GUI::AssetScheme
