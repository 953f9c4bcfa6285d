/*
 * Plays its sequencers back to back: each renders into a buffer of its own, is shifted by the
 * summed lengths of those before it and then appended, and the sum becomes the output's length. An
 * entry may be null: playing skips it, copying keeps it null and resizeSequences fills it.
 */
#include "engine/sequencer/modifiers/TimedSteps.h"

#include "engine/sequencer/modifiers/NodeList.h"

#include <algorithm>

namespace Kesh::Sequencer::Modifiers
{
namespace
{
Pulses copySequences(const Pulses& source)
{
    Pulses copy;
    copy.reserve(source.size());
    for (const auto& sequence : source)
        copy.emplace_back(sequence != nullptr ? new StepPulseSequencer(*sequence) : nullptr);
    return copy;
}
} // namespace

TimedSteps::TimedSteps(const TimedSteps& other)
    : Base(other),
      mute(other.mute),
      solo(other.solo),
      sequences(copySequences(other.sequences)),
      duration(other.duration),
      channel(other.channel)
{
}

TimedSteps& TimedSteps::operator=(const TimedSteps& other)
{
    if (this != &other)
    {
        Base::operator=(other);
        mute = other.mute;
        solo = other.solo;
        // Replaces every sequencer, so pointers to the previous ones are no longer valid after an
        // assignment.
        sequences = copySequences(other.sequences);
        duration = other.duration;
        channel = other.channel;
    }
    return *this;
}

OwningPointer<Base> TimedSteps::clone() const
{
    return OwningPointer<Base>(new TimedSteps(*this));
}

void TimedSteps::resizeSequences(int count)
{
    sequences.resize(static_cast<std::size_t>(std::max(0, count)));
    for (auto& sequence : sequences)
        if (sequence == nullptr)
            sequence.reset(new StepPulseSequencer());
}

void TimedSteps::process(NoteEvents& out)
{
    if (mute)
    {
        // A muted node still supplies a length when `out` has none yet, but leaves one that is
        // already set.
        if (out.length == 0.0)
        {
            out.start = 0.0;
            out.length = duration.getLength();
        }
        return;
    }

    double offset = 0.0;
    for (auto& sequence : sequences)
    {
        if (sequence == nullptr)
            continue;
        NoteEvents pass;
        sequence->process(pass);
        shiftEvents(pass, offset);
        appendEvents(out, pass);
        // Passes of 1, 1 and 0.5 beats are placed at 0, 1 and 2 and give a length of 2.5.
        offset += pass.length;
    }

    sortEvents(out);
    out.start = 0.0;
    out.length = offset;
    // Covers everything in `out`, including notes that were there before this call.
    for (auto& note : out.events)
        note.event.channel = channel;

    if (offset == 0.0)
        out.length = duration.getLength();
}

void TimedSteps::reflect(Reflector& reflector)
{
    reflector.addChild("Sequences", NodeList(sequences, "Step"));
    reflectLegacyDuration(reflector, duration);
    Reflector::addValue(reflector, "mute", mute);
    Reflector::addValue(reflector, "solo", solo);

    // Loaded sequencers have made their own calls by now; this one waits until the duration and
    // both flags have been read as well.
    if (reflector.isLoading())
        broadcaster.call();
}
} // namespace Kesh::Sequencer::Modifiers
