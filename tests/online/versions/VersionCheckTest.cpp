/*
 * Runs the version check end to end against a loopback HTTP server: asking for a product's server
 * starts a check on the thread pool, and a usable reply sets the latest version and calls the
 * listeners. Further tests cover the cache file that holds the dismissed version and the choice of
 * its folder. Servers are looked up by product name, so the tests use different names to start
 * from a new one.
 */
#include "framework/files/DataFolders.h"
#include "framework/threads/Threads.h"
#include "online/versions/Server.h"
#include "online/versions/ServerSettings.h"
#include "tests/framework/files/TempFolder.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Kesh::Version;
using Kesh::Testing::LoopbackServer;
using Kesh::Testing::pumpMessages;
using Kesh::Testing::pumpUntil;
namespace Versions = Kesh::Versions;

// Points the version check at a loopback server (short time-out) for the test's length.
struct VersionCheck : testing::Test
{
    VersionCheck() : previous(Versions::getServerSettings())
    {
        // Members are initialised before this body runs, so the address already carries the port
        // the server was given.
        Versions::setServerSettings({ server.address(), 2000 });
    }

    // Runs before the members are destroyed, so the settings stop pointing at the loopback server
    // while it still exists.
    ~VersionCheck() override { Versions::setServerSettings(previous); }

    // Waits until the server answered `count` requests and whatever they post has run.
    void settle(int count)
    {
        // The order matters: a served request only means the reply was sent, the job reading it
        // may still be running, and what that job posts runs only when messages are pumped.
        // `count` is the total since the fixture was built, not the number of new requests.
        ASSERT_TRUE(server.waitForServed(count));
        ASSERT_TRUE(pumpUntil([] { return Kesh::Threads::getThreadPool().getNumJobs() == 0; }));
        pumpMessages(100);
    }

    static Version v(const char* text) { return Version::fromString(text); }

    Versions::ServerSettings previous;
    LoopbackServer server { LoopbackServer::Reply { 200, R"({"version":"1.2.3","notes":"x"})" } };
};

TEST_F(VersionCheck, FirstServerAsksForTheProductAndBroadcastsTheLatestVersion)
{
    auto& first = Versions::Servers::get("Velorin-arp");
    EXPECT_EQ(first.product, "Velorin-arp");
    EXPECT_EQ(first.cache.dismissed, Version());
    EXPECT_TRUE(first.cache.enable);
    EXPECT_EQ(first.latest, Version());

    int calls = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++calls; };
    // Added before messages are pumped, so that the one broadcast brought by the reply is counted.
    first.broadcaster.add(listener);

    // A second request for the same product finds the same server and starts no second check.
    EXPECT_EQ(&Versions::Servers::get("Velorin-arp"), &first);
    settle(1);

    EXPECT_EQ(server.served(), 1);
    ASSERT_EQ(server.requests().size(), 1);
    // The line break at the end pins the whole request line, so an additional query parameter
    // would fail here too.
    EXPECT_TRUE(server.requests()[0].startsWith("GET /getVersion?product=Velorin-arp HTTP/1.1\r\n"));
    EXPECT_EQ(first.latest, v("1.2.3"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Versions::getCacheFile("Velorin-arp"),
              Kesh::Files::getUserDataFolder().getChildFile("Velorin-arp-Version.json"));
}

// `answered` says whether the callback must run. When it is false, `expected` is not looked at,
// because the version must stay as it was.
struct ReplyCase
{
    const char* name;
    LoopbackServer::Reply reply;
    bool answered;
    Version expected;
};

TEST_F(VersionCheck, OnlyAWellFormedSuccessfulReplySetsTheVersion)
{
    // A part that does not fit an int is expected to stop at the largest int instead of wrapping,
    // and the parts after it still count.
    const auto huge = Version { std::numeric_limits<int>::max(), 1, 2 };
    // Empty text is an answer and gives 0.0.0, while a missing or numeric version is none. The
    // oversized reply is valid JSON with a good version, so only its length can rule it out. The
    // truncated one is sent without a Content-Length: the end of the connection ends the body, and
    // the cut-off JSON arrives as if complete.
    const ReplyCase cases[] = {
        { "three parts", { 200, R"({"version":"2.0.1"})" }, true, { 2, 0, 1 } },
        { "two parts", { 200, R"({"version":"1.2"})" }, true, { 1, 2, 0 } },
        { "empty text", { 200, R"({"version":""})" }, true, { 0, 0, 0 } },
        { "number too large for int", { 200, R"({"version":"99999999999999999999999.1.2"})" }, true, huge },
        { "not JSON", { 200, "<html>maintenance</html>" }, false, {} },
        { "not an object", { 200, R"(["1.2.3"])" }, false, {} },
        { "no version", { 200, R"({"latest":"1.2.3"})" }, false, {} },
        { "version as number", { 200, R"({"version":12})" }, false, {} },
        { "error status", { 503, R"({"version":"9.9.9"})" }, false, {} },
        { "not found", { 404, R"({"version":"9.9.9"})" }, false, {} },
        { "oversized", { 200, R"({"version":"9.9.9","pad":")" + juce::String::repeatedString("x", 100000) + "\"}" }, false, {} },
        { "truncated", { 200, R"({"version":"9.9)", false }, false, {} },
    };

    // Keeps the running total that settle() expects, as all cases share one server.
    int served = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.setReply(c.reply);
        // No reply carries 7.7.7, so an untouched version can be told from a parsed one and from a
        // reset to the default.
        const Version before { 7, 7, 7 };
        Version version = before;
        int done = 0;
        // `version` and `done` live for one round only, so the check must have finished with them
        // before the round ends; settle() waits for that.
        Versions::setLatestVersion("Velorin-arp-replies", version, [&] { ++done; });
        settle(++served);

        EXPECT_EQ(done, c.answered ? 1 : 0);
        EXPECT_EQ(version, c.answered ? c.expected : before) << version.toString();
    }
}

