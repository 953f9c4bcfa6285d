/*
 * Gathers the wavetables in two steps: the constructor records only names and where each table
 * comes from, and loadTables later fills the tables in place. entries and sources correspond by
 * index. One atomic flag publishes the result: it is set after the last table is written and
 * getTable checks it first, so readers need no lock.
 */
#include "audio/wavetable/SampleList.h"

#include "audio/samples/ResampledBuffer.h"
#include "framework/binaries/Registry.h"
#include "framework/binaries/Resource.h"
#include "framework/singleton/Singleton.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Audio::WavetableSynth
{
juce::File SampleList::getUserFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDesktopDirectory).getChildFile(userFolderName);
}

SampleList& SampleList::getInstance()
{
    return Singleton::getInstance<SampleList>([] { return std::make_unique<SampleList>(getUserFolder()); });
}

SampleList* SampleList::getInstanceIfBuilt() noexcept
{
    return Singleton::getInstanceWithoutCreating<SampleList>();
}

SampleList::SampleList(const juce::File& userFolder)
{
    if (userFolder.isDirectory())
    {
        auto files = userFolder.findChildFiles(juce::File::findFiles, true, "*.wav");
        // The directory search has no defined order; sorting by path makes the list the same on
        // every start.
        std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
            return a.getFullPathName().compare(b.getFullPathName()) < 0;
        });

        for (const auto& file : files)
            add(file.getFileNameWithoutExtension(), { file, {} });
        // An existing folder without WAV files gives an empty list, not the built-in tables.
        return;
    }

    // The registry's map is ordered by code point, which is the list's order.
    for (const auto& [fileName, info] : Binaries::getNamespace(Binaries::Namespaces::wavetables))
        add(fileName, { {}, info });
}

void SampleList::add(const juce::String& name, Source source)
{
    // A second file of the same name keeps the first one's position and replaces its table.
    auto& table = getOrAdd(name);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        // The entry's index is found by the address of its table, which works because a deque does
        // not move its elements on push_back.
        if (&entries[i].table == &table)
        {
            if (sources.size() <= i)
                sources.resize(i + 1);
            sources[i] = std::move(source);
            return;
        }
    }
}

SubTable& SampleList::getOrAdd(const juce::String& name)
{
    for (auto& entry : entries)
        if (entry.name == name)
            return entry.table;

    entries.push_back({ name, SubTable { 0, 0 } });
    return entries.back().table;
}

juce::StringArray SampleList::getNames() const
{
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add(entry.name);
    return names;
}

void SampleList::loadInto(SubTable& table, const Source& source)
{
    // A default-constructed file means the table comes from the resource; the constructor fills in
    // one or the other.
    auto buffer = source.file != juce::File()
                      ? std::make_unique<Sampler::ResampledInternalBuffer>(source.file)
                      : std::make_unique<Sampler::ResampledInternalBuffer>(source.resource);
    // The samples are copied right after prepare, so the load must not be handed to the pool.
    buffer->loadOnPool = false;
    buffer->prepare(loadBlockSize, tableSampleRate);
    buffer->getLatest().copyTo(table);
}

void SampleList::loadTables()
{
    if (areTablesLoaded())
        return;

    const std::lock_guard<std::mutex> guard(loadLock);

    // Another thread may have finished the load while this one waited for the lock.
    if (areTablesLoaded())
        return;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto& table = entries[i].table;

        // Entries appended through getOrAdd after construction have no source: their table keeps
        // what the caller put in, and still goes through the level step below.
        if (i < sources.size())
            loadInto(table, sources[i]);

        const auto level = normalisingLevel(table);
        if (level > 0.0f)
            table.applyGain(1.0f - level);
    }

    // The tables are never written again: readers on any thread may use them from here on.
    loaded.store(true, std::memory_order_release);
}

const SubTable* SampleList::getTable(int position) const noexcept
{
    // The acquire in areTablesLoaded pairs with the release store in loadTables, so the samples
    // are complete before a pointer to them is handed out.
    if (! areTablesLoaded() || ! juce::isPositiveAndBelow(position, (int) entries.size()))
        return nullptr;
    return &entries[(size_t) position].table;
}

size_t SampleList::getTableBytes() const noexcept
{
    size_t bytes = 0;
    // The factors are widened before multiplying, so a large table cannot overflow int. Tables
    // still at 0 by 0 add nothing.
    for (const auto& entry : entries)
        bytes += (size_t) entry.table.getNumChannels() * (size_t) entry.table.getNumSamples() * sizeof(float);
    return bytes;
}

float SampleList::normalisingLevel(const juce::AudioBuffer<float>& table) noexcept
{
    const auto numSamples = table.getNumSamples();
    if (table.getNumChannels() <= 0 || numSamples <= 0 || table.hasBeenCleared())
        return 0.0f;

    auto level = 0.0f;
    for (int c = 0; c < table.getNumChannels(); ++c)
    {
        const auto* samples = table.getReadPointer(c);
        // A double sum keeps its precision over the long tables that 1.92 MHz gives.
        double sum = 0.0;
        for (int i = 0; i < numSamples; ++i)
            sum += (double) samples[i] * (double) samples[i];
        // The loudest channel decides, so the whole table has one level: channels with an RMS of
        // 0.2 and 0.5 give 0.5.
        level = std::max(level, (float) std::sqrt(sum / (double) numSamples));
    }
    return level;
}
} // namespace Kesh::Audio::WavetableSynth
