/*
 * Runs the new-version notice through real version checks against a loopback HTTP server and looks
 * at what the editor holds as its notice. The first editor opened sends one request by itself;
 * further ones come from calling the product's checker, which all editors of the process share.
 * Cases count the expected replies and let each one settle before they look. Dismissal is followed
 * further, into the cache file and a second run of this program, and the last cases cover servers
 * that don't answer.
 */
#include "editor/popups/OutOfDate.h"
#include "framework/threads/Threads.h"
#include "online/links/LinksManager.h"
#include "online/versions/Server.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/online/support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::OutOfDate;
namespace Versions = Kesh::Versions;

// Null when the editor has no notice, and also when its notice is of another type.
OutOfDate* noticeOf(ProductEditorHost& host)
{
    return dynamic_cast<OutOfDate*>(host.editor().getNotice());
}

// The raw string stops after the value's opening quote: "1.1.0" gives {"version":"1.1.0"}.
juce::String reply(const char* version)
{
    return juce::String(R"({"version":")") + version + "\"}";
}

// The version server the editors of this process ask, answering with the version the test sets.
struct NewVersionNotice : ::testing::Test
{
    // Waits until `count` requests were answered and what they posted has run.
    void settle(int count)
    {
        // The order matters: the pool may be empty before the request starts, and a served reply
        // may still be in the hands of its job. Messages are pumped last, once no job is left to
        // post more.
        ASSERT_TRUE(server.waitForServed(count));
        ASSERT_TRUE(pumpUntil([] { return Kesh::Threads::getThreadPool().getNumJobs() == 0; }));
        pumpMessages(50);
    }

    // A new check of the product's server answered with `version`.
    void check(const char* version)
    {
        // The reply has to be in place before the request goes out.
        server.setReply({ 200, reply(version) });
        Versions::Servers::get(OutOfDate::product).check();
        // Counts this request before waiting: with the opening request settled as 1, the first
        // check waits for 2.
        settle(++served);
    }

    // Doesn't wait for the opening request; the case settles it where it needs to.
    std::unique_ptr<ProductEditorHost> openEditor()
    {
        auto host = std::make_unique<ProductEditorHost>(ProductEditorHost::Edition::plugin, server.address());
        host->shell->setSize(1000, 1000);
        return host;
    }

    // Answers with the version the product itself has, so the opening check alone shows no notice.
    LoopbackServer server { LoopbackServer::Reply { 200, reply("1.1.0") } };
    // Replies expected so far in this case. Each request must raise it, or settle returns too
    // early.
    int served = 0;
};

TEST_F(NewVersionNotice, ANewerVersionShowsTheNoticeAndAnEqualOrOlderOneDoesNot)
{
    const auto host = openEditor();
    // Before the first reply the latest version is 0.0.0.
    EXPECT_EQ(noticeOf(*host), nullptr);
    settle(++served);
    EXPECT_EQ(noticeOf(*host), nullptr);

    // Shown and hidden alternate, so each check must change the notice and none can pass on the
    // state left by the one before. 1.0.9 is older than 1.1.0 although its last number is larger.
    const std::pair<const char*, bool> cases[] = { { "1.1.1", true },  { "1.1.0", false }, { "1.2.0", true },
                                                   { "1.0.9", false }, { "2.0.0", true },  { "0.9.9", false } };
    for (const auto& [version, shown] : cases)
    {
        SCOPED_TRACE(version);
        check(version);
        EXPECT_EQ(noticeOf(*host) != nullptr, shown);
    }
}

