// The product processor's own members: the pattern snapshot ring, the bus layouts and the voice count.
#include "audio/wavetable/SampleList.h"
#include "engine/product/processor/VoiceCount.h"
#include "tests/engine/product/processor/ProcessorHarness.h"

namespace Kesh::Testing
{
using Audio::Plugins::VelorinArp::Processor;

// Covers the pattern snapshot ring's start: a block has to run before the processor holds an
// entry, and publications made before then are skipped except for the last.
TEST (ArpEngineProcessor, FirstBlockTakesTheNewestOfTheTwoEntriesConstructionPublished)
{
    ProcessorHarness harness;
    auto& processor = *harness.processor;

    // The harness rebuilt the slots once more; construction itself published twice.
    EXPECT_EQ (processor.getCurrentEntry(), nullptr);
    // The harness constructor calls setPattern eight times with rebuild off and then rebuilds
    // once, so it adds one publication, not eight: 2 + 1 = 3.
    EXPECT_EQ (processor.getPatternRing().getNumPublications(), 3u);

    // With the default block size of 64 this is exactly one block.
    harness.runUntil (64);
    const auto* first = processor.getCurrentEntry();
    // Asserted rather than expected, because the next lines dereference the pointer.
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->slots.size(), 8u);
    EXPECT_EQ (first->live, harness.state().livePatterns.live.slots.live);
}

TEST (ArpEngineProcessor, ABlockUsesTheNewestRebuildAndKeepsItsEntryWithoutOne)
{
    // Every slot starts as an empty pattern of 4 beats, which is the loop length the held entry
    // must keep showing below.
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    harness.runUntil (64);
    const auto* held = processor.getCurrentEntry();

    // runUntil takes an absolute end, so this runs one more block, from sample 64 to 128.
    harness.runUntil (128);
    EXPECT_EQ (processor.getCurrentEntry(), held) << "nothing new: the same entry again";

    // Four rebuilds between two blocks: the writer steps past the entry the reader holds, and the
    // next block still gets the last one (a pattern of 3 beats marks it).
    for (int beats = 5; beats >= 2; --beats)
    {
        // Each call republishes because rebuild defaults to true. The lengths run 5, 4, 3, 2, so
        // the last publication has a loop length of 2.
        harness.setPattern (0, { { 0.0, 0.5 } }, beats);
        // The pass with 4 beats cannot reveal an overwrite, since the held entry has that length
        // too; the passes with 5, 3 and 2 can.
        EXPECT_DOUBLE_EQ (held->slots[0].loopLength, 4.0) << "the entry the reader holds is never written";
    }
    harness.runUntil (192);
    ASSERT_NE (processor.getCurrentEntry(), held);
    EXPECT_DOUBLE_EQ (processor.getCurrentEntry()->slots[0].loopLength, 2.0);
    EXPECT_EQ (processor.getCurrentEntry()->slots[0].notes.events.size(), 1u);
}

TEST (ArpEngineProcessor, PluginAcceptsEveryLayoutStandaloneNeedsAStereoOutput)
{
    using Set = juce::AudioChannelSet;
    const auto layout = [] (juce::Array<Set> in, juce::Array<Set> out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses = in;
        l.outputBuses = out;
        return l;
    };

    struct Case
    {
        juce::AudioProcessor::BusesLayout layout;
        // The standalone's expected answer only; the plug-in is expected to accept every case, so
        // it needs no field.
        bool standalone;
        const char* what;
    };
    const Case cases[] {
        { layout ({ Set::stereo() }, { Set::stereo() }), true, "stereo in and out" },
        { layout ({}, { Set::stereo() }), true, "no input" },
        { layout ({ Set::disabled() }, { Set::stereo() }), true, "disabled input" },
        { layout ({ Set::stereo() }, { Set::mono() }), false, "mono output" },
        { layout ({ Set::mono() }, { Set::stereo() }), false, "mono input" },
        { layout ({ Set::stereo(), Set::stereo() }, { Set::stereo() }), false, "two inputs" },
        { layout ({}, { Set::stereo(), Set::stereo() }), false, "two outputs" },
        { layout ({}, {}), false, "no output" },
    };

    ProcessorHarness plugin (ProcessorHarness::Edition::plugin);
    // The wrapper type is picked up while a processor is constructed, so it must be set before the
    // declaration that follows. Undefined selects the standalone edition.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    Processor standalone;

    for (const auto& c : cases)
    {
        EXPECT_TRUE (plugin.processor->isBusesLayoutSupported (c.layout)) << c.what;
        EXPECT_EQ (standalone.isBusesLayoutSupported (c.layout), c.standalone) << c.what;
    }
}

TEST (ArpEngineProcessor, VoicesFileSetsTheVoiceCountWithinBounds)
{
    using Audio::Plugins::VelorinArp::readVoiceCount;
    // This only picks an unused path, so the folder itself still has to be created.
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Voices.txt");

    EXPECT_EQ (readVoiceCount (folder), 64) << "no file";

    struct Case
    {
        const char* text;
        int voices;
    };
    // Leading white space and trailing text are ignored. Text without a number gives 0, unlike a
    // missing file, which gives 64. Negative values clamp to 0 and large ones to 256, even a
    // number too long for a 64-bit integer.
    for (const auto& c : { Case { "12", 12 }, Case { "  \n 7 voices", 7 }, Case { "+3", 3 }, Case { "abc", 0 }, Case { "", 0 },
                           Case { "-5", 0 }, Case { "100000", 256 }, Case { "99999999999999999999999", 256 } })
    {
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_EQ (readVoiceCount (folder), c.voices) << '"' << c.text << '"';
    }

    // The file has to go first, as a folder cannot be created under a name already in use.
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (readVoiceCount (folder), 64) << "a folder named Voices.txt";
}

TEST (ArpEngineProcessor, VoicesFileOnTheDesktopReachesTheSynthesiser)
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    ASSERT_TRUE (desktop.createDirectory());
    // Written before the processor exists, because the count is checked straight after
    // construction, with no prepareToPlay in between.
    ASSERT_TRUE (desktop.getChildFile ("Voices.txt").replaceWithText ("12"));

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    Processor processor;
    EXPECT_EQ (processor.getSynthFeed().getSynth().getNumVoices(), 12);
}

// The plug-in edition plays MIDI only: it must not spend memory or load time on the synthesiser's
// tables, which only a prepared voice builds and loads.
TEST (ArpEngineProcessor, ThePlugInEditionLoadsNoWavetableAndBuildsNoSineTable)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin);
    harness.setPattern (0, { { 0.0, 0.5 } });
    harness.runUntil (48000, { on (0, 60), on (0, 64), off (30000, 60), off (30000, 64) });

    const auto* list = Audio::WavetableSynth::SampleList::getInstanceIfBuilt();
    EXPECT_TRUE (list == nullptr || ! list->areTablesLoaded());
    EXPECT_EQ (Audio::WavetableSynth::SubTable::getInstanceIfBuilt(), nullptr);
}
} // namespace Kesh::Testing
