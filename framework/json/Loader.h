#pragma once

#include "framework/reflection/Reflector.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Kesh::Json
{
// The reading JSON back end: a view of one node of a parsed document, which the caller owns and
// keeps alive (and otherwise unchanged) until the root loader is destroyed. Only one child of each
// loader is alive at a time: asking for another child frees the previous one, so a `reflect` must
// be done with one child before it asks for the next (grandchildren belong to their own parent).
// A loader tree belongs to the thread that builds it.
class Loader : public Reflector
{
public:
    Loader(Data data, nlohmann::json& node);

    bool isLoading() const override { return true; }
    // The member `name` of an object node; null when the node is no object or lacks it.
    ReflectorBase* getChild(const std::string& name) override;
    // Array element i (an index past the end first extends the array with nulls), the i-th member
    // of an object in key order, the node itself for index 0 of a primitive; null otherwise.
    ReflectorBase* getChild(int index) override;
    // Typed by what is stored: a float gives a double, a boolean a bool, an integer a 64-bit
    // integer, a string a text (up to its first zero character); anything else, or a missing key,
    // gives none.
    Value getValue(const std::string& key) const override;
    std::string getChildName(int index) const override;
    int getNumChildren() const override;

    static Value fromJson(const nlohmann::json& stored);

private:
    ReflectorBase* makeChild(nlohmann::json& childNode);

    nlohmann::json* node;
    std::unique_ptr<Loader> currentChild;
};
} // namespace Kesh::Json
