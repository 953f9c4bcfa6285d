// The bundles driven the way busy hosts drive them: every block size at the usual sample rates,
// blocks longer than announced, parameter changes, state calls and an editor from other threads
// while an audio thread processes without pause, and many instances in turn. Every run ends as a
// host's does (all keys up, pedal up, transport stopped) and must then leave no note sounding.

#include "tests/support/MessageLoop.h"
#include "tests/targets/Hosting.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>
#include <tuple>

namespace
{
using namespace Kesh::Testing::Hosting;
using Kesh::Testing::pumpMessages;

// A musician at a keyboard, at random but reproducibly: keys pressed and released on any channel,
// the sustain pedal, the modulation wheel and pitch bend.
class Keyboard
{
public:
    explicit Keyboard(juce::int64 seed) : random(seed) {}

    // Audio thread: adds this block's events, about `eventsPerSecond` of them, at random positions.
    void play(juce::MidiBuffer& midi, int numSamples, double sampleRate)
    {
        const auto expected = numSamples * eventsPerSecond / sampleRate;
        auto count = (int) expected;
        if (random.nextDouble() < expected - count)
            ++count;

        positions.clear();
        for (int i = 0; i < count; ++i)
            positions.push_back(random.nextInt(numSamples));
        std::sort(positions.begin(), positions.end());

        for (const auto position : positions)
            midi.addEvent(nextEvent(), position);
    }

    // Every held key released and every pedal lifted, at `position`.
    void releaseAll(juce::MidiBuffer& midi, int position)
    {
        for (const auto& [channel, note] : held)
            midi.addEvent(juce::MidiMessage::noteOff(channel, note), position);
        held.clear();
        for (const auto channel : pedals)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, 64, 0), position);
        pedals.clear();
    }

    double eventsPerSecond = 40.0;

private:
    juce::MidiMessage nextEvent()
    {
        // Mostly channel 1, as from one keyboard; now and then another.
        const auto channel = random.nextInt(4) == 0 ? 1 + random.nextInt(16) : 1;
        const auto action = random.nextDouble();

        if ((action < 0.45 && held.size() < 10) || held.empty())
        {
            const auto note = 36 + random.nextInt(61);
            if (held.insert({ channel, note }).second)
                return juce::MidiMessage::noteOn(channel, note, (juce::uint8) (1 + random.nextInt(127)));
        }
        if (action < 0.88 && ! held.empty())
        {
            auto key = held.begin();
            std::advance(key, random.nextInt((int) held.size()));
            const auto message = juce::MidiMessage::noteOff(key->first, key->second);
            held.erase(key);
            return message;
        }
        if (action < 0.94)
        {
            const auto down = pedals.count(channel) == 0;
            if (down)
                pedals.insert(channel);
            else
                pedals.erase(channel);
            return juce::MidiMessage::controllerEvent(channel, 64, down ? 127 : 0);
        }
        if (action < 0.97)
            return juce::MidiMessage::controllerEvent(channel, 1, random.nextInt(128));
        return juce::MidiMessage::pitchWheel(channel, random.nextInt(16384));
    }

    juce::Random random;
    std::set<std::pair<int, int>> held;
    std::set<int> pedals;
    std::vector<int> positions;
};

// The host's side of one hosted instance: its audio callback (the callback lock held around every
// block, as JUCE's players take it), a play head, and the ledger of everything that came out.
class Host
{
public:
    static constexpr int largestBlock = 4096;

    // Message thread: prepares the plug-in for `announced` samples a block.
    Host(juce::AudioPluginInstance& pluginToUse, double rate, int announcedToUse, juce::int64 seed)
        : plugin(pluginToUse), sampleRate(rate), announced(announcedToUse), playHead(rate), keyboard(seed), random(seed + 1)
    {
        plugin.enableAllBuses();
        plugin.setPlayHead(&playHead);
        plugin.setRateAndBufferSizeDetails(rate, announced);
        prepare(plugin, rate, announced);
        audio.setSize(bufferChannels(plugin), largestBlock);
        midi.ensureSize(8192);
    }

