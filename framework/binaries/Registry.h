#pragma once

#include "framework/binaries/BinaryInfo.h"
#include "framework/binaries/Resource.h"

#include <functional>
#include <map>

// The process-wide registry of embedded files, keyed by namespace and file name (both ordered by code
// point). The generated resource tables fill it in static initialisation, before any other thread of
// the program exists; after that it is only read, from any thread, without a lock. Lookups never
// change it.
namespace Kesh::Binaries
{
using NamespaceMap = std::map<juce::String, BinaryInfo>;
using ResourceGetter = std::function<const char*(const char* identifier, int& size)>;

// Stores, for each index, the entry fileNames[i] under nameSpace with the bytes the getter gives for
// identifiers[i]. A later entry with the same file name replaces the earlier one. Static
// initialisation only (tests may call it from their own thread while nothing else reads).
void registerResources(const char* const* identifiers, const char* const* fileNames, int count,
                       const ResourceGetter& getter, const juce::String& nameSpace);

// A copy of the entry registered there; an empty info (no data, size 0) when there is none.
BinaryInfo getResource(const juce::String& fileName, const juce::String& nameSpace = Namespaces::binaryData);
BinaryInfo getInfo(const Resource& resource);

// False for an empty file name or namespace; otherwise true when the registered entry has bytes.
bool exists(const Resource& resource);

// Every entry of a namespace in code-point order of file names; an empty map for an unknown one.
const NamespaceMap& getNamespace(const juce::String& nameSpace);
} // namespace Kesh::Binaries
