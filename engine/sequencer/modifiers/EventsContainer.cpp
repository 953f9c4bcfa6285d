/*
 * Fills a loop with repeated step sequences, merges them into one note list and refits the
 * sequencers when a bar is edited. `process` gathers each chosen sequence's passes in a list of
 * its own, sets the channel there and copies what starts inside the loop to the output.
 * `barChanged` is reached through the handler on `loopTime`, which captures this object, so
 * construction and copying each bind it anew.
 */
#include "engine/sequencer/modifiers/EventsContainer.h"

#include "engine/sequencer/modifiers/NodeList.h"

#include <algorithm>
#include <type_traits>

namespace Kesh::Sequencer::Modifiers
{
namespace
{
// Null entries stay as null, because a sequence's index decides its channel in `process`.
OwnedVector<TimedSteps> copySequences(const OwnedVector<TimedSteps>& source)
{
    OwnedVector<TimedSteps> copy;
    copy.reserve(source.size());
    for (const auto& sequence : source)
        copy.emplace_back(sequence != nullptr ? new TimedSteps(*sequence) : nullptr);
    return copy;
}

std::size_t entryCount(const NoteEvents& events)
{
    return events.events.size() + events.playHeads.size() + events.markers.size();
}

// Selects by start alone: in a loop of 4, an entry at 3.5 with length 1 keeps its full length,
// unlike with `eraseRange`.
template <typename Vector>
void appendStartingInside(Vector& destination, const Vector& source, double loopLength)
{
    for (const auto& entry : source)
    {
        const auto t = [&] {
            if constexpr (std::is_same_v<typename Vector::value_type, TimedEvent<NoteEvent>>)
                return entry.time.start;
            else
                return entry.start;
        }();
        if (0.0 <= t && t < loopLength)
            destination.push_back(entry);
    }
}
} // namespace

EventsContainer::EventsContainer()
{
    bindBarHandler();
}

EventsContainer::EventsContainer(const EventsContainer& other)
    : Cloneable<Base, EventsContainer>(other),
      sequences(copySequences(other.sequences)),
      loopTime(other.loopTime)
{
    bindBarHandler();
}

EventsContainer& EventsContainer::operator=(const EventsContainer& other)
{
    if (this != &other)
    {
        Base::operator=(other);
        sequences = copySequences(other.sequences);
        loopTime = other.loopTime;
        // Comes after `loopTime` is assigned, so that the handler left in place refers to this
        // object's sequences.
        bindBarHandler();
    }
    return *this;
}

void EventsContainer::bindBarHandler()
{
    loopTime.onBarChange = [this](int index, const Bar& previous, Bar current)
    { barChanged(index, previous, current); };
}

void EventsContainer::process(NoteEvents& out)
{
    const auto loopLength = loopTime.getLength();

    // Holds indices, not pointers, so that a soloed sequence 2 still plays on channel 2. Without
    // any solo all are chosen.
    std::vector<std::size_t> chosen;
    for (std::size_t j = 0; j < sequences.size(); ++j)
        if (sequences[j] != nullptr && sequences[j]->solo)
            chosen.push_back(j);
    if (chosen.empty())
        for (std::size_t j = 0; j < sequences.size(); ++j)
            chosen.push_back(j);

    for (const auto j : chosen)
    {
        auto* sequence = sequences[j].get();
        if (sequence == nullptr)
            continue;

        NoteEvents accumulated;
        double offset = 0.0;
        if (loopLength > 0.0)
        {
            for (int passes = 0; passes < maxPasses; ++passes)
            {
                NoteEvents pass;
                sequence->process(pass);
                // With a loop of 4 and passes of 1.5, the passes land at 0, 1.5 and 3. The offset
                // is then 4.5 and filling stops; entries at 4 or later are left out below.
                shiftEvents(pass, offset);
                appendEvents(accumulated, pass);
                offset += pass.length;
                // A pass without length would repeat forever: it is played once.
                if (offset >= loopLength || ! (pass.length > 0.0) || entryCount(accumulated) >= maxEntries)
                    break;
            }
        }

        // Sequence 0 keeps the channels its notes already carry.
        if (j > 0)
            for (auto& note : accumulated.events)
                note.event.channel = static_cast<int>(j);

        const auto end = std::max(loopLength, 0.0);
        appendStartingInside(out.events, accumulated.events, end);
        appendStartingInside(out.playHeads, accumulated.playHeads, end);
        appendStartingInside(out.markers, accumulated.markers, end);
    }

    out.start = 0.0;
    out.length = loopLength;
}

void EventsContainer::barChanged(int index, const Bar& previous, const Bar& current)
{
    double barStart = 0.0;
    for (int i = 0; i < index && i < static_cast<int>(loopTime.bars.size()); ++i)
        barStart += loopTime.bars[static_cast<std::size_t>(i)].getLength();

    // The handler may run on bars set by hand to anything; no edit makes it create more sequencers
    // than a loaded bar could hold.
    const auto previousNum = static_cast<std::size_t>(std::clamp(previous.num, 0, Bar::maxNum));
    const auto currentNum = static_cast<std::size_t>(std::clamp(current.num, 0, Bar::maxNum));
    // A negative bar length gives an empty span instead of one that ends before it starts.
    const auto barEnd = std::max(barStart + previous.getLength(), barStart);
    // The length of one beat: 1 for a denominator of 4, 0.5 for 8. Zero is kept out of the
    // division.
    const auto beat = current.denum != 0 ? 4.0 / static_cast<double>(current.denum) : 0.0;

    for (auto& steps : sequences)
    {
        if (steps == nullptr)
            continue;
        auto& list = steps->sequences;

        // Both stay at the list's size when no sequencer starts inside the old bar, so new ones
        // then go to the end.
        auto first = list.size();
        auto last = list.size();
        double start = 0.0;
        for (std::size_t k = 0; k < list.size(); ++k)
        {
            if (barStart <= start && start < barEnd)
            {
                if (first == list.size())
                    first = k;
                last = k;
            }
            if (list[k] != nullptr)
                start += list[k]->duration.getLength();
        }

        if (currentNum < previousNum)
        {
            // Drops the bar's last beats and keeps the earlier ones: going from 4 to 3 with
            // `first` at 4 erases only index 7.
            const auto from = std::min(first + currentNum, list.size());
            const auto to = std::min(first + previousNum, list.size());
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(to));
        }
        else if (currentNum > previousNum)
        {
            // New beats go right behind the bar's last sequencer, ahead of the next bar's: from 3
            // to 4 with `last` at 2 inserts at index 3.
            const auto at = std::min(last + 1, list.size());
            Pulses added;
            for (auto n = previousNum; n < currentNum; ++n)
                added.emplace_back(new StepPulseSequencer());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
        }

        // The old bar may have held fewer sequencers than its numerator. This fills the gap, so
        // that the indices used below exist.
        while (list.size() < first + currentNum)
            list.emplace_back(new StepPulseSequencer());

        // Also runs when the numerator is unchanged, which is how an edit of the denominator alone
        // reaches the sequencers.
        for (auto k = first; k < first + currentNum; ++k)
        {
            if (list[k] == nullptr)
                list[k].reset(new StepPulseSequencer());
            list[k]->duration.duration = beat;
            list[k]->duration.mode = 1;
        }

        // Called once this sequence's list is complete, so listeners don't see it half adjusted.
        steps->broadcaster.call();
    }
}

void EventsContainer::reflect(Reflector& reflector)
{
    reflector.addChild("Sequences", NodeList(sequences, "Sequence"));
    reflector.addChild("LoopTime", loopTime);

    // Waits until both children are loaded, so listeners find sequences and loop time already
    // updated.
    if (reflector.isLoading())
        broadcaster.call();
}
} // namespace Kesh::Sequencer::Modifiers
