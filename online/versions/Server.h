#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/events/Broadcaster.h"
#include "framework/versions/Version.h"
#include "online/versions/VersionCache.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

// The once-per-process check of the version server, and the user's dismissals kept beside it.
// Message thread unless said otherwise: replies, `latest`, `cache` and the broadcasts live there.
namespace Kesh::Versions
{
// One product's check. Owned by the registry and alive until shutdown.
class Server
{
public:
    explicit Server(const juce::String& productToUse);

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Asks the server for the latest version; a valid reply sets `latest` and calls the
    // broadcaster. No reply, a non-2xx, oversized or garbled one changes nothing.
    void check();

    // The user dismissed the notice for `latest`: remembered on disk, then broadcast. A failed
    // write goes unreported; the dismissal holds for this process all the same.
    void dismiss();

    // Called when a check completed and when a dismissal was saved. The new-version notice
    // listens here and decides from `latest` and `cache`.
    Events::Broadcaster broadcaster;
    const juce::String product;
    Version latest;
    VersionCache cache;
};

// The process-wide registry of servers, one per product text.
class Servers
{
public:
    // Any thread. The product's server, created on first use: its cache file is read and its
    // first check started then. Stays valid until shutdown.
    static Server& get(const juce::String& product);

    // Any thread. The product's server if it exists; creates nothing.
    Server* find(const juce::String& product);

private:
    juce::CriticalSection lock; // recursive, priority-inheriting
    std::vector<std::unique_ptr<Server>> servers;
};

// Asks the version server once for the product's latest version. When a valid reply arrives, on
// the message thread, `version` is set and `done` called; otherwise neither happens. `version`
// must outlive the request (which cannot be cancelled).
void setLatestVersion(const juce::String& product, Version& version, const CallbackFunc& done);

// The same with the parsed version handed to a callback, which must not refer to anything that
// may die before it runs.
void requestLatestVersion(const juce::String& product, const std::function<void(const Version&)>& onVersion);

// "<product>-Version.json" in the data folder, or in the per-user data folder when the machine-wide
// one is there but not writable (the cache is the user's own data).
juce::File getCacheFile(const juce::String& product);

// "Check For Updates": forgets every dismissal (the cache file is deleted, the cache reset in
// memory) and checks again.
void checkAgain(const juce::String& product);

namespace Detail
{
// The folder of the cache file, given where the two data folders are.
juce::File chooseCacheFolder(const juce::File& shared, const juce::File& user);

// The reply's version, or false for a reply that is no object or has no text "version".
bool readVersionReply(const nlohmann::json& reply, Version& version);
} // namespace Detail
} // namespace Kesh::Versions