TEST_F(VersionCheck, NoServerFailsQuicklyAndChangesNothing)
{
    Versions::setServerSettings({ LoopbackServer::closedAddress(), 2000 });
    const auto started = juce::Time::getMillisecondCounter();

    auto& checked = Versions::Servers::get("Velorin-arp-offline");
    int calls = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++calls; };
    checked.broadcaster.add(listener);

    // settle() would not do here: no request reaches the fixture's server, so an empty thread pool
    // is the sign that the check has ended.
    ASSERT_TRUE(pumpUntil([] { return Kesh::Threads::getThreadPool().getNumJobs() == 0; }, 3000));
    pumpMessages(100);
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 3000u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(checked.latest, Version());
    EXPECT_FALSE(Versions::getCacheFile("Velorin-arp-offline").exists());
}

TEST_F(VersionCheck, DismissalIsWrittenSortedAndIndentedAndBroadcast)
{
    auto& checked = Versions::Servers::get("Velorin-arp-dismiss");
    settle(1);
    ASSERT_EQ(checked.latest, v("1.2.3"));

    int calls = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++calls; };
    // Added after the check has settled, so that only the broadcast of the dismissal is counted.
    // It is expected within dismiss() itself, as nothing pumps messages in between.
    checked.broadcaster.add(listener);

    checked.dismiss();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(checked.cache.dismissed, v("1.2.3"));
    EXPECT_EQ(Versions::getCacheFile("Velorin-arp-dismiss").loadFileAsString(),
              "{\n    \"dismissed\": \"1.2.3\",\n    \"enable\": true\n}");
}

TEST_F(VersionCheck, ACacheFileIsReadAtCreationAndCheckForUpdatesForgetsIt)
{
    // As the other deliverable would have left it.
    const auto file = Versions::getCacheFile("Velorin-arp-cached");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithText("{\n    \"dismissed\": \"1.2.3\",\n    \"enable\": false\n}"));

    // The file has to be in place before this first request for the product, since the cache is
    // read when the server is created.
    auto& checked = Versions::Servers::get("Velorin-arp-cached");
    EXPECT_EQ(checked.cache.dismissed, v("1.2.3"));
    EXPECT_FALSE(checked.cache.enable);
    settle(1);

    // Changed only once the first request was served, so that the first check gets 1.2.3 and the
    // second 1.2.4.
    server.setReply({ 200, R"({"version":"1.2.4"})" });
    Versions::checkAgain("Velorin-arp-cached");
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(checked.cache.dismissed, Version());
    EXPECT_TRUE(checked.cache.enable);
    settle(2);
    EXPECT_EQ(checked.latest, v("1.2.4"));
    EXPECT_FALSE(file.exists()); // written again only by the next dismissal
}

TEST_F(VersionCheck, ABrokenCacheFileLeavesTheDefaults)
{
    const char* const contents[] = { "not json", "[]", "{}", "5", R"({"dismissed":3,"enable":null})", "" };
    int index = 0;
    for (const auto* content : contents)
    {
        SCOPED_TRACE(content);
        // A new name for each content, because a server that already exists would not read the
        // file again.
        const auto product = "Velorin-arp-broken-" + juce::String(index++);
        const auto file = Versions::getCacheFile(product);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithText(content));

        auto& checked = Versions::Servers::get(product);
        EXPECT_EQ(checked.cache.dismissed, Version());
        EXPECT_TRUE(checked.cache.enable);
    }
    // Each round started a check of its own, so `index` is now 6, the number of requests to wait
    // for before the fixture takes its server down.
    settle(index);
}

// Runs `f` as an ordinary user when the test runs as root (who may write anywhere), keeping the
// saved user id so that root is restored afterwards.
template <typename F>
void asOrdinaryUser(F&& f)
{
    if (geteuid() != 0)
    {
        f();
        return;
    }
    // The group goes first: once the user id is no longer root, the process may not change its
    // group to this one.
    ASSERT_EQ(setresgid(65534, 65534, 0), 0);
    ASSERT_EQ(setresuid(65534, 65534, 0), 0);
    f();
    ASSERT_EQ(setresuid(0, 0, 0), 0);
    ASSERT_EQ(setresgid(0, 0, 0), 0);
}

TEST(VersionCacheFolder, GoesToTheUserFolderWhenTheMachineWideOneIsMissingOrNotWritable)
{
    Kesh::Testing::TempFolder temp;
    const auto user = temp / "user";
    const auto missing = temp / "shared-missing";
    const auto writable = temp.makeFolder("shared-writable");
    const auto locked = temp.makeFolder("shared-locked");
    // The ordinary user must be able to pass through the parent folder to reach the two folders
    // inside it.
    chmod(temp.folder.getFullPathName().toRawUTF8(), 0755);
    chmod(writable.getFullPathName().toRawUTF8(), 0777);
    // Can be read and entered but not written, which root would not notice; hence the change of
    // user below.
    chmod(locked.getFullPathName().toRawUTF8(), 0555);

    EXPECT_EQ(Versions::Detail::chooseCacheFolder(missing, user), user);
    asOrdinaryUser([&]
    {
        EXPECT_EQ(Versions::Detail::chooseCacheFolder(writable, user), writable);
        EXPECT_EQ(Versions::Detail::chooseCacheFolder(locked, user), user);
    });
    chmod(locked.getFullPathName().toRawUTF8(), 0755);
}
} // namespace