TEST_F(NewVersionNotice, ItFillsTheMiddleQuarterAndAnEditorOpenedLaterShowsItAtOnce)
{
    const auto first = openEditor();
    settle(++served);
    check("1.3.0");
    ASSERT_NE(noticeOf(*first), nullptr);

    const auto second = openEditor();
    // Read without settling: the notice must come from the version already known, not from a
    // reply.
    auto* notice = noticeOf(*second);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(server.served(), served); // no new request
    // A quarter of the area: half of each 1000-pixel side, starting at 1000 / 4 = 250.
    EXPECT_EQ(second->editor().getLocalArea(notice, notice->getLocalBounds()), juce::Rectangle<int>(250, 250, 500, 500));
    EXPECT_EQ(notice->heading.getText(), "New Version Available!");
    EXPECT_EQ(notice->hint.getText(), "Click Anywhere to Dismiss");
    EXPECT_EQ(notice->downloadButton.caption.getText(), "Download Update");

    // On top of everything, in "LogoPopupBack" (30, 8, 40) where nothing lies on it.
    const auto image = snapshot(*second->shell);
    // The notice spans 250 to 750 both ways, so this point lies 5 pixels inside its left edge and
    // 10 above its bottom.
    EXPECT_TRUE(isClose(image.getPixelAt(255, 740), juce::Colour(30, 8, 40), 3));
    EXPECT_EQ(second->editor().getComponentAt(260, 740), notice);
}

