/*
 * Checks how a processor saves and restores its state when the calls come from the message thread
 * and from host threads. Documents become blocks through blobFor or savedState, go in with
 * setState, come back from getStateInformation and are compared as JSON. A restore has two steps:
 * flat parameter values apply on the calling thread, while the tree loads on the message thread,
 * queued in PresetTask when the call came from elsewhere. The tests run on the message thread, so
 * queued loads and timed cache refreshes happen only while a test pumps messages or triggers them
 * itself.
 */
#include "framework/json/JsonFiles.h"
#include "plugin/state/PresetCacher.h"
#include "plugin/state/PresetTask.h"
#include "plugin/state/StateBlob.h"
#include "tests/plugin/processor/ShellFixture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <thread>

namespace
{
using namespace Kesh::Testing::Shell;
using namespace Kesh::Audio::Plugin;
using Kesh::Testing::pumpMessages;
using Kesh::Testing::pumpUntil;

// The type decides how a save from a host thread is answered: the plug-in answers from its cache
// without waiting, the standalone has the message thread capture the state, so that thread's loop
// must run.
constexpr auto plugIn = juce::AudioProcessor::wrapperType_VST3;
constexpr auto standalone = juce::AudioProcessor::wrapperType_Undefined;

// Takes partial documents too, so a test can restore just the members it names and watch what the
// processor keeps for the rest.
juce::MemoryBlock blobFor(const nlohmann::json& document)
{
    juce::MemoryBlock block;
    copyJsonToBinary(Kesh::Json::toText(document, 0), block);
    return block;
}

nlohmann::json documentOf(const juce::MemoryBlock& block)
{
    return readJsonFromBinary(block.getData(), (int) block.getSize());
}

// The calling thread matters: on the message thread the tree is loaded before this returns, on
// another one it stays queued in PresetTask until the next tick.
void setState(juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), (int) block.getSize());
}

// Runs f on a thread of its own, like a host thread, while this (the message) thread does not run
// its loop. Fails instead of hanging when f waits for the message thread.
template <typename F>
void onHostThreadWhileMessageThreadIsBusy(F&& f)
{
    // launch::async forces a real second thread. The default policy may defer f until get(), and
    // then wait_for would not report it ready at all.
    auto done = std::async(std::launch::async, std::forward<F>(f));
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the host thread waited for the busy message thread";
        // With the failure noted, the loop runs so that f gets the message thread it waits for.
        // Otherwise get() below would block for good.
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            pumpMessages(10);
    }
    done.get();
}

float valueOf(juce::AudioProcessor& processor, const char* id)
{
    return hostParameter(processor, id).getValue();
}

// A saved state of a processor holding these values.
juce::MemoryBlock savedState(float gain, const char* mode, const char* notes)
{
    auto source = makeProcessor(standalone);
    hostParameter(*source, "Gain").setValue(gain);
    auto& modeParameter = hostParameter(*source, "Mode");
    modeParameter.setValue(modeParameter.getValueForText(mode));
    source->testState().notes = notes;
    juce::MemoryBlock block;
    source->getStateInformation(block);
    return block;
}

// Nothing is pumped between setState and the checks, so a tree load left for a later tick would
// still show the old notes and no load.
TEST(HostState, RestoreOnTheMessageThreadAppliesFlatValuesAndTreeAtOnce)
{
    const auto block = savedState(0.8f, "C", "restored");
    for (const auto type : { standalone, plugIn })
    {
        auto processor = makeProcessor(type);
        setState(*processor, block);
        EXPECT_FLOAT_EQ(valueOf(*processor, "Gain"), 0.8f);
        EXPECT_EQ(hostParameter(*processor, "Mode").getCurrentValueAsText(), "C");
        EXPECT_EQ(processor->testState().notes, "restored");
        EXPECT_EQ(processor->testState().loads, 1);

        juce::MemoryBlock again;
        processor->getStateInformation(again);
        EXPECT_EQ(documentOf(again), documentOf(block)) << "a restored state saves as it was";
    }
}

