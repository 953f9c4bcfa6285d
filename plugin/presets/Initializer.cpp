#include "plugin/presets/Initializer.h"

#include "framework/binaries/Registry.h"
#include "framework/reflection/ReflectorBase.h"
#include "framework/singleton/Singleton.h"
#include "plugin/presets/Base.h"

#include <typeinfo>

namespace Kesh::Presets
{
Initializer& Initializer::getInstance()
{
    return Singleton::getInstance<Initializer>();
}

const nlohmann::json& Initializer::initialise(Base& preset)
{
    auto& classes = getInstance().classes;
    const std::type_index type(typeid(preset));

    if (const auto found = classes.find(type); found != classes.end())
        return found->second.snapshot;

    // Before anything is loaded or unpacked: this is what "Init Preset" restores.
    SingleInitializer entry { preset.toJson(ReflectorBase::presetMode, ReflectorBase::filePurpose) };
    unzipFactoryPresets(preset);
    return classes.emplace(type, std::move(entry)).first->second.snapshot;
}

void Initializer::unzipFactoryPresets(Base& preset)
{
    auto factoryFolder = preset.getFactoryFolder();
    if (! factoryFolder.isDirectory())
        factoryFolder.createDirectory();

    const auto userFolder = preset.getUserFolder();
    if (! userFolder.isDirectory())
        userFolder.createDirectory();

    const auto archive = Binaries::getInfo(preset.getFactoryArchive());

    // A developer's factory folder is their working copy: never replaced.
    if (preset.getDeveloperFolder().isDirectory())
        return;
    if (archive.data == nullptr || archive.size <= 0)
        return;

    juce::TemporaryFile copy(".zip");
    {
        juce::FileOutputStream stream(copy.getFile(), 32768);
        if (! stream.openedOk())
            return;
        const auto wrote = stream.write(archive.data, (size_t) archive.size);
        stream.flush();
        if (! wrote || stream.getStatus().failed())
            return;
    }

    juce::ZipFile zip(copy.getFile());
    // An archive that cannot be read would otherwise leave the factory folder empty.
    if (zip.getNumEntries() == 0)
        return;

    factoryFolder.deleteRecursively();
    factoryFolder.createDirectory();

    // Stops at the first entry that cannot be written; what was extracted stays.
    zip.uncompressTo(factoryFolder, true);

    // Metadata folders that some archivers add at the top level.
    for (const auto& folder : factoryFolder.findChildFiles(juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no))
        if (folder.getFileName().contains("MACOS"))
            folder.deleteRecursively();
}
} // namespace Kesh::Presets
