#pragma once

#include "framework/core/Atomic.h"
#include "framework/parameters/Connector.h"

#include <cstdint>

namespace Kesh
{
class Reflector;
}

namespace Kesh::Audio::Plugins::VelorinArp
{
// A connector that runs `onSet` after every change made through it (menu choices and texts
// included), so that nothing can move its target without the dependent update. Message thread.
class ConnectedIntParam : public Parameters::UpdatingConnector
{
public:
    ConnectedIntParam(const Parameters::Connector& target, const CallbackFunc& onSetToUse);

    void setFromText(const juce::String& text) override;

    CallbackFunc onSet;
};

// The octaves the arpeggio may play in. `min` and `max` are what the editor shows (octave numbers);
// `range` is what the audio thread reads: {min + 2, max + 2}, both limits
// replaced by one 64-bit atomic exchange so that they always change together. Message thread, apart
// from the audio thread's loads of `range`.
class OctaveRange
{
public:
    struct Pair
    {
        std::int32_t low;
        std::int32_t high;
    };

    // What the two controls can set.
    static constexpr int lowestMin = -1;
    static constexpr int highestMin = 5;
    static constexpr int lowestMax = 0;
    static constexpr int highestMax = 6;

    // The lowest-octave control, -1..5 (default -1); setting it lifts `max` above it when needed.
    Parameters::Connector getMinParam();
    // The highest-octave control, 0..6 (default 6); setting it lowers `min` below it when needed.
    Parameters::Connector getMaxParam();

    // "Min", "Max". Loading keeps each to its control's range and then sets the audio range to
    // {Min + 2, max(Min + 2, Max + 2)}; "Min" and "Max" stay as read (a stored pair with Max below
    // Min plays in the one octave of Min).
    void reflect(Reflector& reflector);

    int min = -1;
    int max = 6;
    Atomic<Pair> range { Pair { 1, 8 } };

    static_assert(std::atomic<Pair>::is_always_lock_free, "the audio thread reads the range without a lock");

private:
    void minChanged();
    void maxChanged();
    void publishRange();
};
} // namespace Kesh::Audio::Plugins::VelorinArp