// Reading before and after the loop runs tells the two steps apart: Gain is already 0.6 while
// notes still holds its default "none".
TEST(HostState, RestoreFromAHostThreadAppliesFlatValuesNowAndTheTreeAtTheNextTick)
{
    for (const auto type : { standalone, plugIn })
    {
        auto processor = makeProcessor(type);
        const auto block = savedState(0.6f, "B", "from host");

        onHostThreadWhileMessageThreadIsBusy([&] { setState(*processor, block); });
        EXPECT_FLOAT_EQ(valueOf(*processor, "Gain"), 0.6f);
        EXPECT_EQ(processor->testState().notes, "none") << "the tree waits for the message thread";

        EXPECT_TRUE(pumpUntil([&] { return processor->testState().notes == "from host"; }, 1000));
        EXPECT_EQ(hostParameter(*processor, "Mode").getCurrentValueAsText(), "B");
    }
}

// Gain 0.4 comes only from the first block and Mode 1.0 only from the second. The queued tree has
// Notes "second" over "first" and keeps the first's Label, and one load of that merged tree leaves
// loads at 1.
TEST(HostState, TwoQuickHostRestoresLoadOnceWithTheNewerLaidOverTheOlder)
{
    auto processor = makeProcessor(plugIn);
    // The first sets only Gain, the second only Mode: both flat steps must have run. The second
    // lacks the first's label (an older version's state): loading both in turn keeps it.
    const auto first = blobFor({ { "FlatParams", { { "Gain", 0.4 } } }, { "Notes", "first" }, { "Label", "of the first" } });
    const auto second = blobFor({ { "FlatParams", { { "Mode", 1.0 } } }, { "Notes", "second" } });

    juce::MemoryBlock savedBeforeTheLoad;
    onHostThreadWhileMessageThreadIsBusy([&] {
        setState(*processor, first);
        setState(*processor, second);
        // Asked with the load still queued, so the answer has to come from the cache, with both
        // restores already laid over it.
        processor->getStateInformation(savedBeforeTheLoad);
    });
    EXPECT_FLOAT_EQ(valueOf(*processor, "Gain"), 0.4f);
    EXPECT_FLOAT_EQ(valueOf(*processor, "Mode"), 1.0f);

    pumpMessages(50);
    EXPECT_EQ(processor->testState().notes, "second");
    EXPECT_EQ(processor->testState().label, "of the first");
    EXPECT_EQ(processor->testState().loads, 1);

    // The host thread asking before the load was told the same.
    const auto before = documentOf(savedBeforeTheLoad);
    EXPECT_EQ(before.value("Notes", ""), "second");
    EXPECT_EQ(before.value("Label", ""), "of the first");
}

// PresetTask is one queue shared by the instances. Restores merge only for the same processor, so
// the second entry must neither replace the first nor be laid over it.
TEST(HostState, RestoresOfTwoInstancesWithinOneTickAreBothLoaded)
{
    auto a = makeProcessor(plugIn);
    auto b = makeProcessor(plugIn);
    onHostThreadWhileMessageThreadIsBusy([&] {
        setState(*a, blobFor({ { "Notes", "for a" } }));
        setState(*b, blobFor({ { "Notes", "for b" } }));
    });
    pumpMessages(50);
    EXPECT_EQ(a->testState().notes, "for a");
    EXPECT_EQ(b->testState().notes, "for b");
}

