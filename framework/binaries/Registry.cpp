/*
 * Keeps the embedded files in a two-level map, namespace first and file name second. Registration
 * asks the getter for each file's bytes and stores pointer and size without copying the bytes.
 * Lookups all go through getNamespace, and exists adds its own checks on top.
 */
#include "framework/binaries/Registry.h"

namespace Kesh::Binaries
{
namespace
{
using RegistryMap = std::map<juce::String, NamespaceMap>;

// Created by whichever registration or lookup comes first, so the order of the tables' static
// initialisers does not matter.
RegistryMap& registry()
{
    static RegistryMap map;
    return map;
}
} // namespace

void registerResources(const char* const* identifiers, const char* const* fileNames, int count,
                       const ResourceGetter& getter, const juce::String& nameSpace)
{
    if (identifiers == nullptr || fileNames == nullptr || ! getter)
        return;

    auto& entries = registry()[nameSpace];

    for (int i = 0; i < count; ++i)
    {
        if (identifiers[i] == nullptr || fileNames[i] == nullptr)
            continue;

        // A fresh info for each file, so a getter that leaves the size unset gives 0 and not the
        // previous file's size.
        BinaryInfo info;
        info.name = juce::String::fromUTF8(fileNames[i]);
        info.data = getter(identifiers[i], info.size);
        if (info.data == nullptr)
            info.size = 0;

        // Stored even when the getter found no bytes: such an entry still replaces an earlier one
        // and is listed by getNamespace, but exists reports false for it.
        entries[info.name] = info;
    }
}

BinaryInfo getResource(const juce::String& fileName, const juce::String& nameSpace)
{
    const auto& entries = getNamespace(nameSpace);
    const auto found = entries.find(fileName);
    return found != entries.end() ? found->second : BinaryInfo{};
}

BinaryInfo getInfo(const Resource& resource)
{
    return getResource(resource.fileName, resource.nameSpace);
}

bool exists(const Resource& resource)
{
    if (resource.fileName.isEmpty() || resource.nameSpace.isEmpty())
        return false;

    const auto info = getInfo(resource);
    return info.data != nullptr && info.size > 0;
}

const NamespaceMap& getNamespace(const juce::String& nameSpace)
{
    // Static because the function returns a reference, which must outlive the call for an unknown
    // namespace too.
    static const NamespaceMap none;
    const auto& map = registry();
    // Uses find, since operator[] would insert the unknown namespace and so write to a map that
    // other threads read without a lock.
    const auto found = map.find(nameSpace);
    return found != map.end() ? found->second : none;
}
} // namespace Kesh::Binaries