    ~Host()
    {
        plugin.releaseResources();
        plugin.setPlayHead(nullptr);
    }

    // Audio thread: one block of random playing.
    void play(int numSamples)
    {
        midi.clear();
        keyboard.play(midi, numSamples, sampleRate);
        run(numSamples);
    }

    // Audio thread: one block with `input` (null for none).
    void run(int numSamples, const juce::MidiBuffer* input = nullptr)
    {
        // Without an input, `midi` holds what play() added.
        if (input != nullptr)
            midi = *input;
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), audio.getNumChannels(), numSamples);
        block.clear();
        {
            const juce::ScopedLock lock(plugin.getCallbackLock());
            plugin.processBlock(block, midi);
        }
        ledger.add(midi, position);
        playHead.advance(numSamples);
        position += numSamples;
        midi.clear();
    }

    // Audio thread: blocks of random sizes from `sizes` until `keepGoing` turns false, the
    // transport starting and stopping now and then.
    void playUntil(const std::atomic<bool>& keepGoing, const std::vector<int>& sizes)
    {
        while (keepGoing.load())
        {
            if (random.nextInt(200) == 0)
                playHead.playing = ! playHead.playing;
            play(sizes[(size_t) random.nextInt((int) sizes.size())]);
            ++blocks;
        }
    }

    // Audio thread: ends the run as a host does when it stops: every key up, the pedals up, the
    // transport stopped; then blocks of the announced size until nothing sounds (at most
    // `maxTailSeconds`), and a second more, in which nothing may start.
    void finish(double maxTailSeconds = 30.0)
    {
        midi.clear();
        keyboard.releaseAll(midi, 0);
        playHead.playing = false;
        run(announced);

        const auto tailEnd = position + (juce::int64) (maxTailSeconds * sampleRate);
        while (ledger.countSounding() > 0 && position < tailEnd)
            run(announced);

        const auto noteOns = ledger.countNoteOns();
        for (const auto end = position + (juce::int64) sampleRate; position < end;)
            run(announced);
        startedAfterTheEnd = ledger.countNoteOns() - noteOns;
    }

    // The checks every run ends with.
    void expectSilentAfterTheEnd() const
    {
        EXPECT_EQ(ledger.countSounding(), 0) << "left sounding: " << ledger.describeSounding();
        EXPECT_EQ(startedAfterTheEnd, 0) << "notes started with every key up";
    }

    juce::AudioPluginInstance& plugin;
    const double sampleRate;
    const int announced;
    TestPlayHead playHead;
    Keyboard keyboard;
    NoteLedger ledger;
    juce::int64 position = 0;
    int blocks = 0;
    int startedAfterTheEnd = 0;

private:
    juce::Random random;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

std::vector<juce::AudioProcessorParameter*> hostParameters(juce::AudioPluginInstance& plugin)
{
    auto parameters = productParameters(plugin);
    if (auto* bypass = plugin.getBypassParameter())
        parameters.push_back(bypass);
    return parameters;
}

// Message thread: what a user does with the host's generic controls, at random: any value, now
// and then as a gesture, for `milliseconds`; the message loop runs in between.
void changeParametersAtRandom(juce::AudioPluginInstance& plugin, int milliseconds, juce::int64 seed)
{
    juce::Random random(seed);
    const auto parameters = hostParameters(plugin);
    ASSERT_FALSE(parameters.empty());
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        auto* parameter = parameters[(size_t) random.nextInt((int) parameters.size())];
        const auto gesture = random.nextBool();
        if (gesture)
            parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(random.nextFloat());
        if (gesture)
            parameter->endChangeGesture();
        pumpMessages(1);
    }
}

// Message thread: the values a user would set back before stopping, so that the end of the run
// does not wait on a note of a one-beat-a-minute arpeggio.
void setDefaults(juce::AudioPluginInstance& plugin)
{
    for (auto* parameter : hostParameters(plugin))
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
}

//==================================================================================================
// Block sizes: the same deterministic playing, cut into blocks in many ways, must give the same
// notes at the same samples as blocks of 512 announced as such.

