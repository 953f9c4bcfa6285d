// The plug-in's editor embedded in a host's X window, typed at with real key events (xdotool, on
// a private X server): the keys the editor does not use reach the host's window, the editor's own
// keys and a text field's typing do not, a key the host passes down is not sent back, and a host
// that focuses the editor's window gets its keys working without a click.
//
// F1 opens the manual through xdg-open; a fake one first on PATH notes what it was asked to open,
// which shows that the key reached the editor.

#include "tests/targets/embedding/EmbeddingHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
using Kesh::Testing::Embedding::Format;
using Kesh::Testing::Embedding::Host;

// A spot in the piano roll's lowest row, where the default pattern has no pulse.
constexpr int pianoRollX = 250;
constexpr int pianoRollY = 325;
// The header's tempo box, which a double click opens for typing.
constexpr int tempoX = 370;
constexpr int tempoY = 18;

std::string read(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

struct HostKeysUnderX : testing::TestWithParam<Format>
{
    void SetUp() override
    {
        const auto* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == 0 || std::string(display) == ":no-display")
            GTEST_SKIP() << "no X display";

        folder = std::filesystem::temp_directory_path() / ("velorin-host-keys-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        opened = folder / "opened.txt";
        const auto fake = folder / "xdg-open";
        std::ofstream(fake) << "#!/bin/sh\necho \"$@\" >> '" << opened.string() << "'\n";
        std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
        const auto* path = std::getenv("PATH");
        ::setenv("PATH", (folder.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);

        host = Host::open(GetParam());
        ASSERT_NE(host, nullptr);
    }

    void TearDown() override
    {
        host.reset();
        if (! folder.empty())
            std::filesystem::remove_all(folder);
    }

    // Runs xdotool while the host's loop waits, then lets the events land.
    void xdotool(const std::string& arguments)
    {
        host->pump(50);
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
        host->pump(400);
    }

    // Whether the fake opener was asked for the manual within a few seconds: it runs as a process
    // of its own, late on a busy machine.
    bool manualOpened()
    {
        for (int waited = 0; waited < 5000; waited += 50)
        {
            if (read(opened).find("Manual") != std::string::npos)
                return true;
            host->pump(50);
        }
        return false;
    }

    void clickIntoEditor(int editorX = pianoRollX, int editorY = pianoRollY, int clicks = 1)
    {
        const auto [x, y] = host->onScreen(editorX, editorY);
        xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat " + std::to_string(clicks) + " 1");
    }

    unsigned int keycodeOf(KeySym key) const { return XKeysymToKeycode(host->display, key); }

    // What the editor sent to the host's window: "press 39 4" (key code, modifiers held),
    // "release 39".
    std::vector<std::string> sentToHost() const
    {
        std::vector<std::string> events;
        for (const auto& key : host->received)
            if (key.sent && key.window == host->socket)
                events.push_back(key.press ? "press " + std::to_string(key.keycode) + " "
                                                 + std::to_string(key.state & (ShiftMask | ControlMask | Mod1Mask))
                                           : "release " + std::to_string(key.keycode));
        return events;
    }

    std::vector<std::string> pressAndRelease(KeySym key, unsigned int modifiers = 0) const
    {
        const auto code = std::to_string(keycodeOf(key));
        return { "press " + code + " " + std::to_string(modifiers), "release " + code };
    }

    // With VELORIN_SCREENSHOT_DIR set, the screen is saved there, for looking at it.
    void screenshot(const std::string& name) const
    {
        if (const auto* shots = std::getenv("VELORIN_SCREENSHOT_DIR"))
            std::system(("import -window root '" + std::string(shots) + "/" + name + ".png'").c_str());
    }

    std::filesystem::path folder;
    std::filesystem::path opened;
    std::unique_ptr<Host> host;
};

TEST_P(HostKeysUnderX, KeysTheEditorDoesNotUseReachTheHostsWindowAndItsOwnKeysDoNot)
{
    clickIntoEditor();
    screenshot(std::string("host-keys-") + Kesh::Testing::Embedding::nameOf(GetParam()));

    struct Case
    {
        const char* typed;
        KeySym key;
        unsigned int state;
    };
    for (const auto& unused : { Case { "space", XK_space, 0 }, Case { "ctrl+s", XK_s, ControlMask }, Case { "F5", XK_F5, 0 } })
    {
        host->received.clear();
        xdotool(std::string("key ") + unused.typed);
        EXPECT_EQ(sentToHost(), pressAndRelease(unused.key, unused.state)) << unused.typed;
    }

    // The brush key, a key the previews read, the manual key.
    host->received.clear();
    xdotool("key 2 c F1");
    EXPECT_EQ(sentToHost(), std::vector<std::string> {});
    EXPECT_TRUE(manualOpened()) << "F1 did not reach the editor";
}

TEST_P(HostKeysUnderX, TypingInATextFieldStaysInTheEditor)
{
    clickIntoEditor(tempoX, tempoY, 2);
    host->received.clear();

    // Characters the field takes, and a key it does not use.
    xdotool("key 1 space x F5");
    screenshot(std::string("host-keys-typing-") + Kesh::Testing::Embedding::nameOf(GetParam()));
    EXPECT_EQ(sentToHost(), std::vector<std::string> {});
}

TEST_P(HostKeysUnderX, AKeyTheHostPassesToTheEditorIsNotSentBack)
{
    clickIntoEditor();
    host->received.clear();

    host->sendToEditor("space");
    host->pump(400);

    EXPECT_EQ(sentToHost(), std::vector<std::string> {});
}

TEST_P(HostKeysUnderX, TheEditorTakesKeysWithoutAClickWhenTheHostFocusesItsWindow)
{
    host->focusEditor();
    host->pump(300);

    xdotool("key F1");
    EXPECT_TRUE(manualOpened()) << "F1 did not reach the editor";

    host->received.clear();
    xdotool("key space");
    EXPECT_EQ(sentToHost(), pressAndRelease(XK_space));
}

std::string formatName(const testing::TestParamInfo<Format>& info)
{
    return Kesh::Testing::Embedding::nameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Formats, HostKeysUnderX, testing::Values(Format::lv2, Format::vst3), formatName);
} // namespace
