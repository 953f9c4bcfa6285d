#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Developer switches: empty marker files in the developer folder whose presence turns a developer
// feature on. A switch is on when a file of that name exists and is not a folder; its content is
// never read.
namespace Kesh::DevFlags
{
constexpr const char* cpuMeterFile = "CPU.txt";       // the standalone opens its processor-load window
constexpr const char* genericEditorFile = "Generic.txt"; // the plug-in editor also opens the generic window
constexpr const char* mobileFile = "Mobile.txt";      // popup menus use their alternative font

// The user's Desktop + "TarnwellDev". Not created here; callers test whether it exists.
juce::File getFolder();

// True when the developer folder's child of that name exists and is not a folder. Any thread.
bool fileExists(const juce::String& fileName);

// The state of a switch file, tested again at every call. Any thread (callers are serialised).
bool isSet(const std::string& fileName);

// The state of "Mobile.txt", tested at the first call and kept for the life of the process.
bool isMobile();
} // namespace Kesh::DevFlags
