#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The fuzzed loaders. Each target feeds one input to the loader the way the product receives such
// bytes, then checks what a sound loader guarantees (beyond not crashing) and aborts when that does
// not hold. The same functions serve libFuzzer (fuzz_<target>), the corpus replay and the seed
// writer (fuzz_seeds). Everything runs on the calling thread, which must be JUCE's message thread
// (see initialise).
namespace Kesh::Fuzz
{
// Makes the calling thread the message thread and keeps the loaders' files in a temporary folder
// of this process. Call once, first.
void initialise();

// Runs every message posted so far (loaders post jobs for later), so that nothing piles up from
// input to input.
void drainMessages();

// Ends one input: runs the posted messages and frees what the garbage collector still holds of it.
void finishInput();

// The process's scratch folder (removed at exit).
juce::File getScratchFolder();

// Stops the process with the message when a guarantee does not hold: the fuzzer records the input.
void require(bool condition, const char* what);

// Each returns whether the loader accepted the input (the seeds must all be accepted).
bool loadStateBlob(const std::uint8_t* data, std::size_t size);   // "state_blob": host state "VC2!"
bool loadPreset(const std::uint8_t* data, std::size_t size);      // "preset": arpeggiator preset file
bool loadSoundPreset(const std::uint8_t* data, std::size_t size); // "sound_preset": synthesiser sound file
bool loadMidiFile(const std::uint8_t* data, std::size_t size);    // "midi_file": a user's MIDI file
bool loadZelq(const std::uint8_t* data, std::size_t size);        // "zelq": a Zelq audio file

struct Seed
{
    juce::String fileName;
    juce::MemoryBlock bytes;
};

// Valid inputs written by the product's own savers.
std::vector<Seed> makeStateBlobSeeds();
std::vector<Seed> makePresetSeeds();
std::vector<Seed> makeSoundPresetSeeds();
std::vector<Seed> makeMidiFileSeeds();
std::vector<Seed> makeZelqSeeds();

// Mutates a state block with libFuzzer's mutator and then, for every other input, rewrites the
// length field to the text's length: otherwise nearly every insertion leaves the text cut short by
// the old length and the JSON behind it is never reached.
std::size_t mutateStateBlob(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed);

struct Target
{
    const char* name; // the corpus folder under tests/fuzz/corpus and the fuzzer's suffix
    bool (*load)(const std::uint8_t*, std::size_t);
    std::vector<Seed> (*makeSeeds)();
    // Null: libFuzzer's own mutations.
    std::size_t (*mutate)(std::uint8_t*, std::size_t, std::size_t, unsigned int) = nullptr;
};

const std::vector<Target>& getTargets();
const Target* findTarget(const juce::String& name);
} // namespace Kesh::Fuzz
