#pragma once

#include <juce_core/juce_core.h>

namespace Kesh::Binaries
{
// One registered embedded file. The bytes belong to the program and stay valid for the whole process.
struct BinaryInfo
{
    juce::String name;            // the file name
    const char* data = nullptr;   // null when nothing is registered under the name
    int size = 0;                 // bytes; 0 when nothing is registered
};
} // namespace Kesh::Binaries
