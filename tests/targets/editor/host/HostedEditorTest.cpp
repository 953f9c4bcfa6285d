// The plug-in's editor in the tests' own host on a private X server: a real window, at the default
// size and at another square one, closed while audio runs. With VELORIN_SCREENSHOT_DIR set, the
// screen is saved at each size (ImageMagick's import), for looking at it.

#include "tests/targets/Hosting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
using Kesh::Testing::Hosting::Format;

void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

bool hasDisplay()
{
    const auto* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void screenshot(const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable("VELORIN_SCREENSHOT_DIR", {});
    if (folder.isEmpty())
        return;
    juce::ChildProcess import;
    if (import.start(juce::StringArray { "import", "-window", "root", juce::File(folder).getChildFile(name + ".png").getFullPathName() }))
        import.waitForProcessToFinish(20000);
}

// Plays a held chord through the plug-in on a thread of its own, counting the note-ons it sends.
struct AudioRun
{
    explicit AudioRun(juce::AudioPluginInstance& pluginToUse) : plugin(pluginToUse)
    {
        plugin.enableAllBuses();
        plugin.setRateAndBufferSizeDetails(48000.0, 256);
        plugin.prepareToPlay(48000.0, 256);
        thread = std::thread([this] { run(); });
    }

    ~AudioRun()
    {
        running.store(false);
        thread.join();
        plugin.releaseResources();
    }

    void run()
    {
        juce::AudioBuffer<float> audio(juce::jmax(2, plugin.getTotalNumOutputChannels()), 256);
        juce::MidiBuffer midi;
        for (int block = 0; running.load(); ++block)
        {
            audio.clear();
            midi.clear();
            if (block == 0)
                for (const auto note : { 60, 64, 67 })
                    midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) 100), 0);
            plugin.processBlock(audio, midi);
            for (const auto event : midi)
                noteOns += event.getMessage().isNoteOn() ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::microseconds(5333));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> noteOns { 0 };
    std::thread thread;
};

struct HostedEditorUnderX : testing::TestWithParam<Format>
{
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "no X display";
    }
};

TEST_P(HostedEditorUnderX, OpensAt500TakesAnotherSquareSizeAndClosesWhileAudioRuns)
{
    const auto format = GetParam();
    const auto plugin = Kesh::Testing::Hosting::loadPlugin(format);
    ASSERT_NE(plugin, nullptr);
    AudioRun audio(*plugin);

    for (int opening = 0; opening < 2; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->setTopLeftPosition(20, 20);
        editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible(true);
        pump(400);
        EXPECT_EQ(editor->getWidth(), 500);
        EXPECT_EQ(editor->getHeight(), 500);
        screenshot(juce::String(Kesh::Testing::Hosting::nameOf(format)) + "-500");

        editor->setSize(750, 750);
        pump(400);
        EXPECT_EQ(editor->getWidth(), 750);
        EXPECT_EQ(editor->getHeight(), 750);
        screenshot(juce::String(Kesh::Testing::Hosting::nameOf(format)) + "-750");

        // Back at its default for the next opening, which reads the stored size again.
        editor->setSize(500, 500);
        pump(200);
        Kesh::Testing::Hosting::closeEditor(editor);
        pump(100);
        EXPECT_EQ(plugin->getActiveEditor(), nullptr);
    }

    EXPECT_GT(audio.noteOns.load(), 0);
}

std::string formatName(const testing::TestParamInfo<Format>& info)
{
    return Kesh::Testing::Hosting::nameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostedEditorUnderX, testing::Values(Format::vst3, Format::lv2), formatName);
} // namespace
