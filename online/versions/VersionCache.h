#pragma once

#include "framework/reflection/Reflector.h"
#include "framework/versions/Version.h"

namespace Kesh::Versions
{
// What the version check keeps on disk: the latest version the user dismissed the notice for, and
// whether the notice may show at all (only a cache file can carry false).
struct VersionCache
{
    Version dismissed;
    bool enable = true;

    // "dismissed" as the version's text (read only from a text), "enable" as a bool.
    void reflect(Reflector& reflector);
};
} // namespace Kesh::Versions
