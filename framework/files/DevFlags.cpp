#include "framework/files/DevFlags.h"

namespace Kesh::DevFlags
{
namespace
{
// Constructed by static initialisation, so it exists before any thread can call isSet.
juce::CriticalSection isSetLock;
} // namespace

juce::File getFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDesktopDirectory).getChildFile("TarnwellDev");
}

bool fileExists(const juce::String& fileName)
{
    return getFolder().getChildFile(fileName).existsAsFile();
}

bool isSet(const std::string& fileName)
{
    const juce::ScopedLock scope(isSetLock);
    return fileExists(juce::String::fromUTF8(fileName.c_str(), (int) fileName.size()));
}

bool isMobile()
{
    static const bool mobile = fileExists(mobileFile);
    return mobile;
}
} // namespace Kesh::DevFlags