TEST(HostState, HostThreadReadsWhileTheMessageThreadIsBusyNeverWait)
{
    auto processor = makeProcessor(plugIn);
    const auto block = savedState(0.2f, "B", "cached");

    const auto initialCapture = SharedBase::createStateJson(*processor);
    juce::MemoryBlock beforeAnyChange, afterRestore;
    onHostThreadWhileMessageThreadIsBusy([&] {
        processor->getStateInformation(beforeAnyChange);
        setState(*processor, block);
        // Changed after the restore: the answer carries current flat values.
        hostParameter(*processor, "OSC-1-Level").setValue(0.9f);
        processor->getStateInformation(afterRestore);
    });

    // From construction on the cache holds the whole state.
    EXPECT_EQ(documentOf(beforeAnyChange), initialCapture);

    auto expected = documentOf(block);
    // A save widens the parameter's float to double, so the expected number is made the same way:
    // 0.9f widens to about 0.89999998, which the literal 0.9 would not equal.
    expected["FlatParams"]["OSC-1-Level"] = (double) valueOf(*processor, "OSC-1-Level");
    EXPECT_EQ(documentOf(afterRestore), expected);
}

TEST(HostState, ASaveRightAfterARestoreGivesThePluginsStateNeverTheRawBlob)
{
    // The restored blob lacks most of the state; what it lacks, the plug-in keeps.
    auto processor = makeProcessor(plugIn);
    processor->testState().notes = "kept";
    auto& mode = hostParameter(*processor, "Mode");
    mode.setValue(mode.getValueForText("C"));
    processor->getPresetCacher()->refresh();
    const auto before = SharedBase::createStateJson(*processor);

    // "Params" present but without "Mode": the load resets Mode's text, which no overlay of the
    // documents can know, so the answer after the load shows whether the cache took a capture.
    const auto restored = nlohmann::json { { "FlatParams", { { "Gain", 0.9 } } }, { "Params", { { "OSC 1", nlohmann::json::object() } } } };
    juce::MemoryBlock atOnce;
    onHostThreadWhileMessageThreadIsBusy([&] {
        setState(*processor, blobFor(restored));
        processor->getStateInformation(atOnce);
    });

    // The restored "Params" holds only an empty "OSC 1", and merging goes down into nested
    // objects, so the captured "Params" survives with Mode's "C". Replacing it as one member would
    // lose that. "FlatParams" is built anew because Gain has already moved to 0.9.
    auto expected = before;
    expected["FlatParams"] = SharedBase::createFlatParams(processor->getParameters());
    EXPECT_EQ(documentOf(atOnce), expected) << "the last capture with the restored members over it";

    // The deferred load, and a host thread asking before any refresh could have run.
    PresetTask::get().runPending(processor.get());
    ASSERT_EQ(processor->testState().notes, "kept");
    juce::MemoryBlock afterLoad;
    onHostThreadWhileMessageThreadIsBusy([&] { processor->getStateInformation(afterLoad); });
    // A cache still holding the overlay would answer "C" for Mode and differ from this fresh
    // capture. No message was pumped after runPending, so the load itself must have renewed the
    // snapshot.
    EXPECT_EQ(documentOf(afterLoad), SharedBase::createStateJson(*processor));
    EXPECT_EQ(documentOf(afterLoad)["Notes"], "kept");
}

// The cache must refuse a too old document by the same rule as the loader. Otherwise a save before
// the tick would hand the host "too old", which the processor does not take.
TEST(HostState, ARestoreTheLoaderWouldNotReadLeavesTheCachedState)
{
    struct OldState : TestState
    {
        Kesh::Version getMinimumVersion() const override { return Kesh::Version::fromString("1.0.0"); }
    };
    struct OldProcessor : Plugin::Processor<OldState>
    {
    };
    // JUCE gives this type to processors constructed on this thread until it is set again, so it
    // goes back to standalone right after the construction.
    juce::AudioProcessor::setTypeOfNextNewPlugin(plugIn);
    OldProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin(standalone);
    processor.getStateRef().notes = "current";
    processor.getPresetCacher()->refresh();

    juce::MemoryBlock answer;
    onHostThreadWhileMessageThreadIsBusy([&] {
        setState(processor, blobFor({ { "version", "0.9.0" }, { "Notes", "too old" } }));
        processor.getStateInformation(answer);
    });
    EXPECT_EQ(documentOf(answer)["Notes"], "current");
    pumpMessages(30);
    EXPECT_EQ(processor.getStateRef().notes, "current");
}

