#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace Kesh::Standalone
{
// The keys of the standalone program's settings file.
namespace SettingsKeys
{
constexpr const char* filterState = "filterstate";
constexpr const char* audioSetup = "audioSetup";
constexpr const char* midiDevices = "midiDevices";
constexpr const char* shouldMuteInput = "shouldMuteInput";
constexpr const char* lastStateFile = "lastStateFile";
constexpr const char* windowX = "windowX";
constexpr const char* windowY = "windowY";
} // namespace SettingsKeys

// The user settings file and the all-users file it falls back on: "Velorin-arp.settings" in the
// per-user data folder (~/.config/Tarnwell/Velorin-arp) and in the machine-wide one. The program
// writes only the user file. Message thread only.
class SettingsFiles
{
public:
    SettingsFiles();
    SettingsFiles(const juce::File& userFile, const juce::File& allUsersFile);

    // The options both files are opened with (XML, saved 3 s after a change, case-sensitive keys).
    static juce::PropertiesFile::Options getOptions();
    static juce::File getDefaultUserFile();
    static juce::File getDefaultAllUsersFile();

    juce::PropertiesFile& getUserSettings() { return *user; }
    juce::PropertiesFile& getAllUsersSettings() { return *allUsers; }

    // Writes the user file when it has unsaved changes, then the all-users file the same way unless
    // the user file failed.
    bool saveIfNeeded();

private:
    // Declared first so that it goes last: the user file points at it as its fallback.
    std::unique_ptr<juce::PropertiesFile> allUsers;
    std::unique_ptr<juce::PropertiesFile> user;
};
} // namespace Kesh::Standalone

namespace Kesh::GUI::Standalone::Helpers
{
// The file last chosen in a state-file dialog, or the documents folder when none was.
juce::File getLastStateFile(juce::PropertySet& settings);
void setLastStateFile(juce::PropertySet& settings, const juce::File& file);
// "windowX" and "windowY".
void saveWindowPosition(juce::PropertySet& settings, juce::Point<int> position);
} // namespace Kesh::GUI::Standalone::Helpers
