#pragma once

#include "audio/wavetable/SubTable.h"
#include "framework/binaries/BinaryInfo.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace Kesh::Audio::WavetableSynth
{
// The named wavetables the oscillators choose from, in load order: the WAV files of the user's
// wavetable folder when that folder exists, else the built-in "Wavetables" resources in code-point
// order of their file names.
//
// The names are listed when the list is made; the tables themselves are read, resampled to
// 1.92 MHz and normalised only by loadTables, which the voices call when they are first prepared.
// An edition that never renders audio (the plug-in) therefore never pays for them.
class SampleList
{
public:
    struct Entry
    {
        // The resource's file name ("Basics - Sine.wav"), or a user file's name without extension.
        juce::String name;
        // Empty until the tables are loaded.
        SubTable table { 0, 0 };
    };

    static constexpr const char* userFolderName = "TarnwellWavetables";
    static constexpr double tableSampleRate = 1920000.0;
    static constexpr int loadBlockSize = 1024;

    // The user's wavetable folder, directly on the desktop. Not created here.
    static juce::File getUserFolder();

    // The process-wide list, listed on the first call (the synthesiser parameters' construction,
    // message thread) from getUserFolder(), deleted at shutdown. Later calls only take the
    // singleton's short creation flag.
    static SampleList& getInstance();

    // The process-wide list if it exists, else null. Never creates or waits: for the audio thread.
    static SampleList* getInstanceIfBuilt() noexcept;

    // Lists the WAV files of userFolder and all its subfolders (sorted by path, so that of two
    // files with one name the later path wins) when the folder exists, else the built-in tables.
    // Reads no audio.
    explicit SampleList(const juce::File& userFolder);

    SampleList(const SampleList&) = delete;
    SampleList& operator=(const SampleList&) = delete;

    // Message thread, before loadTables: the table of the entry with that exact name (the first
    // one), or of a new entry appended at the end.
    SubTable& getOrAdd(const juce::String& name);

    int size() const noexcept { return (int) entries.size(); }
    bool isEmpty() const noexcept { return entries.empty(); }
    const Entry& operator[](int position) const { return entries[(size_t) position]; }
    auto begin() const noexcept { return entries.cbegin(); }
    auto end() const noexcept { return entries.cend(); }
    juce::StringArray getNames() const;

    // Not for the audio thread. Reads, resamples and normalises every table, once: later calls
    // (and calls from other threads while it runs, which wait) return with the tables loaded.
    void loadTables();

    // Any thread: whether loadTables has finished.
    bool areTablesLoaded() const noexcept { return loaded.load(std::memory_order_acquire); }

    // Any thread, audio thread included (no lock, no allocation): the table at that position once
    // the tables are loaded; null before, or for a position outside the list.
    const SubTable* getTable(int position) const noexcept;

    // Bytes of sample memory held by the loaded tables.
    size_t getTableBytes() const noexcept;

    // The largest RMS over the buffer's channels; 0 for a buffer without channels or samples or
    // one marked clear.
    static float normalisingLevel(const juce::AudioBuffer<float>& table) noexcept;

private:
    // Where an entry's table comes from until it is loaded.
    struct Source
    {
        juce::File file;
        Binaries::BinaryInfo resource;
    };

    void add(const juce::String& name, Source source);
    static void loadInto(SubTable& table, const Source& source);

    std::deque<Entry> entries; // references stay valid as entries are appended
    std::vector<Source> sources;
    std::mutex loadLock;
    std::atomic<bool> loaded { false };
};
} // namespace Kesh::Audio::WavetableSynth
