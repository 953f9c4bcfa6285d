// The product processor in a plug-in instance, its state asked for by a host thread: what the host
// saves is always the plug-in's own state, complete and current, however soon after a creation, a
// restore or an edit the host asks.
#include "StateTestSupport.h"

#include "framework/json/JsonFiles.h"
#include "plugin/state/PresetTask.h"
#include "plugin/state/StateBlob.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

// The state as a host thread gets it, while this (the message) thread runs no loop.
nlohmann::json savedOnHostThread(juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    std::thread([&] { processor.getStateInformation(block); }).join();
    return Audio::Plugin::readJsonFromBinary(block.getData(), (int) block.getSize());
}

void restoreOnHostThread(juce::AudioProcessor& processor, const nlohmann::json& document)
{
    juce::MemoryBlock block;
    Audio::Plugin::copyJsonToBinary(Json::toText(document, 0), block);
    std::thread([&] { processor.setStateInformation(block.getData(), (int) block.getSize()); }).join();
}

nlohmann::json capture(juce::AudioProcessor& processor)
{
    return Audio::Plugin::SharedBase::createStateJson(processor);
}

TEST(ProductHostStateCache, ASaveRightAfterAPartialRestoreHoldsEveryMemberAndTheInstancesSound)
{
    struct Row
    {
        const char* name;
        // The blob the host restores, made from a full state of another instance.
        std::function<nlohmann::json(nlohmann::json)> trim;
    };
    const Row rows[] = {
        { "without \"Synth\", as from an older version",
          [](nlohmann::json document)
          {
              document.erase("Synth");
              return document;
          } },
        { "only \"FlatParams\"", [](nlohmann::json document) { return nlohmann::json { { "FlatParams", document["FlatParams"] } }; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto processor = makeProductProcessor(juce::AudioProcessor::wrapperType_VST3);
        // A sound with values no host parameter carries: they live only in "Synth".
        auto& synth = processor->getStateRef().synthPreset.params.synth;
        synth.oscillators[2].enable.parameter->setValueNotifyingHost(1.0f);
        synth.oscillators[3].octave.parameter->setValueNotifyingHost(0.9f);
        processor->updateHostDisplay();
        pumpMessages(60);
        const auto sound = capture(*processor)["Synth"];
        const auto members = keysOf(capture(*processor));

        auto other = makeProductProcessor(juce::AudioProcessor::wrapperType_VST3);
        const auto blob = row.trim(capture(*other));

        restoreOnHostThread(*processor, blob);
        const auto atOnce = savedOnHostThread(*processor);
        EXPECT_EQ(keysOf(atOnce), members);
        EXPECT_EQ(atOnce["Synth"], sound);

        ASSERT_TRUE(pumpUntil([&] { return ! Audio::Plugin::PresetTask::get().hasPending(processor.get()); }, 1000));
        const auto afterLoad = savedOnHostThread(*processor);
        EXPECT_EQ(keysOf(afterLoad), members);
        EXPECT_EQ(afterLoad["Synth"], sound);
        EXPECT_EQ(afterLoad, capture(*processor)) << "a capture of the state, right after the load";
    }
}

TEST(ProductHostStateCache, AHostSavingSoonAfterCreationGetsTheWholeTree)
{
    auto processor = makeProductProcessor(juce::AudioProcessor::wrapperType_VST3);
    pumpMessages(100);
    const auto saved = savedOnHostThread(*processor);
    EXPECT_EQ(keysOf(saved), keysOf(capture(*processor)));
    EXPECT_EQ(saved.value("name", std::string()), "WELCOME");
    EXPECT_EQ(saved["Synth"].value("name", std::string()), "Spacey Piano");
}

TEST(ProductHostStateCache, AnEditSixtyMillisecondsBeforeTheSaveIsInIt)
{
    auto processor = makeProductProcessor(juce::AudioProcessor::wrapperType_VST3);
    pumpMessages(30);

    // A pattern edit as the editor commits it: the pulses change, then the slots are rebuilt.
    auto& pattern = *processor->getStateRef().livePatterns.patterns[3];
    pattern.sequencer.name = "Edited";
    pattern.multiply = true;
    processor->getStateRef().livePatterns.rebuildSlots();
    pumpMessages(60);

    const auto saved = savedOnHostThread(*processor);
    const auto& item = saved["Patterns"]["Patterns"][3];
    EXPECT_EQ(item["Pattern"]["name"], "Edited");
    EXPECT_EQ(item["Multiply"], true);
}
} // namespace
