#pragma once

#include <juce_core/juce_core.h>

// The folders every file of both deliverables lives in. They are built from the maker and product
// names so that the standalone program and the plug-in share presets, sounds and preferences.
// None of these functions creates a folder: writers create what they need. Any thread.
namespace Kesh::Files
{
// The per-user application data folder (~/.config), the base of the user data folder.
juce::File getApplicationSupportFolder();

// Machine-wide data folder: the common application data folder + maker + product.
juce::File getSharedDataFolder();

// Per-user data folder: the user application data folder + maker + product.
juce::File getUserDataFolder();

// The shared data folder when it exists as a folder, else the user data folder; decided at each call,
// so that an installation of the shared folder takes effect without a restart.
juce::File getDataFolder();

// The user's documents folder + maker + product (user presets and sounds).
juce::File getUserDocumentsFolder();

namespace Detail
{
// The choice getDataFolder makes, apart from where the two folders are.
juce::File chooseDataFolder(const juce::File& shared, const juce::File& user);
} // namespace Detail
} // namespace Kesh::Files
