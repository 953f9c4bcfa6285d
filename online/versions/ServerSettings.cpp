/*
 * Holds the process-wide version server settings behind a mutex.
 */
#include "online/versions/ServerSettings.h"

#include <mutex>

#ifndef VELORIN_VERSION_SERVER_ADDRESS
#error "VELORIN_VERSION_SERVER_ADDRESS is set by the build"
#endif

namespace Kesh::Versions
{
namespace
{
std::mutex settingsLock;

ServerSettings& current()
{
    // Built on the first call, which happens under settingsLock in both callers; 60000 ms is 60 s.
    static ServerSettings settings { VELORIN_VERSION_SERVER_ADDRESS, 60000 };
    return settings;
}
} // namespace

ServerSettings getServerSettings()
{
    const std::lock_guard<std::mutex> guard(settingsLock);
    // The copy is made before the guard releases, so callers never see a half-changed setting.
    return current();
}

void setServerSettings(const ServerSettings& settings)
{
    const std::lock_guard<std::mutex> guard(settingsLock);
    current() = settings;
}
} // namespace Kesh::Versions
