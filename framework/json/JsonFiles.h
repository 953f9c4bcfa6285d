#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <string>

// JSON documents as text and files. Files are written with 4-space indentation (sorted keys, as
// every nlohmann object keeps them) and without a trailing line break, and read with the strict
// parser (no comments). Any thread; they block on the disk, so never the audio thread.
namespace Kesh::Json
{
// The deepest nesting of arrays and objects a parsed document may have. Copying, printing and
// comparing a document recurse once per level, so a crafted text nested a million deep would
// exhaust the stack of whoever touches it next; the product's own documents are about ten levels
// deep.
constexpr int maxDepth = 32;

// Parses UTF-8 JSON text without throwing: text that is not exactly one JSON value (the empty text
// included), or one nested deeper than maxDepth, gives the discarded value. Every loader parses
// through here.
nlohmann::json parse(const std::string& text);

// The document's text with sorted keys and non-ASCII characters as UTF-8: indented by `indent`
// spaces per level, where 0 still breaks lines (the host state's form). Throws
// nlohmann::json::type_error for a text that is not valid UTF-8 (juce::String never holds one).
juce::String toText(const nlohmann::json& value, int indent);
// The file form: 4-space indentation, no trailing line break.
juce::String toFileText(const nlohmann::json& value);

// Replaces the file with the document's file text (creating missing folders). Returns false when
// the file could not be written; the old file is then left as it was.
bool saveToFile(const nlohmann::json& value, const juce::File& file);

// Reads the whole file up to its first zero byte (a missing file reads as the empty text) and
// parses it. Nothing is thrown: text that parse refuses leaves `target` null, so callers
// treat a null document as nothing stored.
void loadFromFile(nlohmann::json& target, const juce::File& file);
nlohmann::json loadFromFile(const juce::File& file);

// Whether a loaded document holds anything worth reading: not null, not discarded, not an empty
// object and not an empty array.
bool hasContent(const nlohmann::json& document);
} // namespace Kesh::Json
