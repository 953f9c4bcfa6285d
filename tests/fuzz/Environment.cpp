#include "tests/fuzz/Harness.h"

#include "framework/events/GarbageCollector.h"
#include "framework/singleton/Singleton.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace juce
{
// JUCE's own Linux plug-in message thread runs the queue through this; it dispatches one pending
// message and returns false when there is none.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Kesh::Fuzz
{
namespace
{
struct Scratch
{
    Scratch()
        // A name no other process can pick: parallel runs (CTest, several fuzzers) must never share it.
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("velorin-fuzz-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~Scratch() { folder.deleteRecursively(); }

    juce::File folder;
};

Scratch& scratch()
{
    static Scratch instance;
    return instance;
}
} // namespace

void initialise()
{
    // Never shut down: libFuzzer leaves through exit(), and the loaders' singletons may still
    // refer to the message manager then.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    scratch();
}

void drainMessages()
{
    // Bounded: a job that posts itself again must not hold the fuzzer here.
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
}

void finishInput()
{
    drainMessages();

    // The collector frees what it holds on a timer a second later; without this every input would
    // look as if it leaked and libFuzzer would run its leak scan after each one. Nothing of the
    // input is alive any more and no audio thread runs here, so swapping in a fresh collector
    // (constructed in place, so that no second shutdown deleter is registered) frees exactly what
    // its sweep would.
    auto& collector = Singleton::Holder<Events::GarbageCollector>::instance;
    if (collector != nullptr)
    {
        auto previous = std::move(collector);
        collector = std::make_unique<Events::GarbageCollector>();
        previous.reset();
    }
}

juce::File getScratchFolder()
{
    return scratch().folder;
}

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz: guarantee broken: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

const std::vector<Target>& getTargets()
{
    static const std::vector<Target> targets {
        { "state_blob", loadStateBlob, makeStateBlobSeeds, mutateStateBlob },
        { "preset", loadPreset, makePresetSeeds, nullptr },
        { "sound_preset", loadSoundPreset, makeSoundPresetSeeds, nullptr },
        { "midi_file", loadMidiFile, makeMidiFileSeeds, nullptr },
        { "zelq", loadZelq, makeZelqSeeds, nullptr },
    };
    return targets;
}

const Target* findTarget(const juce::String& name)
{
    for (const auto& target : getTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}
} // namespace Kesh::Fuzz