TEST_F(NewVersionNotice, DownloadOpensTheBuildsInstallerAddressAndKeepsTheNotice)
{
    RecordingOpener opener;
    const auto host = openEditor();
    settle(++served);
    // Whatever else the reply carries, the link is the build's own.
    server.setReply({ 200, R"({"version":"1.2.0","download":"https://elsewhere.example/a","url":"https://elsewhere.example/b"})" });
    // Done by hand, since the fixture's check would replace this reply with one that has only a
    // version.
    Versions::Servers::get(OutOfDate::product).check();
    settle(++served);
    auto* notice = noticeOf(*host);
    ASSERT_NE(notice, nullptr);

    click(notice->downloadButton.button.toggle);
    EXPECT_EQ(opener.opened(1), juce::StringArray { Kesh::GUI::Plugins::VelorinArp::LinksManager::get()->getDownloadURL() });
    pumpMessages(50);
    EXPECT_EQ(noticeOf(*host), notice);
    // The file appears with a dismissal, so its absence shows that following the link doesn't
    // count as one.
    EXPECT_FALSE(Versions::getCacheFile(OutOfDate::product).exists());
}

TEST_F(NewVersionNotice, AClickElsewhereDismissesItInEveryEditorAndTheDismissalSurvivesARestart)
{
    const auto first = openEditor();
    const auto second = openEditor();
    settle(++served);
    check("1.2.0");
    auto* notice = noticeOf(*first);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(noticeOf(*second), nullptr);

    // Any button; the notice that is clicked goes only after its own handler returned.
    notice->mouseDown(Gui::mouseAt(*notice, { 10.0f, 400.0f }, Gui::rightButton));
    EXPECT_EQ(noticeOf(*first), notice);
    pumpMessages(30);
    EXPECT_EQ(noticeOf(*first), nullptr);
    EXPECT_EQ(noticeOf(*second), nullptr);
    EXPECT_EQ(Versions::Servers::get(OutOfDate::product).cache.dismissed, Kesh::Version::fromString("1.2.0"));
    EXPECT_TRUE(Versions::getCacheFile(OutOfDate::product).exists());

    // A fresh program over the same home: a fresh State, editor and version check.
    juce::ChildProcess restarted;
    // Set before the start, because the child takes its environment from this process at that
    // moment.
    setenv("VELORIN_TEST_VERSION_SERVER", server.address().toRawUTF8(), 1);
    const auto program = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
    // The case has the DISABLED_ prefix to stay out of normal runs, so the filter alone wouldn't
    // run it.
    ASSERT_TRUE(restarted.start(juce::StringArray { program, "--gtest_also_run_disabled_tests",
                                                    "--gtest_filter=NewVersionNoticeAfterRestart.*" }));
    const auto output = restarted.readAllProcessOutput();
    unsetenv("VELORIN_TEST_VERSION_SERVER");
    EXPECT_EQ(restarted.getExitCode(), 0u) << output;
    // A filter that matches nothing can also exit with 0; this line proves that the case ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output;
}

// The second half of the case above, run by it as a program of its own.
TEST(NewVersionNoticeAfterRestart, DISABLED_ADismissedVersionStaysHidden)
{
    // Without the variable set by the parent case, this one fails here.
    const auto address = juce::SystemStats::getEnvironmentVariable("VELORIN_TEST_VERSION_SERVER", {});
    ASSERT_TRUE(address.isNotEmpty());
    ProductEditorHost host(ProductEditorHost::Edition::plugin, address);
    auto& versions = Versions::Servers::get(OutOfDate::product);
    EXPECT_EQ(versions.cache.dismissed, Kesh::Version::fromString("1.2.0"));
    // The parent's server still answers 1.2.0. Waiting for that version makes the missing notice a
    // result of the dismissal and not of a late reply.
    ASSERT_TRUE(pumpUntil([&] { return versions.latest == Kesh::Version::fromString("1.2.0"); }));
    pumpMessages(30);
    EXPECT_EQ(noticeOf(host), nullptr);
}

TEST_F(NewVersionNotice, AfterADismissalOnlyANewerVersionShowsItAgain)
{
    const auto host = openEditor();
    settle(++served);
    check("1.2.0");
    // Called directly, the dismissal takes effect at once; no messages are pumped before the next
    // look.
    Versions::Servers::get(OutOfDate::product).dismiss();
    EXPECT_EQ(noticeOf(*host), nullptr);
    check("1.2.0");
    EXPECT_EQ(noticeOf(*host), nullptr);
    check("1.2.1");
    EXPECT_NE(noticeOf(*host), nullptr);
}

TEST_F(NewVersionNotice, ACacheThatDisablesTheNoticeShowsNothingWhateverTheVersions)
{
    const auto file = Versions::getCacheFile(OutOfDate::product);
    file.getParentDirectory().createDirectory();
    // Written before the editor opens. A dismissed version of 0.0.0 can't hide 9.9.9, so only the
    // enable flag can.
    ASSERT_TRUE(file.replaceWithText("{\n    \"dismissed\": \"0.0.0\",\n    \"enable\": false\n}"));
    server.setReply({ 200, reply("9.9.9") });
    const auto host = openEditor();
    settle(++served);
    // Shows that the reply did arrive and was read, so the notice was really held back.
    EXPECT_EQ(Versions::Servers::get(OutOfDate::product).latest, Kesh::Version::fromString("9.9.9"));
    EXPECT_EQ(noticeOf(*host), nullptr);
}

TEST(NewVersionNoticeOffline, AnUnreachableServerShowsNothingAndTheEditorDoesNotWaitForIt)
{
    // A server that reads the request and never answers: the editor opens while the request hangs.
    LoopbackServer silent { LoopbackServer::Reply { 200, reply("9.9.9"), true, true } };
    ProductEditorHost host(ProductEditorHost::Edition::plugin, silent.address(), 500);
    EXPECT_EQ(noticeOf(host), nullptr);
    ASSERT_TRUE(silent.waitForServed(1));
    EXPECT_EQ(noticeOf(host), nullptr);
    // The request gives up after its 500 ms timeout, well inside these 3000 ms.
    EXPECT_TRUE(pumpUntil([] { return Kesh::Threads::getThreadPool().getNumJobs() == 0; }, 3000));
    // Still the default version: the 9.9.9 held by the server never got through.
    EXPECT_EQ(Versions::Servers::get(OutOfDate::product).latest, Kesh::Version());
    EXPECT_EQ(noticeOf(host), nullptr);
}

TEST(NewVersionNoticeOffline, NoServerAtAllShowsNothing)
{
    // With no address given, the host points the check at a closed one.
    ProductEditorHost host;
    EXPECT_TRUE(pumpUntil([] { return Kesh::Threads::getThreadPool().getNumJobs() == 0; }, 3000));
    pumpMessages(30);
    EXPECT_EQ(noticeOf(host), nullptr);
}
} // namespace
