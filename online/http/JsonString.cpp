/*
 * Reads a string member, testing types first because nlohmann's get throws on a mismatch.
 */
#include "online/http/JsonString.h"

namespace Kesh::Json
{
std::string getString(const nlohmann::json& value, const std::string& key)
{
    if (! value.is_object())
        return {};
    const auto member = value.find(key);
    if (member == value.end() || ! member->is_string())
        return {};
    return member->get<std::string>();
}
} // namespace Kesh::Json