struct Blocking
{
    const char* name;
    int announced;
    std::vector<int> sizes; // used in turn
};

const std::vector<Blocking>& blockings()
{
    static const std::vector<Blocking> table {
        { "1", 1, { 1 } },
        { "2", 2, { 2 } },
        { "7", 7, { 7 } },
        { "63", 63, { 63 } },
        { "64", 64, { 64 } },
        { "511", 511, { 511 } },
        { "512", 512, { 512 } },
        { "1024", 1024, { 1024 } },
        { "2048", 2048, { 2048 } },
        { "VaryingUpTo512", 512, { 1, 511, 64, 7, 512, 300, 2, 128 } },
        { "LongerThanAnnounced64", 64, { 512, 2048, 64, 1000, 3 } },
        { "LongerThanAnnounced1", 1, { 1, 2048, 4096, 1 } },
    };
    return table;
}

using BlockCase = std::tuple<Format, double, size_t>;

std::string blockCaseName(const testing::TestParamInfo<BlockCase>& info)
{
    const auto [format, rate, blocking] = info.param;
    return std::string(nameOf(format)) + "_" + std::to_string((int) rate) + "_" + blockings()[blocking].name;
}

// The playing: a chord, a fourth key later, one key up, then all up; positions chosen to fall
// inside blocks of every size.
juce::MidiBuffer scriptedInput(juce::int64 from, int numSamples, double rate)
{
    struct Key
    {
        double seconds;
        int note;
        bool on;
    };
    static const Key keys[] { { 0.0213, 60, true }, { 0.0213, 64, true }, { 0.0213, 67, true }, { 0.4127, 72, true },
                              { 0.7031, 67, false }, { 1.1011, 60, false }, { 1.1011, 64, false }, { 1.1011, 72, false } };
    juce::MidiBuffer midi;
    for (const auto& key : keys)
    {
        const auto at = (juce::int64) std::llround(key.seconds * rate);
        if (at >= from && at < from + numSamples)
            midi.addEvent(key.on ? juce::MidiMessage::noteOn(1, key.note, (juce::uint8) 100) : juce::MidiMessage::noteOff(1, key.note),
                          (int) (at - from));
    }
    return midi;
}

std::vector<NoteLedger::Event> renderScripted(Format format, double rate, const Blocking& blocking)
{
    const auto plugin = loadPlugin(format, rate, blocking.announced);
    if (plugin == nullptr)
        return {};
    Host host(*plugin, rate, blocking.announced, 1);
    host.ledger.keepEvents = true;

    const auto total = (juce::int64) (1.6 * rate);
    for (size_t i = 0; host.position < total; ++i)
    {
        const auto size = blocking.sizes[i % blocking.sizes.size()];
        const auto input = scriptedInput(host.position, size, rate);
        host.run(size, &input);
    }
    EXPECT_EQ(host.ledger.countSounding(), 0) << blocking.name << ": " << host.ledger.describeSounding();
    EXPECT_EQ(host.ledger.countStrayOffs(), 0) << blocking.name;
    EXPECT_EQ(host.ledger.countRestarts(), 0) << blocking.name;
    return host.ledger.getEvents();
}

struct BlockSizes : testing::TestWithParam<BlockCase>
{
};

