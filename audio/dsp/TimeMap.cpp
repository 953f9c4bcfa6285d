/*
 * Holds the table that turns a synced division's index into beats and supplies the names for the
 * parameter's choices.
 */
#include "audio/dsp/TimeMap.h"

#include "framework/singleton/Singleton.h"

namespace Kesh::Audio::AnalogDelay
{
// Row order is the choice index, so moving a row changes what a given index means and which
// division defaultIndex picks.
TimeMap::TimeMap()
    : entries { { "1/2", 2.0 },    { "1/4D", 1.5 },    { "1/4", 1.0 },   { "1/8D", 0.75 },
                { "1/8", 0.5 },    { "1/16D", 0.375 }, { "1/16", 0.25 }, { "1/32", 0.125 } }
{
}

TimeMap& TimeMap::getInstance()
{
    return Singleton::getInstance<TimeMap>();
}

double TimeMap::getBeats(int index) const noexcept
{
    return entries[(size_t) juce::jlimit(0, size() - 1, index)].beats;
}

juce::StringArray TimeMap::getNames() const
{
    juce::StringArray names;

    for (const auto& entry : entries)
        names.add(entry.name);

    return names;
}
} // namespace Kesh::Audio::AnalogDelay