// The saving thread blocks until the message thread captures for it, so the loop has to run
// meanwhile. Calling done.get() without pumping first would leave the two threads waiting for each
// other.
TEST(HostState, StandaloneCaptureFromAnotherThreadRunsOnTheMessageThread)
{
    auto processor = makeProcessor(standalone);
    processor->testState().notes = "captured";
    juce::MemoryBlock block;
    auto done = std::async(std::launch::async, [&] { processor->getStateInformation(block); });
    EXPECT_TRUE(pumpUntil([&] { return done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 5000));
    done.get();
    EXPECT_EQ(documentOf(block)["Notes"], "captured");
}

// A save on the message thread runs the processor's queued load first. Without that the host would
// get the state from before its own restore.
TEST(HostState, StateRequestRunsARestoreQueuedJustBefore)
{
    for (const auto type : { standalone, plugIn })
    {
        auto processor = makeProcessor(type);
        const auto block = savedState(0.5f, "C", "queued");
        onHostThreadWhileMessageThreadIsBusy([&] { setState(*processor, block); });
        ASSERT_TRUE(PresetTask::get().hasPending(processor.get()));

        // The message thread asks before the next tick.
        juce::MemoryBlock answer;
        processor->getStateInformation(answer);
        EXPECT_EQ(documentOf(answer)["Notes"], "queued");
        EXPECT_EQ(processor->testState().notes, "queued");
        EXPECT_FALSE(PresetTask::get().hasPending(processor.get()));

        // A further tick must not load the restore again: its entry left the queue when the save
        // ran it.
        pumpMessages(30);
        EXPECT_EQ(processor->testState().notes, "queued");
        EXPECT_EQ(processor->testState().loads, 1);
    }
}

// true becomes 1, false 0 and the integer 1 becomes 1.0. The text "0.1", the unknown id and Bypass
// change nothing, and none of them keeps the members beside it from being applied.
TEST(HostState, FlatParamsTakeNumbersAndBoolsAndIgnoreEverythingElse)
{
    auto processor = makeProcessor(standalone);
    hostParameter(*processor, "OSC-1-Level").setValue(0.7f);
    const auto level = valueOf(*processor, "OSC-1-Level");
    hostParameter(*processor, "Gain").setValue(1.0f);

    setState(*processor, blobFor({ { "FlatParams",
                                      { { "OSC-1-Enable", true },
                                        { "Gain", false },
                                        { "Mode", 1 },
                                        { "OSC-1-Level", "0.1" },
                                        { "Nobody", 0.5 },
                                        { "Bypass", 1.0 } } } }));
    EXPECT_EQ(valueOf(*processor, "OSC-1-Enable"), 1.0f);
    EXPECT_EQ(valueOf(*processor, "Gain"), 0.0f);
    EXPECT_EQ(valueOf(*processor, "Mode"), 1.0f);
    EXPECT_EQ(valueOf(*processor, "OSC-1-Level"), level) << "a text member leaves its parameter";
    EXPECT_EQ(processor->getBypassParameter()->getValue(), 0.0f) << "bypass is no host parameter";

    // Without a usable "FlatParams" only the flat step is skipped.
    setState(*processor, blobFor({ { "FlatParams", { 1, 2 } }, { "Notes", "tree only" } }));
    // Still the 0 from the restore above: { 1, 2 } becomes a JSON array, which has no ids to look
    // up, while Notes in the same block is loaded.
    EXPECT_EQ(valueOf(*processor, "Gain"), 0.0f);
    EXPECT_EQ(processor->testState().notes, "tree only");
}

TEST(HostState, FlatValuesAreKeptToTheNormalisedRangeAndNonFiniteOnesSkipped)
{
    // A bool parameter stores whatever it is given: unchecked, the host would read 7 back and the
    // next save would write it again.
    struct Case
    {
        double member;
        float expected; // < 0: the value the parameter had
    };
    const auto infinity = std::numeric_limits<double>::infinity();
    // 7 is held to 1, -3 to 0, 0.75 passes, and infinities and NaN leave the 0.5 set beforehand.
    // 1e300 is finite as a double and so ends at 1; judged after narrowing to float it would count
    // as infinite and be skipped.
    const Case cases[] = { { 7.0, 1.0f },       { -3.0, 0.0f },       { 0.75, 0.75f },
                           { 1e300, 1.0f },     { -0.5, 0.0f },       { infinity, -1.0f },
                           { -infinity, -1.0f }, { std::nan(""), -1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.member);
        auto processor = makeProcessor(plugIn);
        for (const auto* id : { "Gain", "OSC-1-Enable" })
            hostParameter(*processor, id).setValue(0.5f);
        // Called directly, because JSON text has no form for infinity or NaN, so a state block
        // could not carry them.
        SharedBase::applyFlatParams(processor->getParameters(),
                                    { { "FlatParams", { { "Gain", c.member }, { "OSC-1-Enable", c.member } } } });

        for (const auto* id : { "Gain", "OSC-1-Enable" })
            EXPECT_FLOAT_EQ(valueOf(*processor, id), c.expected >= 0.0f ? c.expected : 0.5f) << id;

        juce::MemoryBlock saved;
        processor->getStateInformation(saved);
        const auto document = documentOf(saved);
        for (const auto& [id, value] : document["FlatParams"].items())
            EXPECT_TRUE(value.get<double>() >= 0.0 && value.get<double>() <= 1.0) << id << " saved as " << value;
    }

    // The same through a state block: out-of-range numbers in its text are kept to the range.
    auto processor = makeProcessor(plugIn);
    setState(*processor, blobFor({ { "FlatParams", { { "OSC-1-Enable", 7 }, { "Gain", -3 } } } }));
    EXPECT_EQ(valueOf(*processor, "OSC-1-Enable"), 1.0f);
    EXPECT_EQ(valueOf(*processor, "Gain"), 0.0f);
}

TEST(HostState, LoadTellsTheHostEverythingChanged)
{
    struct Host : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
        {
            // Counts only notices with all four flags set, so a narrower one sent along the way
            // does not add to the total.
            if (details.latencyChanged && details.parameterInfoChanged && details.programChanged
                && details.nonParameterStateChanged)
                ++notices;
        }
        int notices = 0;
    } host;

    auto processor = makeProcessor(plugIn);
    processor->addListener(&host);
    setState(*processor, blobFor({ { "Notes", "x" } }));
    EXPECT_EQ(host.notices, 1);
    // An empty object loads nothing and so tells nothing.
    setState(*processor, blobFor(nlohmann::json::object()));
    EXPECT_EQ(host.notices, 1);
    processor->removeListener(&host);
}

