#include "framework/json/Saver.h"

namespace Kesh::Json
{
Saver::Saver(Data data, const char* rootName) : Reflector(data), name(rootName != nullptr ? rootName : "") {}

Saver::Saver(Data data, std::string childName, bool) : Reflector(data), name(std::move(childName)) {}

ReflectorBase* Saver::getChild(const std::string& childName)
{
    children.push_back(std::unique_ptr<Saver>(new Saver(getData(), childName, true)));
    return children.back().get();
}

ReflectorBase* Saver::appendChild(const std::string&)
{
    value = nlohmann::json::array();
    children.push_back(std::unique_ptr<Saver>(new Saver(getData(), std::string(), true)));
    return children.back().get();
}

nlohmann::json Saver::toJson(const Value& v)
{
    switch (v.type)
    {
        case Value::boolType: return v.boolValue;
        case Value::intType: return v.intValue;
        case Value::doubleType: return v.doubleValue;
        case Value::textType: return v.text;
        default: return nullptr;
    }
}

void Saver::setValue(const std::string& key, const Value& v)
{
    try
    {
        value[key] = toJson(v);
    }
    catch (const nlohmann::json::exception&)
    {
        // An array or primitive node has no members: the value is dropped.
    }
}

nlohmann::json Saver::fold() const
{
    auto folded = value;
    for (const auto& child : children)
        child->foldInto(folded);
    return folded;
}

void Saver::foldInto(nlohmann::json& parent) const
{
    auto folded = fold();
    try
    {
        if (parent.is_array())
            parent.push_back(std::move(folded));
        else
            parent[name] = std::move(folded); // a later child of the same name replaces the earlier
    }
    catch (const nlohmann::json::exception&)
    {
        // A primitive parent cannot hold children: the child is dropped.
    }
}

nlohmann::json Saver::getJson() const
{
    return fold();
}
} // namespace Kesh::Json
