#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <typeindex>

namespace Kesh::Presets
{
class Base;

// Done once per preset class and process, at its first use: records the class's state as its
// "Init" snapshot and unpacks its factory archive into its factory folder, replacing what was there.
// Message thread only: the map takes no lock (only the singleton's creation is serialised).
class Initializer
{
public:
    struct SingleInitializer
    {
        // Preset mode (mode 0, purpose 0), taken before anything was loaded or unpacked.
        nlohmann::json snapshot;
    };

    static Initializer& getInstance();

    // The "Init" snapshot of the preset's dynamic class, initialising the class first if this is
    // its first use in the process.
    static const nlohmann::json& initialise(Base& preset);

    // Creates the factory and user folders, then (unless the developer preset folder exists or the
    // class has no archive) replaces the factory folder's content with the archive's and removes
    // the top-level metadata folders whose names contain "MACOS". An archive that cannot be copied
    // or holds no entry leaves the factory folder as it was.
    static void unzipFactoryPresets(Base& preset);

private:
    std::map<std::type_index, SingleInitializer> classes;
};
} // namespace Kesh::Presets
