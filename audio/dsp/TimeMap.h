#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Kesh::Audio::AnalogDelay
{
// The tempo-synchronised delay divisions, in choice order ("1/2" to "1/32", in beats). A
// process-wide list created on first use (any thread) and deleted at shutdown; read-only after.
class TimeMap
{
public:
    struct Entry
    {
        juce::String name;
        double beats;
    };

    TimeMap();

    static TimeMap& getInstance();

    int size() const noexcept { return (int) entries.size(); }
    const Entry& operator[](int index) const noexcept { return entries[(size_t) index]; }

    // Beats of a division; an index outside the list is taken to its nearest end.
    double getBeats(int index) const noexcept;

    juce::StringArray getNames() const;

    // The division a synced delay starts with ("1/4").
    static constexpr int defaultIndex = 2;

private:
    std::vector<Entry> entries;
};
} // namespace Kesh::Audio::AnalogDelay