TEST_P(BlockSizes, GiveTheNotesOfAnnouncedBlocksOf512)
{
    const auto [format, rate, index] = GetParam();
    const auto& blocking = blockings()[index];
    const auto expected = renderScripted(format, rate, { "reference", 512, { 512 } });
    ASSERT_GE(expected.size(), 8u) << "no arpeggio";

    const auto rendered = renderScripted(format, rate, blocking);
    ASSERT_EQ(rendered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(rendered[i], expected[i]) << "event " << i;
}

// Blocks longer than announced only for LV2: VST3 forbids them (the host announces the largest in
// setupProcessing), and JUCE 7.0.5's VST3 wrapper copies such a block's input into a scratch buffer
// of the announced size, past its end.
std::vector<BlockCase> blockCases()
{
    std::vector<BlockCase> cases;
    for (const auto format : { Format::vst3, Format::lv2 })
        for (const auto rate : { 44100.0, 48000.0, 96000.0 })
            for (size_t i = 0; i < blockings().size(); ++i)
            {
                const auto& blocking = blockings()[i];
                const auto longest = *std::max_element(blocking.sizes.begin(), blocking.sizes.end());
                if (format == Format::lv2 || longest <= blocking.announced)
                    cases.emplace_back(format, rate, i);
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Bundles, BlockSizes, testing::ValuesIn(blockCases()), blockCaseName);

//==================================================================================================
// Other threads while the audio thread processes.

std::string formatName(const testing::TestParamInfo<Format>& info)
{
    return nameOf(info.param);
}

// Wall time each concurrent run lasts: long enough for thousands of blocks and changes.
constexpr int runMilliseconds = 2500;
const std::vector<int> hostBlockSizes { 1, 7, 64, 256, 512 };

// Runs `work` on the message thread while an audio thread plays; then ends the run there.
void whileProcessing(Host& host, const std::function<void()>& work)
{
    std::atomic<bool> keepGoing { true };
    std::thread audioThread([&] { host.playUntil(keepGoing, hostBlockSizes); });
    work();
    keepGoing.store(false);
    audioThread.join();
    setDefaults(host.plugin);
    pumpMessages(20);
    host.finish();
}

struct WhileProcessing : testing::TestWithParam<Format>
{
};

TEST_P(WhileProcessing, RandomParameterChangesFromTheMessageThreadLeaveNoNoteSounding)
{
    const auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    Host host(*plugin, 48000.0, 512, 11);
    whileProcessing(host, [&] { changeParametersAtRandom(*plugin, runMilliseconds, 12); });

    EXPECT_GT(host.blocks, 1000);
    EXPECT_GT(host.ledger.countNoteOns(), 100);
    host.expectSilentAfterTheEnd();
}

TEST_P(WhileProcessing, StateCallsFromAThirdThreadKeepTheLastStateSet)
{
    const auto format = GetParam();
    // Two states to alternate between: the default, and one with other values.
    juce::MemoryBlock states[2];
    {
        const auto source = loadPlugin(format);
        ASSERT_NE(source, nullptr);
        {
            Host warmUp(*source, 48000.0, 512, 20);
            for (int i = 0; i < 4; ++i)
                warmUp.run(512);
        }
        pumpMessages(1200);
        source->getStateInformation(states[0]);
        for (const auto* name : { "Transpose", "BPM", "Swing", "Octave" })
            if (auto* parameter = findParameter(*source, name))
                parameter->setValueNotifyingHost(0.75f);
        {
            Host warmUp(*source, 48000.0, 512, 21);
            for (int i = 0; i < 4; ++i)
                warmUp.run(512);
        }
        pumpMessages(1200);
        source->getStateInformation(states[1]);
    }
    const nlohmann::json documents[2] { documentOf(pluginBlockOf(format, states[0])), documentOf(pluginBlockOf(format, states[1])) };
    ASSERT_TRUE(documents[0].is_object());
    ASSERT_TRUE(documents[1].is_object());
    ASSERT_NE(documents[0]["FlatParams"], documents[1]["FlatParams"]);

    const auto plugin = loadPlugin(format);
    ASSERT_NE(plugin, nullptr);
    Host host(*plugin, 48000.0, 512, 22);

    std::atomic<bool> stateThreadRuns { true }, stateThreadDone { false };
    std::atomic<int> gets { 0 }, sets { 0 }, badGets { 0 };
    constexpr int minimumSets = 40;
    int last = 0;
    whileProcessing(host,
                    [&]
                    {
                        std::thread stateThread(
                            [&]
                            {
                                for (int i = 0; stateThreadRuns.load(); ++i)
                                {
                                    juce::MemoryBlock saved;
                                    plugin->getStateInformation(saved);
                                    ++gets;
                                    if (! documentOf(pluginBlockOf(format, saved)).is_object())
                                        ++badGets;
                                    last = i % 2;
                                    plugin->setStateInformation(states[last].getData(), (int) states[last].getSize());
                                    ++sets;
                                    juce::Thread::sleep(2);
                                }
                                stateThreadDone.store(true);
                            });
                        // The message loop runs meanwhile: the plug-in loads restored trees there, and
                        // JUCE's VST3 host locks it for every state call.
                        pumpMessages(runMilliseconds);
                        // A busy machine may give the state thread few turns: it runs on to a count.
                        Kesh::Testing::pumpUntil([&] { return sets.load() >= minimumSets; }, 60000);
                        stateThreadRuns.store(false);
                        // A state call may be waiting for the message loop.
                        Kesh::Testing::pumpUntil([&] { return stateThreadDone.load(); }, 30000);
                        stateThread.join();
                    });

    EXPECT_GE(sets.load(), minimumSets);
    EXPECT_EQ(badGets.load(), 0) << "of " << gets.load();
    host.expectSilentAfterTheEnd();

    // The run ended with the defaults set back by parameter; the state last set is still what a
    // restore of it gives.
    plugin->setStateInformation(states[last].getData(), (int) states[last].getSize());
    pumpMessages(1200);
    juce::MemoryBlock finalState;
    plugin->getStateInformation(finalState);
    const auto document = documentOf(pluginBlockOf(format, finalState));
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document["FlatParams"], documents[last]["FlatParams"]);
}

INSTANTIATE_TEST_SUITE_P(Bundles, WhileProcessing, testing::Values(Format::vst3, Format::lv2), formatName);

//==================================================================================================
struct Instances : testing::TestWithParam<Format>
{
};

int countThreads()
{
    return juce::File("/proc/self/task").getNumberOfChildFiles(juce::File::findDirectories);
}

TEST_P(Instances, FiftyMadePlayedAndDeletedInTurnLeaveNothingBehind)
{
    int threadsAfterFirst = 0;
    for (int i = 0; i < 50; ++i)
    {
        {
            const auto plugin = loadPlugin(GetParam());
            ASSERT_NE(plugin, nullptr) << "instance " << i;
            Host host(*plugin, 48000.0, 256, 100 + i);
            host.keyboard.eventsPerSecond = 400.0;
            for (int block = 0; block < 40; ++block)
                host.play(256);
            host.finish();
            EXPECT_EQ(host.ledger.countSounding(), 0) << "instance " << i << ": " << host.ledger.describeSounding();
            pumpMessages(5);
        }
        if (i == 0)
            threadsAfterFirst = countThreads();
    }
    pumpMessages(50);
    // A thread or two may come and go (JUCE's timer thread, a pool); one per instance may not.
    EXPECT_LE(countThreads(), threadsAfterFirst + 3);
}

INSTANTIATE_TEST_SUITE_P(Bundles, Instances, testing::Values(Format::vst3, Format::lv2), formatName);

//==================================================================================================
// Needs a display: CTest runs these on a private X server; without one they skip.

bool hasDisplay()
{
    const auto* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

struct EditorUnderX : testing::TestWithParam<Format>
{
};

TEST_P(EditorUnderX, OpenedAndClosedWhileProcessingAndParametersChange)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display";

    const auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    Host host(*plugin, 48000.0, 512, 31);

    int opened = 0;
    whileProcessing(host,
                    [&]
                    {
                        for (int round = 0; round < 6; ++round)
                        {
                            std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
                            ASSERT_NE(editor, nullptr);
                            editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
                            editor->setVisible(true);
                            ++opened;
                            changeParametersAtRandom(*plugin, 300, 40 + round);
                            // The host's window took the size of the plug-in's own editor.
                            EXPECT_GT(editor->getWidth(), 100);
                            closeEditor(editor);
                            pumpMessages(30);
                        }
                    });

    EXPECT_EQ(opened, 6);
    EXPECT_EQ(plugin->getActiveEditor(), nullptr);
    host.expectSilentAfterTheEnd();
}

INSTANTIATE_TEST_SUITE_P(Bundles, EditorUnderX, testing::Values(Format::vst3, Format::lv2), formatName);
} // namespace
