#pragma once

#include "framework/binaries/Resource.h"
#include "framework/core/OwningPointer.h"
#include "framework/events/Broadcaster.h"
#include "framework/versions/Version.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

namespace Kesh
{
class ReflectorBase;
}

namespace Kesh::Presets
{
class PresetList;

// The base of every preset class: an object whose state is written to and read from preset files
// (a JSON object with the envelope "dirty", "id", "name", "product", "version" around the class's
// own content, followed by one zero byte). The same `reflect` also writes and reads the host state
// and the undo snapshots, which choose the instance mode.
//
// Everything here runs on the message thread: it reads and writes files and calls the broadcasters
// synchronously.
class Base
{
public:
    Base();
    virtual ~Base();

    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // Files and snapshots below this version are not loaded. 0.0.0 here.
    virtual Version getMinimumVersion() const;
    // The user documents folder + "Presets".
    virtual juce::File getUserFolder() const;
    // Without the leading point: "json".
    virtual juce::String getFileExtension() const;
    // Written to every file under "product"; a file is accepted only when its "product" is exactly
    // this text. "Velorin-arp" here.
    virtual juce::String getProductName() const;
    // None (an empty file) here: such a class loads nothing by default.
    virtual juce::File getDefaultPresetFile() const;
    // "FactoryPresets.zip" in the namespace "BinaryData".
    virtual Binaries::Resource getFactoryArchive() const;
    // Whether a parsed document belongs to this class: its "version" text is at least the minimum
    // and its "product" text equals getProductName exactly. Never throws.
    virtual bool validate(const nlohmann::json& json) const;
    // Initialises the class once per process (the "Init" snapshot and the factory archive, see
    // Initializer), then loads the default preset file.
    virtual void loadDefault();
    // The developer folder + "Presets".
    virtual juce::File getDeveloperFolder() const;
    // The data folder + "Presets".
    virtual juce::File getSharedFolder() const;
    // Hooks of reflect: the shell's state base adds its screen and parameter list in the first, a
    // concrete preset class its content in the second. Nothing here.
    virtual void reflectBase(ReflectorBase& reflector);
    virtual void reflectContent(ReflectorBase& reflector);

    // The envelope, then reflectBase and reflectContent. When loading, beforeLoad is called first
    // and afterLoad last, also when a "version" below the minimum made it skip everything else.
    void reflect(ReflectorBase& reflector);
    // Whether loading the document reads anything beyond its envelope: its "version" is at least
    // the minimum, a missing or non-text "version" reading as 0.0.0.
    bool readsVersionOf(const nlohmann::json& document) const;

    // The reflected state as one document. Preset files use mode 0, purpose 0.
    nlohmann::json toJson(int mode, int purpose);

    // Loads the file when it is an accepted preset of this class (exact extension, validated
    // content) and then takes the file's name (without extension) as the preset's name. Returns the
    // parsed document, or null when nothing was loaded; the preset is then unchanged.
    nlohmann::json loadFromFile(const juce::File& file);

    // Validates and loads a document in preset mode; returns whether it was valid. The name is
    // left as the document's "name" made it.
    bool loadJson(const nlohmann::json& json);

    // Writes the preset to the local file the URL names and takes that file's name; the file holds
    // the name the preset had before. The new content goes beside the target and replaces it in
    // one step, so a failed write leaves any existing file as it was; the preset then keeps its
    // name and id and false is returned. A URL that names no local file changes nothing. The
    // cached preset list is rebuilt by a posted job, also after a failure.
    bool save(const juce::URL& url);

    // The developer preset folder + the product text while the developer preset folder exists,
    // else the shared folder.
    juce::File getFactoryFolder() const;

    // Whether the file's extension, without its point, is exactly getFileExtension (case counts).
    bool hasFileExtension(const juce::File& file) const;

    // The cached list of this class's presets, built now when there is none.
    PresetList& getList();
    // Replaces the cached list with one built from the disk now.
    void rebuildList();

    // The save-time text that tells presets of one name apart: "7 Mar 2024 9:05:03".
    static juce::String makeId(const juce::Time& time);

    // Stored and restored; shown as "*" after the name. Nothing here sets it.
    bool dirty = false;
    juce::String name { "Init" };
    juce::String id;
    Version version;

    Events::Broadcaster beforeLoad;
    // The processor shell listens here to tell the host that the state changed.
    Events::Broadcaster afterLoad;

    OwningPointer<PresetList> presetList;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(Base)
};
} // namespace Kesh::Presets
