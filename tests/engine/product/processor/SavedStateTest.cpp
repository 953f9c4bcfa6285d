// The saved state against the block process: the block keeps copies of some values inside the
// state (the live switch quantisation from "Quantize", every oscillator's unison from the sound's
// "Unison" and "UnisonAmount" where the synthesiser plays, and the plug-in's engine tempo from
// "BPM" on its own clock). A state saved before the first block must be the one saved after it:
// the standalone program, quit before its audio device had run a block (or with no device at all),
// saved a state that the next run, with a device, saved differently.
#include "tests/engine/product/processor/ProcessorHarness.h"

#include "plugin/state/StateBlob.h"

namespace Kesh::Testing
{
namespace
{
using Edition = ProcessorHarness::Edition;

nlohmann::json savedState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return Audio::Plugin::readJsonFromBinary (blob.getData(), (int) blob.getSize());
}

// The values whose copies the block keeps, each away from its copy's own start value.
void moveCopiedValues (ProcessorHarness& harness)
{
    auto& sound = harness.state().synthPreset.params;
    ProcessorHarness::set (*harness.params().quantize.parameter, 3); // "1/8": half a beat
    ProcessorHarness::set (*harness.params().tempoSync.parameter, 0);
    ProcessorHarness::set (*harness.params().bpm.parameter, 133.0f);
    ProcessorHarness::set (*sound.unison.parameter, 2);
    ProcessorHarness::set (*sound.unisonAmount.parameter, 0.7f);
}

void expectSameState (const nlohmann::json& actual, const nlohmann::json& expected)
{
    ASSERT_TRUE (expected.is_object());
    const auto differences = nlohmann::json::diff (expected, actual);
    EXPECT_TRUE (differences.empty()) << differences.dump();
}

const std::pair<Edition, const char*> editions[] = { { Edition::standalone, "standalone" }, { Edition::plugin, "plug-in" } };
} // namespace

TEST (ArpEngineSavedState, AStateSavedBeforeAnyBlockIsTheStateSavedAfterBlocks)
{
    for (const auto& [edition, name] : editions)
    {
        SCOPED_TRACE (name);
        ProcessorHarness harness (edition, 256);
        moveCopiedValues (harness);

        const auto beforeBlocks = savedState (*harness.processor);
        harness.runUntil (4 * harness.blockSize);
        expectSameState (savedState (*harness.processor), beforeBlocks);
    }
}

TEST (ArpEngineSavedState, ARestoredStateIsSavedAlikeBeforeAndAfterBlocks_StandaloneQuitBeforeItsDeviceRan)
{
    for (const auto& [edition, name] : editions)
    {
        SCOPED_TRACE (name);
        // The first run: saved before its first block.
        ProcessorHarness first (edition, 256);
        moveCopiedValues (first);
        juce::MemoryBlock blob;
        first.processor->getStateInformation (blob);
        const auto saved = Audio::Plugin::readJsonFromBinary (blob.getData(), (int) blob.getSize());

        // The second run restores it, plays and saves again.
        ProcessorHarness second (edition, 256);
        second.processor->setStateInformation (blob.getData(), (int) blob.getSize());
        expectSameState (savedState (*second.processor), saved);
        second.runUntil (4 * second.blockSize);
        expectSameState (savedState (*second.processor), saved);
    }
}
} // namespace Kesh::Testing
