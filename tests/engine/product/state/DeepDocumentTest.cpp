// Documents nested far deeper than any the product writes, as a corrupt or crafted project or preset
// brings them: every loader refuses them, nothing of the user's state changes, and nothing crashes,
// not even on a host thread with a small stack.
#include "StateTestSupport.h"

#include "framework/json/JsonFiles.h"
#include "plugin/presets/PresetList.h"
#include "plugin/presets/Validator.h"
#include "plugin/state/StateBlob.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

using Shell = Audio::Plugins::VelorinArp::Processor;

// Deep enough to exhaust a 512 KB stack in the recursive copies and prints after the parser.
constexpr int hostileDepth = 20000;

std::string deepValue(int depth)
{
    return std::string((size_t) depth, '[') + std::string((size_t) depth, ']');
}

std::unique_ptr<Shell> makePlugin()
{
    return makeProductProcessor(juce::AudioProcessor::wrapperType_VST3);
}

// Runs f on a thread with the stack a host's worker thread may have.
void onSmallStackThread(std::function<void()> f)
{
    struct Worker : juce::Thread
    {
        explicit Worker(std::function<void()> job) : juce::Thread("host worker", 512 * 1024), work(std::move(job)) {}
        void run() override { work(); }
        std::function<void()> work;
    } worker(std::move(f));
    ASSERT_TRUE(worker.startThread());
    ASSERT_TRUE(worker.waitForThreadToExit(20000));
}

float valueOf(juce::AudioProcessor& processor, const juce::String& id)
{
    return hostParameter(processor, id).getValue();
}

// A preset file of the class, valid but for one member nested `depth` deep.
juce::File writeDeepPreset(Presets::Base& preset, const char* member, int depth)
{
    const auto text = "{\"product\": \"" + preset.getProductName().toStdString() + "\", \"version\": \"1.1.0\", \"name\": \"Deep\", \""
                      + member + "\": " + deepValue(depth) + "}";
    const auto file = preset.getUserFolder().getChildFile("Deep." + preset.getFileExtension());
    EXPECT_TRUE(file.getParentDirectory().createDirectory().wasOk());
    EXPECT_TRUE(file.replaceWithData(text.data(), text.size() + 1)); // with the trailing zero byte
    return file;
}

// The file is no preset of its class: not valid, not listed, and selecting it loads nothing.
void expectRefusedPreset(Presets::Base& preset, const juce::File& file)
{
    const auto nameBefore = preset.name;
    EXPECT_FALSE(Presets::Validation::Validator::getInstance().check(preset, file));
    const Presets::PresetList list(preset);
    for (const auto& entry : list.entries)
        EXPECT_NE(entry.file, file) << "listed";
    EXPECT_TRUE(preset.loadFromFile(file).is_null());
    EXPECT_EQ(preset.name, nameBefore);
}

TEST(DeepDocuments, AreRefusedByEveryLoaderAndLeaveTheStateAsItWas)
{
    struct Row
    {
        const char* name;
        std::function<void(Shell&)> check;
    };
    const Row rows[] = {
        { "host state blob restored and saved on a host thread",
          [](Shell& processor)
          {
              const auto text = "{\"FlatParams\": {\"Transpose\": 1.0}, \"name\": \"Deep\", \"version\": \"1.1.0\", \"Junk\": "
                                + deepValue(hostileDepth) + "}";
              juce::MemoryBlock blob;
              Audio::Plugin::copyJsonToBinary(juce::String::fromUTF8(text.data(), (int) text.size()), blob);
              const auto transpose = valueOf(processor, "Transpose");

              juce::MemoryBlock saved;
              onSmallStackThread(
                  [&]
                  {
                      processor.setStateInformation(blob.getData(), (int) blob.getSize());
                      processor.getStateInformation(saved);
                  });
              pumpMessages(30);

              EXPECT_EQ(valueOf(processor, "Transpose"), transpose) << "a refused blob sets nothing";
              EXPECT_EQ(processor.getStateRef().name, "WELCOME");
              const auto document = Audio::Plugin::readJsonFromBinary(saved.getData(), (int) saved.getSize());
              ASSERT_TRUE(document.is_object());
              EXPECT_FALSE(document.contains("Junk"));
          } },
        { "arpeggiator preset in the user's folder",
          [](Shell& processor)
          {
              auto& state = processor.getStateRef();
              expectRefusedPreset(state, writeDeepPreset(state, "Patterns", hostileDepth));
          } },
        { "sound preset in the user's folder",
          [](Shell& processor)
          {
              auto& sound = processor.getStateRef().synthPreset;
              expectRefusedPreset(sound, writeDeepPreset(sound, "Params", hostileDepth));
          } },
        // The layout, colour and constant files: tests/gui/scheme/LayoutFilesTest.cpp.
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto processor = makePlugin();
        row.check(*processor);
    }
}

TEST(DeepDocuments, ThoseAtTheLimitStillLoad)
{
    // The refusal starts past the limit: a sound whose unknown member is exactly as deep as allowed
    // (the envelope is the first level) still loads.
    auto processor = makePlugin();
    auto& sound = processor->getStateRef().synthPreset;
    const auto file = writeDeepPreset(sound, "Extra", Json::maxDepth - 1);
    EXPECT_TRUE(Presets::Validation::Validator::getInstance().check(sound, file));
    EXPECT_FALSE(sound.loadFromFile(file).is_null());
    EXPECT_EQ(sound.name, "Deep");
}
} // namespace
