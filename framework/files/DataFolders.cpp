/*
 * Builds the data paths from JUCE's special locations, with one helper adding the maker and
 * product levels so that the layout is the same under each base. The functions only compute paths;
 * the disk is consulted for the choice between shared and user data.
 */
#include "framework/files/DataFolders.h"

namespace Kesh::Files
{
namespace
{
constexpr const char* makerFolderName = "Tarnwell";
constexpr const char* productFolderName = "Velorin-arp";

juce::File withProductFolders(const juce::File& base)
{
    return base.getChildFile(makerFolderName).getChildFile(productFolderName);
}
} // namespace

juce::File getApplicationSupportFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}

juce::File getSharedDataFolder()
{
    return withProductFolders(juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory));
}

juce::File getUserDataFolder()
{
    return withProductFolders(getApplicationSupportFolder());
}

juce::File getDataFolder()
{
    return Detail::chooseDataFolder(getSharedDataFolder(), getUserDataFolder());
}

juce::File getUserDocumentsFolder()
{
    return withProductFolders(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
}

juce::File Detail::chooseDataFolder(const juce::File& shared, const juce::File& user)
{
    // A plain file at the shared path does not count as a folder. The user folder is returned
    // without a check, so it may not exist yet.
    return shared.isDirectory() ? shared : user;
}
} // namespace Kesh::Files
