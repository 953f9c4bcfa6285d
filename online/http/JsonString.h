#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Kesh::Json
{
// The string member `key` of `value`; empty when `value` is no object, lacks the key or holds
// something other than a string there. Never throws.
std::string getString(const nlohmann::json& value, const std::string& key);
} // namespace Kesh::Json