TEST(HostState, CacheFollowsEveryChangeWithinFiftyMilliseconds)
{
    struct Case
    {
        const char* name;
        std::function<void(juce::AudioProcessor&)> announce;
    };
    const Case cases[] = {
        // A parameter change reaching the processor's listeners, as from the editor.
        { "parameter change", [](juce::AudioProcessor& p) { hostParameter(p, "Mode").setValueNotifyingHost(0.5f); } },
        // A change of anything else, told to the host.
        { "non-parameter change",
          [](juce::AudioProcessor& p)
          { p.updateHostDisplay(juce::AudioProcessor::ChangeDetails {}.withNonParameterStateChanged(true)); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto processor = makeProcessor(plugIn);
        // Lets refreshes still due from construction run out. One arriving after the edit would
        // pass the test without the announcement.
        pumpMessages(30);
        processor->testState().notes = "edited";
        c.announce(*processor);
        pumpMessages(60);

        juce::MemoryBlock block;
        // join() blocks the message thread, so the answer has to come from a snapshot taken during
        // the pumping above.
        std::thread([&] { processor->getStateInformation(block); }).join();
        EXPECT_EQ(documentOf(block)["Notes"], "edited");
    }
}

TEST(HostState, ProcessorDeletedWithARestoreWaitingLoadsNothing)
{
    auto processor = makeProcessor(plugIn);
    const auto* address = processor.get();
    onHostThreadWhileMessageThreadIsBusy([&] { setState(*processor, blobFor({ { "Notes", "late" } })); });
    ASSERT_TRUE(PresetTask::get().hasPending(address));
    processor.reset();
    EXPECT_FALSE(PresetTask::get().hasPending(address));
    // An entry left behind would make this tick load into a deleted processor.
    pumpMessages(30);
}

// The host thread alternates between two complete states and saves after each restore, while this
// thread changes a parameter, captures and runs the queued loads.
TEST(HostState, HostThreadsSavingAndRestoringWhileTheMessageThreadEditsNeitherWaitNorBreak)
{
    auto processor = makeProcessor(plugIn);
    const auto blockA = savedState(0.1f, "A", "a");
    const auto blockB = savedState(0.9f, "C", "b");
    std::atomic<bool> stop { false };
    std::atomic<int> badAnswers { 0 };

    auto host = std::async(std::launch::async, [&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            setState(*processor, i % 2 == 0 ? blockA : blockB);
            juce::MemoryBlock answer;
            processor->getStateInformation(answer);
            const auto document = documentOf(answer);
            if (! document.is_object() || ! document["FlatParams"].is_object())
                ++badAnswers;
        }
    });

    // The message thread edits, refreshes the cache and runs the deferred loads meanwhile.
    const auto end = juce::Time::getMillisecondCounter() + 400;
    while (juce::Time::getMillisecondCounter() < end)
    {
        hostParameter(*processor, "OSC-1-Level").setValueNotifyingHost(0.3f);
        processor->getPresetCacher()->refresh();
        pumpMessages(5);
    }
    stop = true;
    EXPECT_EQ(host.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    host.get();
    EXPECT_EQ(badAnswers.load(), 0);

    pumpMessages(30);
    // Which of the two came last depends on when the host thread saw stop, so both are right. The
    // default "none" would mean that no load ran.
    EXPECT_TRUE(processor->testState().notes == "a" || processor->testState().notes == "b");
}

// The cache on its own: one reader holding entries between reads, stores in between.
TEST(PresetCacher, ReaderAlwaysGetsTheNewestStoredDocument)
{
    ProcessorBase processor;
    // This cache is not started, so the capture function stays idle and the documents read below
    // are those given to store().
    PresetCacher cacher(processor, [] { return nlohmann::json(); });
    EXPECT_TRUE(cacher.read().is_null());

    // Between two reads the entry the reader holds is overtaken by one to seven stores. Twelve
    // rounds repeat each rhythm, so that any reused storage comes round again.
    for (const int storesPerRead : { 1, 2, 3, 4, 5, 7 })
    {
        SCOPED_TRACE(storesPerRead);
        for (int round = 0; round < 12; ++round)
        {
            nlohmann::json last;
            for (int i = 0; i < storesPerRead; ++i)
            {
                last = { { "round", round }, { "store", i } };
                cacher.store(last);
            }
            ASSERT_EQ(cacher.read(), last);
            ASSERT_EQ(cacher.read(), last) << "nothing new: the same document again";
        }
    }
}

TEST(PresetCacher, CaptureOverlappingARestoreDoesNotHideIt)
{
    ProcessorBase processor;
    // The capture function has to reach the cache that is built with it, so the pointer is filled
    // in after construction, and before start() lets captures run.
    PresetCacher* self = nullptr;
    PresetCacher cacher(processor, [&] {
        // A host restore lands while the message thread captures the older state.
        self->store({ { "Notes", "restored" } });
        return nlohmann::json { { "Notes", "older" } };
    });
    self = &cacher;
    cacher.start();
    // The capture runs on this thread and the store of "restored" falls inside it, so the "older"
    // document it returns must be dropped. Keeping whichever arrives last would hide the restore
    // from the next save.
    cacher.refresh();
    EXPECT_EQ(cacher.read(), nlohmann::json({ { "Notes", "restored" } }));
}

TEST(PresetCacher, CapturesOnlyBetweenStartAndStopAndStopWaitsForOneUnderWay)
{
    ProcessorBase processor;
    std::atomic<int> captures { 0 };
    // A gate inside the capture: inCapture tells that one has begun, and release lets it end.
    std::atomic<bool> inCapture { false }, release { false };
    PresetCacher cacher(processor, [&] {
        inCapture = true;
        while (! release.load())
            std::this_thread::yield();
        inCapture = false;
        return nlohmann::json { { "capture", ++captures } };
    });

    release = true;
    cacher.refresh();
    EXPECT_EQ(captures.load(), 0) << "before start";
    cacher.start();
    cacher.refresh();
    EXPECT_EQ(cacher.read(), nlohmann::json({ { "capture", 1 } }));

    // A capture under way on one thread: stop on another returns only once it is over.
    release = false;
    auto capture = std::async(std::launch::async, [&] { cacher.refresh(); });
    // inCapture went back to false at the end of the first capture, so true here means that the
    // second is held at the gate.
    ASSERT_TRUE(pumpUntil([&] { return inCapture.load(); }, 5000));
    std::atomic<bool> stopped { false };
    auto stopper = std::async(std::launch::async, [&] {
        cacher.stop();
        stopped = true;
    });
    pumpMessages(50);
    EXPECT_FALSE(stopped.load());
    // The gate has to open before the joins below: the capture spins until then, and stop() waits
    // for the capture.
    release = true;
    capture.get();
    stopper.get();
    EXPECT_EQ(captures.load(), 2);

    cacher.refresh();
    EXPECT_EQ(captures.load(), 2) << "after stop";
    EXPECT_EQ(cacher.read(), nlohmann::json({ { "capture", 2 } })) << "the last snapshot still answers";
}

// Made off the message thread, as LV2 hosts make plug-in instances while the plug-in's message
// thread runs its timers; a change on the message thread during construction asks for a refresh.
struct SlowToBuildState : TestState
{
    void loadDefault() override
    {
        TestState::loadDefault();
        // Reaches the processor's listeners from the message thread only.
        juce::MessageManager::callAsync([this] { params.mode.parameter->setValueNotifyingHost(0.5f); });
        // Holds the construction open for 150 ms, in which the message thread can handle the
        // change just posted and any refresh it asks for.
        juce::Thread::sleep(150);
    }

    void reflectContent(Kesh::ReflectorBase& reflector) override
    {
        // The processor is set once the state is complete. (The class's "Init" snapshot, a preset,
        // is taken while it is made.)
        if (! reflector.isLoading() && reflector.mode == Kesh::ReflectorBase::instanceMode && processor == nullptr)
            ++capturesOfAnIncompleteState;
        TestState::reflectContent(reflector);
    }

    // Atomic, as a wrong capture would count on the message thread while another thread is still
    // building the state.
    std::atomic<int> capturesOfAnIncompleteState { 0 };
};

TEST(HostState, NoCaptureReadsAnInstanceStillBeingMadeOnAnotherThread)
{
    // JUCE keeps the wrapper type per thread, so it is set and reset on the thread that makes the
    // processor.
    auto made = std::async(std::launch::async, [] {
        juce::AudioProcessor::setTypeOfNextNewPlugin(plugIn);
        auto processor = std::make_unique<Plugin::Processor<SlowToBuildState>>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(standalone);
        return processor;
    });
    // Pumping is what runs the posted change and the timers while the other thread sleeps in
    // loadDefault. A plain wait would leave the overlap untested.
    EXPECT_TRUE(pumpUntil([&] { return made.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 5000));
    auto processor = made.get();
    EXPECT_EQ(processor->getStateRef().capturesOfAnIncompleteState.load(), 0);

    // Complete, it is captured at once.
    juce::MemoryBlock block;
    std::thread([&] { processor->getStateInformation(block); }).join();
    EXPECT_EQ(documentOf(block)["Notes"], "none");
}
} // namespace
