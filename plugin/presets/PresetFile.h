#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

// The bytes of a preset file: the JSON file text (4-space indentation, sorted keys, no final line
// break) and one zero byte after it. Readers stop at the zero byte (Json::loadFromFile).
namespace Kesh::Presets::PresetFile
{
juce::MemoryBlock toBytes(const nlohmann::json& json);

// Writes the bytes through the safe file writer, so the
// target is either the old file or the complete new one. False when anything failed.
bool write(const juce::File& file, const nlohmann::json& json);
} // namespace Kesh::Presets::PresetFile
