#pragma once

#include "framework/core/Span.h"
#include "framework/reflection/ReflectorBase.h"
#include "framework/versions/Version.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>
#include <utility>

namespace Kesh
{
// What every saved class's `reflect` takes. The same `reflect` writes when the reflector saves and
// reads when it loads, so it must name the same keys in both directions and branch on `isLoading`
// only where the directions really differ.
//
// Loading is lenient throughout: a missing key leaves its target unchanged, a text where a number
// is expected is parsed as a number (0 when it is not one), and stored numbers and bools convert by
// their stored type. Nothing here reports an error.
class Reflector : public ReflectorBase
{
public:
    using ReflectorBase::ReflectorBase;

    // The reflector behind a child handed out by a back end (every back end derives from
    // Reflector); null for a missing child.
    static Reflector* asReflector(ReflectorBase* child) { return dynamic_cast<Reflector*>(child); }

    // Reflects `object` (anything with `reflect(Reflector&)`, including the container serializers)
    // as the child `name`. Saving always creates the child; loading skips the object when the child
    // is missing, leaving it unchanged. Returns whether a child was there.
    template <typename T>
    bool addChild(const std::string& name, T&& object)
    {
        auto* child = asReflector(getChild(name));
        if (child == nullptr)
            return false;
        object.reflect(*child);
        return true;
    }

    // A span is stored as a child object holding "start" and "length".
    bool addChild(const std::string& name, Ranges::Span<double>& span)
    {
        auto* child = asReflector(getChild(name));
        if (child == nullptr)
            return false;
        addValue(*child, name, span);
        return true;
    }

    // Value adapters. Loading reads:
    // - bool: a bool as itself; a number as true above 0; a text as a base-10 integer, true above 0.
    // - integers: an integer as itself (truncated to 32 bits for int); a double truncated toward
    //   zero (saturating at the type's limits, NaN as 0); a bool as 0 or 1; a text as a base-10
    //   integer, 0 when it is not one.
    // - float, double: a double as itself (narrowed for float); an integer converted; a bool as 0 or
    //   1; a text through std::stod, 0 when it is not a number.
    // - juce::String, Version, juce::MemoryBlock: a text only; a stored bool or number leaves them
    //   unchanged (files written by the program never hold one there).
    static void addValue(Reflector& r, const std::string& key, bool& value);
    static void addValue(Reflector& r, const std::string& key, int& value);
    static void addValue(Reflector& r, const std::string& key, long& value);
    static void addValue(Reflector& r, const std::string& key, long long& value);
    static void addValue(Reflector& r, const std::string& key, float& value);
    static void addValue(Reflector& r, const std::string& key, double& value);
    static void addValue(Reflector& r, const std::string& key, juce::String& value);
    // Stored as its text, "1.1.0".
    static void addValue(Reflector& r, const std::string& key, Version& value);
    // Stored as JUCE's own base-64 form (the byte count, a point, then JUCE's six-bit coding; not
    // RFC 4648). A text whose byte count does not fit the characters after it is not decoded, so
    // a damaged or hostile state never makes a huge allocation.
    static void addValue(Reflector& r, const std::string& key, juce::MemoryBlock& value);
    // Decodes such a text into `out`, only when its byte count fits the characters after the point;
    // otherwise leaves `out` alone and returns false.
    static bool decodeBase64(const juce::String& text, juce::MemoryBlock& out);
    // Two values in `r` itself, "start" and "length", through the double adapter; a span is
    // normally given its own child with addChild.
    static void addValue(Reflector& r, const std::string& key, Ranges::Span<double>& value);
    // Shared flags and numbers (Kesh::Atomic, CopyableAtomic): converted as bool and int above, and
    // stored with one atomic exchange so a reader on another thread never sees a torn value.
    static void addValue(Reflector& r, const std::string& key, std::atomic<bool>& value);
    static void addValue(Reflector& r, const std::string& key, std::atomic<int>& value);

    // The conversions of a stored value, shared with adapters of other types. Each returns false
    // (leaving `out` untouched) for a value that does not apply to the target: none always, and a
    // bool or number for the text targets.
    static bool readBool(const Value& v, bool& out);
    static bool readInt64(const Value& v, std::int64_t& out);
    static bool readInt32(const Value& v, int& out);
    static bool readDouble(const Value& v, double& out);
    static bool readText(const Value& v, std::string& out);
};
} // namespace Kesh
