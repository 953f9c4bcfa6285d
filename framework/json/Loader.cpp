/*
 * Walks a parsed JSON document for reflection code. Both getChild forms locate a sub-node and
 * makeChild wraps it in a Loader that points into the same document, so nothing is copied.
 * getValue looks up a member and fromJson converts it to a typed Value.
 */
#include "framework/json/Loader.h"

#include <iterator>
#include <limits>

namespace Kesh::Json
{
Loader::Loader(Data data, nlohmann::json& n) : Reflector(data), node(&n) {}

ReflectorBase* Loader::makeChild(nlohmann::json& childNode)
{
    // Replacing the child also destroys the loaders below it, so pointers to any of them are
    // invalid from here on.
    currentChild = std::make_unique<Loader>(getData(), childNode);
    return currentChild.get();
}

ReflectorBase* Loader::getChild(const std::string& name)
{
    if (! node->is_object())
        return nullptr;
    // find leaves the document as it is, where operator[] would insert a missing key.
    auto found = node->find(name);
    if (found == node->end())
        return nullptr;
    return makeChild(*found);
}

ReflectorBase* Loader::getChild(int index)
{
    if (index < 0)
        return nullptr;
    const auto i = static_cast<std::size_t>(index);
    // Never null for an array, so a loop over elements needs getNumChildren as its bound.
    if (node->is_array())
        return makeChild((*node)[i]); // extends the array with nulls up to i
    if (node->is_object())
    {
        if (i >= node->size())
            return nullptr;
        return makeChild(*std::next(node->begin(), index));
    }
    // Null counts as primitive: index 0 of a null node gives a child although getNumChildren
    // reports 0.
    if (node->is_primitive() && index == 0)
        return makeChild(*node);
    return nullptr;
}

Loader::Value Loader::fromJson(const nlohmann::json& stored)
{
    switch (stored.type())
    {
        case nlohmann::json::value_t::number_float: return Value(stored.get<double>());
        case nlohmann::json::value_t::boolean: return Value(stored.get<bool>());
        case nlohmann::json::value_t::number_integer: return Value(static_cast<long long>(stored.get<std::int64_t>()));
        // The parser stores non-negative integers as unsigned, so a plain 5 comes through here.
        // Values above the signed maximum are clamped: 9223372036854775808 becomes
        // 9223372036854775807.
        case nlohmann::json::value_t::number_unsigned:
        {
            const auto u = stored.get<std::uint64_t>();
            const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            return Value(static_cast<long long>(u > limit ? limit : u));
        }
        case nlohmann::json::value_t::string:
        {
            const auto& text = stored.get_ref<const std::string&>();
            // Without a zero character find gives npos, and substr then keeps the whole text.
            return Value(text.substr(0, text.find('\0')));
        }
        default: return {};
    }
}

Loader::Value Loader::getValue(const std::string& key) const
{
    if (! node->is_object())
        return {};
    auto found = node->find(key);
    if (found == node->end())
        return {};
    return fromJson(*found);
}

std::string Loader::getChildName(int index) const
{
    if (index < 0)
        return {};
    if (node->is_object())
    {
        if (static_cast<std::size_t>(index) >= node->size())
            return {};
        // The same key order as getChild(int), so name i belongs to child i.
        return std::next(node->begin(), index).key();
    }
    if (node->is_array())
        return std::to_string(index);
    return {};
}

int Loader::getNumChildren() const
{
    if (node->is_object() || node->is_array())
        return static_cast<int>(node->size());
    return 0;
}
} // namespace Kesh::Json
