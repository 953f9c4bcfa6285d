/*
 * Opens the two settings files and links them, so that a key missing from the user file is looked
 * up in the all-users file. The helpers at the end work on whatever property set they are given
 * and share the key names, so what one stores another can read back.
 */
#include "standalone/app/SettingsFiles.h"

#include "framework/files/DataFolders.h"

namespace Kesh::Standalone
{
namespace
{
constexpr const char* applicationName = "Velorin-arp";
constexpr const char* suffix = ".settings";

juce::File settingsFileIn(const juce::File& folder)
{
    // withFileExtension replaces whatever follows the last dot of the name; the application name
    // has none, so the suffix is simply appended.
    return folder.getChildFile(applicationName).withFileExtension(suffix);
}
} // namespace

juce::PropertiesFile::Options SettingsFiles::getOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = suffix;
    options.folderName = {};
    options.osxLibrarySubFolder = "Application Support/Tarnwell/Velorin-arp";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File SettingsFiles::getDefaultUserFile()
{
    return settingsFileIn(Files::getUserDataFolder());
}

juce::File SettingsFiles::getDefaultAllUsersFile()
{
    return settingsFileIn(Files::getSharedDataFolder());
}

SettingsFiles::SettingsFiles() : SettingsFiles(getDefaultUserFile(), getDefaultAllUsersFile())
{
}

SettingsFiles::SettingsFiles(const juce::File& userFile, const juce::File& allUsersFile)
{
    // Both files are opened by explicit path, so the folder fields of the options do not decide
    // where they are; only the all-users flag differs between the two.
    auto options = getOptions();
    options.commonToAllUsers = true;
    allUsers = std::make_unique<juce::PropertiesFile>(allUsersFile, options);
    options.commonToAllUsers = false;
    user = std::make_unique<juce::PropertiesFile>(userFile, options);
    // The user file keeps a plain pointer and does not own its fallback, so `allUsers` has to
    // exist before this call and outlive `user`.
    user->setFallbackPropertySet(allUsers.get());
}

bool SettingsFiles::saveIfNeeded()
{
    return user->saveIfNeeded() && allUsers->saveIfNeeded();
}
} // namespace Kesh::Standalone

namespace Kesh::GUI::Standalone::Helpers
{
using namespace Kesh::Standalone;

juce::File getLastStateFile(juce::PropertySet& settings)
{
    const auto path = settings.getValue(SettingsKeys::lastStateFile, {});
    // A missing key gives an empty path. A relative one such as states/a.json is turned down as
    // well, since it would depend on the current working directory.
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return juce::File(path);
}

void setLastStateFile(juce::PropertySet& settings, const juce::File& file)
{
    // The full path is stored, so it passes the absolute-path check in getLastStateFile.
    settings.setValue(SettingsKeys::lastStateFile, file.getFullPathName());
}

void saveWindowPosition(juce::PropertySet& settings, juce::Point<int> position)
{
    // This changes the value in memory; a properties file opened with the options above writes it
    // about 3 seconds later, or sooner through saveIfNeeded.
    settings.setValue(SettingsKeys::windowX, position.x);
    settings.setValue(SettingsKeys::windowY, position.y);
}
} // namespace Kesh::GUI::Standalone::Helpers
