/*
 * Asks the version server for a product's latest version and keeps the user's dismissal in a small
 * JSON file. Servers::get creates a Server, loads its cache and starts the first check; the reply
 * is parsed by readVersionReply, stored in `latest` and broadcast. Replies look their server up by
 * product text instead of holding a pointer. Dismissing copies `latest` into the cache and saves
 * it.
 */
#include "online/versions/Server.h"

#include "framework/files/DataFolders.h"
#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/singleton/Singleton.h"
#include "online/http/JsonString.h"
#include "online/http/Request.h"
#include "online/versions/ServerSettings.h"

namespace Kesh::Versions
{
namespace
{
// A version reply is a few dozen bytes; anything near this is not one.
constexpr size_t maxReplySize = 64 * 1024;

// A document without content leaves the cache at its defaults.
VersionCache loadCache(const juce::File& file)
{
    VersionCache cache;
    auto document = Json::loadFromFile(file);
    if (Json::hasContent(document))
    {
        Json::Loader loader({}, document);
        cache.reflect(loader);
    }
    return cache;
}
} // namespace

Server::Server(const juce::String& productToUse) : product(productToUse) {}

void Server::check()
{
    // The reply finds its server again by name: at shutdown the registry may be gone before it.
    requestLatestVersion(product, [product = product](const Version& version)
    {
        // Must not create the registry: a reply that arrives during shutdown would otherwise bring
        // it back.
        auto* servers = Singleton::getInstanceWithoutCreating<Servers>();
        auto* server = servers != nullptr ? servers->find(product) : nullptr;
        if (server == nullptr)
            return;
        server->latest = version;
        server->broadcaster.call();
    });
}

void Server::dismiss()
{
    cache.dismissed = latest;
    Json::Saver saver({}, "");
    // The same reflect that loadCache runs with a Loader, so both directions use the same keys.
    cache.reflect(saver);
    Json::saveToFile(saver.getJson(), getCacheFile(product));
    broadcaster.call();
}

Server& Servers::get(const juce::String& product)
{
    auto& registry = Singleton::getInstance<Servers>();
    // Held from the lookup until push_back, so two threads cannot both create the product's
    // server, and a reply that comes early waits in find until the server is registered. find
    // takes the lock again, which works because it is recursive.
    const juce::ScopedLock sl(registry.lock);

    if (auto* existing = registry.find(product))
        return *existing;

    auto server = std::make_unique<Server>(product);
    server->cache = loadCache(getCacheFile(product));
    server->check();
    registry.servers.push_back(std::move(server));
    return *registry.servers.back();
}

Server* Servers::find(const juce::String& product)
{
    const juce::ScopedLock sl(lock);
    for (auto& server : servers)
        if (server->product == product)
            return server.get();
    // Returned pointers survive growth of the vector, since it holds unique_ptrs and nothing here
    // erases them.
    return nullptr;
}

void setLatestVersion(const juce::String& product, Version& version, const CallbackFunc& done)
{
    requestLatestVersion(product, [&version, done](const Version& latest)
    {
        version = latest;
        done();
    });
}

void requestLatestVersion(const juce::String& product, const std::function<void(const Version&)>& onVersion)
{
    const auto settings = getServerSettings();
    HTTP::RequestURL request(settings.address + "/getVersion");
    request.url = request.url.withParameter("product", product);
    request.timeout = settings.timeoutMs;
    request.maxBodySize = maxReplySize;

    // Naming the std::function type picks the JSON overload, which drops failed and non-2xx
    // replies before this lambda.
    HTTP::asyncRequest(request, std::function<void(const nlohmann::json&)>([onVersion](const nlohmann::json& reply)
    {
        Version version;
        if (Detail::readVersionReply(reply, version))
            onVersion(version);
    }));
}

juce::File getCacheFile(const juce::String& product)
{
    return Detail::chooseCacheFolder(Files::getSharedDataFolder(), Files::getUserDataFolder())
        .getChildFile(product + "-Version.json");
}

void checkAgain(const juce::String& product)
{
    auto& server = Servers::get(product);
    const auto file = getCacheFile(product);
    if (file.existsAsFile())
        file.deleteFile();
    // Nothing is broadcast here; listeners hear only once the new check brings a valid reply.
    server.cache = {};
    server.check();
}

juce::File Detail::chooseCacheFolder(const juce::File& shared, const juce::File& user)
{
    const auto folder = Files::Detail::chooseDataFolder(shared, user);
    // The user folder is returned without a write test, being the last resort; a shared folder
    // that cannot be written gives way to it.
    return folder == user || folder.hasWriteAccess() ? folder : user;
}

bool Detail::readVersionReply(const nlohmann::json& reply, Version& version)
{
    // An error page, a proxy's answer or a broken reply is no statement about the latest version:
    // it must not wipe out what an earlier check found.
    if (! reply.is_object())
        return false;
    const auto member = reply.find("version");
    if (member == reply.end() || ! member->is_string())
        return false;
    // JSON text is UTF-8, so it is decoded as such. `version` stays untouched on the false paths
    // above.
    version = Version::fromString(juce::String::fromUTF8(Json::getString(reply, "version").c_str()));
    return true;
}
} // namespace Kesh::Versions
