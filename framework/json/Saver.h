#pragma once

#include "framework/reflection/Reflector.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Kesh::Json
{
// The writing JSON back end: one node of the tree being saved. Named children become object
// members, appended children the elements of an array, values members of the node's own object;
// getJson folds the whole tree into one document (objects keep their keys sorted). Child nodes are
// owned by their parent and live as long as the root. A saver tree belongs to the thread that
// builds it.
class Saver : public Reflector
{
public:
    // A root; its name is not written anywhere.
    explicit Saver(Data data = {}, const char* name = "");

    using ReflectorBase::getChild;

    bool isLoading() const override { return false; }
    // A new child node named after the key.
    ReflectorBase* getChild(const std::string& name) override;
    // Makes this node a list: its own value becomes an empty array and the new, unnamed child is
    // an element of it.
    ReflectorBase* appendChild(const std::string& name) override;
    // A member of this node's object; dropped when the node already holds an array or a primitive.
    void setValue(const std::string& key, const Value& v) override;

    // The whole tree below this node as one document.
    nlohmann::json getJson() const;

    static nlohmann::json toJson(const Value& v);

private:
    Saver(Data data, std::string childName, bool);

    void foldInto(nlohmann::json& parent) const;
    nlohmann::json fold() const;

    nlohmann::json value;
    std::string name;
    std::vector<std::unique_ptr<Saver>> children;
};
} // namespace Kesh::Json
