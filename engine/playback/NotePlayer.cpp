#include "engine/playback/NotePlayer.h"

#include "engine/midi/MidiUtilities.h"
#include "engine/playback/PatternData.h"
#include "engine/sequencer/PlaybackSlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kesh::Sequencer
{
namespace
{
void addNoteOffRaw (juce::MidiBuffer& buffer, int channelIdx, int note, int position)
{
    const std::uint8_t bytes[3] { (std::uint8_t) (0x80 | channelIdx), (std::uint8_t) note, 0 };
    buffer.addEvent (bytes, 3, position);
}

// The end point of an entry: a negative length ends it at its start.
template <typename Entry>
double endOf (const Entry& e) noexcept
{
    return std::max (e.start + e.length, e.start);
}

// A sample's position is a sum of per-sample steps and differs in its last bits with the block
// sizes the host cut the time into: a time this close to a sample's position is that sample's, so
// that a note on the grid lands on the same sample whatever the blocks. Far below one sample's
// step at any tempo and rate.
constexpr double positionTolerance = 1e-9;

// The most pieces a view is cut into without working out every sample's slot time.
constexpr int maxPlainPieces = 64;

// q x length, when that product is exact: then d - q x length is exactly fmod (d, length) for every
// d whose quotient is q, and a sample's slot time costs one subtraction instead of a fmod.
bool exactMultiple (double q, double length, double& product) noexcept
{
    product = q * length;
    return std::isfinite (product) && std::fma (q, length, -product) == 0.0;
}
} // namespace

bool NotePlayer::countLoops (double d, double length, LoopCount& result) noexcept
{
    if (lastLoops.length == length && lastLoops.contains (d))
    {
        result = lastLoops;
        return true;
    }

    auto q = std::trunc (d / length);
    // The division can be one off near a multiple: the exact bounds decide.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        double base = 0.0, below = 0.0, above = 0.0;
        if (! exactMultiple (q, length, base) || ! exactMultiple (q - 1.0, length, below) || ! exactMultiple (q + 1.0, length, above))
            return false;

        // Truncation: q > 0 covers [q L, (q + 1) L), q < 0 covers ((q - 1) L, q L], 0 covers (-L, L).
        LoopCount count;
        count.length = length;
        count.base = base;
        count.lower = q > 0.0 ? base : below;
        count.lowerClosed = q > 0.0;
        count.upper = q < 0.0 ? base : above;
        count.upperClosed = q < 0.0;
        if (count.contains (d))
        {
            lastLoops = result = count;
            return true;
        }
        q += (count.lowerClosed ? d >= count.lower : d > count.lower) ? 1.0 : -1.0;
    }
    return false;
}

NotePlayer::NotePlayer() : output (Midi::makeBuffer()), rendered (Midi::makeBuffer())
{
    switchPoints.reserve (100);
    previousPlayHeads.reserve (10000);
    actions.reserve (20000);
    random.setSeedRandomly();
}

void NotePlayer::prepare (int maxBlockSize, double)
{
    times.reserve ((size_t) juce::jmax (0, maxBlockSize));
}

void NotePlayer::restartAt (double songPosition) noexcept
{
    restartTime = songPosition;
    state = restartPending;
}

template <typename Visit>
void NotePlayer::forEachSounding (Visit&& visit)
{
    // In the order of the table (channel, then note), as a sweep over all of it would go.
    for (auto words = soundingWords; words != 0; words &= words - 1)
    {
        const auto w = (size_t) __builtin_ctz (words);
        auto bits = soundingBits[w];
        while (bits != 0)
        {
            const auto bit = (int) (w * 64) + __builtin_ctzll (bits);
            bits &= bits - 1;
            visit (bit >> 7, bit & 127);
        }
    }
}

void NotePlayer::render (const Audio::BlockView& view, const PlaybackSlot& slot, const NoteIndex* index)
{
    render (view, slot.notes, slot.playing, slot.looping, slot.loopLength, index);
}

void NotePlayer::allowSteadyViews (bool allowed) noexcept
{
    steadyViewsAllowed.store (allowed, std::memory_order_relaxed);
}

bool NotePlayer::renderIfSteady (const Audio::BlockView& view, const PlaybackSlot& slot, const NoteIndex* index)
{
    return renderSteadyView (view, slot.notes, slot.playing, slot.looping, slot.loopLength, index);
}

void NotePlayer::render (const Audio::BlockView& view, const NoteEvents& notes, bool playing, bool looping, double loopLength,
                         const NoteIndex* index)
{
    if (renderSteadyView (view, notes, playing, looping, loopLength, index))
        return;
    steady.valid = false;

    switchPoints.clear();
    output.clear();

    if (view.jumped)
        slotStart = 0.0;
    if (state == restartPending)
    {
        state = running;
        slotStart = restartTime;
    }

    const auto count = std::max (0, view.count);
    const bool transportPlays = view.transport->isPlaying();

    // A looping slot of no length cannot place anything: it plays silence (and still ends what
    // sounds) instead of dividing by zero.
    const bool loops = looping && loopLength > 0.0;
    const bool audible = transportPlays && state == running && playing && (loops || ! looping);
    const auto& events = audible ? notes : empty;
    if (! audible)
        index = nullptr;

    if (count == 0)
        return;

    // The slot time of sample i is the song position less slotStart, wrapped into the loop. The
    // song's positions rise steadily in nearly every block, and then a piece's times follow from
    // its first and last sample: only the samples where a note starts or ends are looked at.
    const auto& song = *view.transport;
    const auto plain = song.ascending && std::isfinite (view.position (0) - slotStart)
                       && std::isfinite (view.position (count - 1) - slotStart);
    int numPieces = 0;

    if (! loops)
    {
        renderPiece (events, index, { &song, nullptr, view.offset, slotStart, 0.0, 0, count, plain, transportPlays });
        numPieces = 1;
    }
    else if (plain && (numPieces = renderLoopingPieces (events, index, view, loopLength, transportPlays)) > 0)
    {
    }
    else
    {
        times.resize ((size_t) count);
        for (int i = 0; i < count; ++i)
            times[(size_t) i] = std::fmod (view.position (i) - slotStart, loopLength);

        int pieceStart = 0;
        double previous = 0.0;
        for (int i = 0; i < count; ++i)
        {
            if (times[(size_t) i] < previous)
            {
                if (i > pieceStart)
                    renderPiece (events, index, { nullptr, times.data() + pieceStart, 0, 0.0, 0.0, pieceStart, i - pieceStart, false, transportPlays });
                pieceStart = i;
            }
            previous = times[(size_t) i];
        }
        if (count > pieceStart)
            renderPiece (events, index, { nullptr, times.data() + pieceStart, 0, 0.0, 0.0, pieceStart, count - pieceStart, false, transportPlays });
    }

    sortSwitchPoints();

    // One rising piece of the indexed list that changed nothing: the next views may be steady too,
    // up to the first time at which a note starts or ends.
    if (plain && audible && index != nullptr && pieceWasSteady && numPieces == 1)
    {
        LoopCount pieceLoops;
        const auto spanBound = index->firstSpanBoundFrom (lastStart - 2.0 * positionTolerance);
        if (! loops || countLoops (view.position (0) - slotStart, loopLength, pieceLoops))
            steady = { true, &notes, index->getSerial(), slotStart, loopLength, looping, pieceLoops,
                       index->firstStartOrEndFrom (pieceLast - 2.0 * positionTolerance),
                       spanBound > pieceLast + 2.0 * positionTolerance ? spanBound : -std::numeric_limits<double>::infinity() };
    }
}

bool NotePlayer::renderSteadyView (const Audio::BlockView& view, const NoteEvents& notes, bool playing, bool looping,
                                   double loopLength, const NoteIndex* index)
{
    // The same list (an index build of the same snapshot entry: the slot's other fields came with
    // it), the clock going on from the steady view without a jump or restart, and time not
    // going back.
    if (! steady.valid || ! areSteadyViewsAllowed() || &notes != steady.events || index == nullptr || index->getSerial() != steady.serial
        || looping != steady.looping || loopLength != steady.loopLength || ! playing || view.jumped || state != running
        || view.count <= 0)
        return false;
    const auto& song = *view.transport;
    if (! song.isPlaying() || ! song.ascending)
        return false;

    // One piece with the steady view's number of whole loops (no wrap since), whose times are
    // worked out as the piece's would be.
    const auto first = view.position (0) - slotStart;
    const auto lastSample = view.position (view.count - 1) - slotStart;
    const auto& loops = steady.loops;
    if (! std::isfinite (first) || ! std::isfinite (lastSample) || (looping && ! (loops.contains (first) && loops.below (lastSample))))
        return false;
    const auto slotTime = [base = loops.base] (double d) {
        if (base == 0.0)
            return d;
        const auto t = d - base;
        return t == 0.0 ? std::copysign (0.0, d) : t;
    };
    const auto t0 = slotTime (first);
    const auto end = std::max (t0, slotTime (lastSample));
    const auto last = end + positionTolerance;

    // Nothing of the list starts or ends from a little before the steady view's latest time up to
    // a little after this one's.
    if (! (t0 >= lastStart) || ! (last + 2.0 * positionTolerance < steady.nextTime))
        return false;

    switchPoints.clear();
    Midi::clearIfAny (output);
    lastStart = t0;
    if (last + 2.0 * positionTolerance < steady.nextSpanBound)
    {
        movePlayHeads (end);
    }
    else
    {
        // Past a span's start or end: the play heads are worked out again, and from here they
        // only move up to the next bound, as after the view that made the player steady.
        updatePlayHeads (notes, t0, end, true);
        const auto spanBound = index->firstSpanBoundFrom (t0 - 2.0 * positionTolerance);
        steady.nextSpanBound = spanBound > last + 2.0 * positionTolerance ? spanBound : -std::numeric_limits<double>::infinity();
    }
    return true;
}

int NotePlayer::renderLoopingPieces (const NoteEvents& events, const NoteIndex* index, const Audio::BlockView& view,
                                     double loopLength, bool transportPlays)
{
    // The song times rise, so each run of samples with the same number of whole loops is one
    // piece of rising slot times, and a new piece starts where that number changes and the slot
    // time falls (as it does unless one sample spans a whole loop: then every sample is worked out).
    struct PieceStart
    {
        int sample;
        double base;
    };
    std::array<PieceStart, maxPlainPieces> pieces;
    int numPieces = 0;
    const auto count = view.count;
    const auto at = [&view] (int i) { return view.position (i); };

    for (int start = 0; start < count;)
    {
        LoopCount loops;
        if (numPieces == maxPlainPieces || ! countLoops (at (start) - slotStart, loopLength, loops))
            return 0;
        pieces[(size_t) numPieces++] = { start, loops.base };

        if (! loops.below (at (count - 1) - slotStart))
        {
            // The first sample past this piece.
            int low = start + 1, high = count - 1;
            while (low < high)
            {
                const auto mid = low + (high - low) / 2;
                if (loops.below (at (mid) - slotStart))
                    low = mid + 1;
                else
                    high = mid;
            }
            const auto before = std::fmod (at (low - 1) - slotStart, loopLength);
            const auto after = std::fmod (at (low) - slotStart, loopLength);
            if (! (after < before))
                return 0;
            start = low;
        }
        else
        {
            start = count;
        }
    }

    for (int p = 0; p < numPieces; ++p)
    {
        const auto first = pieces[(size_t) p].sample;
        const auto end = p + 1 < numPieces ? pieces[(size_t) p + 1].sample : count;
        renderPiece (events, index, { view.transport, nullptr, view.offset + first, slotStart, pieces[(size_t) p].base, first, end - first, true, transportPlays });
    }
    return numPieces;
}

void NotePlayer::sortSwitchPoints() noexcept
{
    // Insertion sort: stable, in place, and the list holds a handful of points at most.
    for (size_t i = 1; i < switchPoints.size(); ++i)
    {
        const auto point = switchPoints[i];
        auto j = i;
        for (; j > 0 && switchPoints[j - 1].sample > point.sample; --j)
            switchPoints[j] = switchPoints[j - 1];
        switchPoints[j] = point;
    }
}

void NotePlayer::renderPiece (const NoteEvents& events, const NoteIndex* index, const Piece& piece)
{
    const auto firstNewPoint = switchPoints.size();
    playBlock (events, index, piece);

    // Switch points are samples of the whole view, so a marker at a loop wrap inside the view
    // switches at the wrap, not at the view's start.
    for (auto i = firstNewPoint; i < switchPoints.size(); ++i)
        switchPoints[i].sample += piece.offset;

    for (const auto m : rendered)
        output.addEvent (m.data, m.numBytes, m.samplePosition + piece.offset);
}

int NotePlayer::sampleOf (const Piece& piece, double x) noexcept
{
    // The first sample at or after x: a time between two samples is the later one's, as a time
    // between two blocks is the next block's first sample.
    const auto threshold = x - positionTolerance;
    if (piece.ascending)
    {
        // Most times asked for are the piece's first sample's (a note under way) or lie beyond it.
        if (piece.time (0) >= threshold)
            return 0;
        if (! (piece.time (piece.count - 1) >= threshold))
            return std::max (0, piece.count - 1);
        int low = 1, high = piece.count - 1;
        while (low < high)
        {
            const auto mid = low + (high - low) / 2;
            if (piece.time (mid) >= threshold)
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

    for (int i = 0; i < piece.count; ++i)
        if (piece.time (i) >= threshold)
            return i;
    return std::max (0, piece.count - 1);
}

void NotePlayer::playBlock (const NoteEvents& events, const NoteIndex* index, const Piece& piece)
{
    rendered.clear();

    const auto t0 = piece.time (0);
    const auto tEnd = piece.time (piece.count - 1);
    const auto end = std::max (t0, tEnd);
    // The latest time this piece plays: its last sample's.
    const auto last = end + positionTolerance;

    pieceLast = last;
    pieceWasSteady = t0 >= lastStart;
    const auto firstNewPoint = switchPoints.size();

    // Time went backwards (a loop wrap, a jump): whatever sounds ends here.
    if (! (t0 >= lastStart))
    {
        forEachSounding ([this] (int c, int k) {
            addNoteOffRaw (rendered, c, k, 0);
            setState (c, k, off);
        });
    }
    lastStart = t0;

    actions.clear();

    // With room for two actions per note the list never fills; otherwise the list order decides
    // which notes fit, and every note is looked at in that order.
    const auto roomy = events.events.size() * 2 <= actions.capacity();

    // Adds the start and end of one note that plays in this piece; false when the list is full.
    const auto consider = [&] (int listIndex) {
        const auto& note = events.events[(size_t) listIndex];
        const auto sequence = 2 * listIndex;
        if (! note.enabled)
            return true;
        const auto start = note.time.start;
        const auto noteEnd = endOf (note.time);
        const auto k = note.event.noteNum;
        if (k < 0 || k > 127 || start > last)
            return true;
        // A note whose end fell between the last piece's last sample and this one's first still
        // sounds: it ends here, at the first sample.
        const auto& pitch = stateOf (note.event.channel, k);
        if (! (t0 < noteEnd || (pitch.state != off && pitch.owner == listIndex)))
            return true;
        if (actions.size() + 2 > actions.capacity())
            return false; // never grow on the audio thread; no real slot has this many notes at once

        // A note that owns its sounding pitch and goes on past this piece is only marked as seen.
        // Nothing else in the piece can undo that or be changed by it: it emits nothing, and only
        // the owner's own end silences a pitch. Most pieces have nothing else, and nothing to sort.
        if (roomy && ! (start >= t0 - positionTolerance) && pitch.state != off && pitch.owner == listIndex && ! (noteEnd <= last))
        {
            if (pitch.state == soundingUnseen)
                setState (channelIndex (note.event.channel), k, sounding);
            return true;
        }

        // A note already under way when playback reaches it starts at the piece's first sample
        // (or, when it sounds already, is only marked as seen).
        const auto from = t0 <= start ? start : t0;
        actions.push_back ({ sampleOf (piece, from), sequence, &note });
        if (noteEnd <= last)
            actions.push_back ({ sampleOf (piece, noteEnd), sequence + 1, &note });
        return true;
    };

    // The notes that reach into this piece come from the index; the ones that ended before it
    // but still sound are found through the pitches that sound. The actions are sorted below, so
    // the order they are found in does not matter.
    auto complete = index != nullptr && roomy;
    if (complete)
    {
        const auto numNotes = (int) events.events.size();
        complete = index->forEachCandidate (events, t0, last, [&] (int i) {
            if (t0 < endOf (events.events[(size_t) i].time))
                complete = complete && consider (i);
        });
        forEachSounding ([&] (int c, int k) {
            const auto owner = noteStates[(size_t) c][(size_t) k].owner;
            if (owner < 0 || owner >= numNotes)
                return;
            const auto& note = events.events[(size_t) owner];
            if (note.event.noteNum == k && channelIndex (note.event.channel) == c && ! (t0 < endOf (note.time)))
                complete = complete && consider (owner);
        });
    }
    if (! complete)
    {
        actions.clear();
        for (int i = 0; i < (int) events.events.size(); ++i)
            if (! consider (i))
                break;
    }

    if (actions.size() > 1)
        std::sort (actions.begin(), actions.end(), [] (const Action& a, const Action& b) {
            return a.sample != b.sample ? a.sample < b.sample : a.sequence < b.sequence;
        });

    for (const auto& action : actions)
    {
        const auto& note = *action.note;
        const auto k = note.event.noteNum;
        const auto c = channelIndex (note.event.channel);
        auto& s = noteStates[(size_t) c][(size_t) k];

        const auto listIndex = action.sequence / 2;

        // A pitch belongs to the note that started it last: an earlier note of the same pitch
        // neither ends it nor keeps it alive, so the later note plays its whole length.
        if ((action.sequence & 1) != 0)
        {
            if (s.state != off && s.owner == listIndex)
            {
                addNoteOffRaw (rendered, c, k, action.sample);
                setState (c, k, off);
            }
        }
        else if (note.time.start >= t0 - positionTolerance || s.state == off)
        {
            startNote (note, listIndex, action.sample);
        }
        else if (s.state == soundingUnseen && s.owner == listIndex)
        {
            setState (c, k, sounding);
        }
    }

    // A note that sounded before but was not played in this piece (slot changed, transport
    // stopped) gets one more piece, then ends at sample 0.
    forEachSounding ([this] (int c, int k) {
        auto& s = noteStates[(size_t) c][(size_t) k];
        if (s.state == sounding)
        {
            setState (c, k, soundingUnseen);
        }
        else if (s.state == soundingUnseen)
        {
            addNoteOffRaw (rendered, s.channel, k, 0);
            setState (c, k, off);
        }
    });

    for (const auto& entry : events.markers)
    {
        if (! entry.enabled || entry.marker == nullptr || entry.marker->done)
            continue;
        const auto a = entry.start;
        if (t0 - 0.001 < a && a <= last)
        {
            entry.marker->done = true;
            switchPoints.push_back ({ entry.marker->slot, sampleOf (piece, std::max (t0, a)), a });
        }
    }

    // Nothing started, ended or fired, and every sounding note was seen going on.
    pieceWasSteady = pieceWasSteady && actions.empty() && rendered.getNumEvents() == 0 && switchPoints.size() == firstNewPoint;

    updatePlayHeads (events, t0, end, piece.playing);
}

void NotePlayer::movePlayHeads (double end) noexcept
{
    for (const auto& entry : previousPlayHeads)
        entry.playHead->position.store (entry.length > 0.0 ? (end - entry.start) / entry.length : 0.0, std::memory_order_release);
}

void NotePlayer::updatePlayHeads (const NoteEvents& events, double t0, double end, bool transportPlays)
{
    // Only the audio thread writes the play heads; the editor polls each field on its own.
    for (const auto& entry : previousPlayHeads)
        if (entry.playHead != nullptr && (! transportPlays || end <= entry.start || t0 >= endOf (entry)))
            entry.playHead->state.store (outsideSpan, std::memory_order_release);

    // The list is rewritten in place and an entry only where it changed, so that a span that goes
    // on playing costs no reference counting. The play heads stay alive through their
    // garbage-collector holders, so dropping these references never frees anything here.
    size_t kept = 0;
    for (const auto& entry : events.playHeads)
    {
        if (! entry.enabled || entry.playHead == nullptr)
            continue;
        if (! (entry.start < end && t0 < endOf (entry)))
            continue;
        entry.playHead->state.store (insideSpan, std::memory_order_release);
        entry.playHead->position.store (entry.length > 0.0 ? (end - entry.start) / entry.length : 0.0, std::memory_order_release);
        if (kept < previousPlayHeads.size())
        {
            auto& previous = previousPlayHeads[kept++];
            if (previous.playHead != entry.playHead || previous.start != entry.start || previous.length != entry.length)
                previous = entry;
        }
        else if (previousPlayHeads.size() < previousPlayHeads.capacity())
        {
            previousPlayHeads.push_back (entry);
            ++kept;
        }
    }
    previousPlayHeads.erase (previousPlayHeads.begin() + (std::ptrdiff_t) kept, previousPlayHeads.end());
}

void NotePlayer::startNote (const TimedEvent<NoteEvent>& note, int index, int sample)
{
    const auto k = note.event.noteNum;
    const auto c = channelIndex (note.event.channel);
    auto& s = noteStates[(size_t) c][(size_t) k];

    if (s.state != off)
    {
        addNoteOffRaw (rendered, c, k, sample);
        setState (c, k, off);
    }

    const auto& e = note.event;
    if (random.nextFloat() <= e.probability)
    {
        const auto v = random.nextFloat();
        const auto offset = e.velocityMin == e.velocityMax ? 0.0f : e.velocityMin + (e.velocityMax - e.velocityMin) * v;
        const auto w = offset + e.velocity;
        const auto byte = w < 0.01f ? (std::uint8_t) 1 : Midi::velocityToByte (std::min (w, 1.0f));
        const std::uint8_t bytes[3] { (std::uint8_t) (0x90 | c), (std::uint8_t) (k & 0x7F), byte };
        rendered.addEvent (bytes, 3, sample);
    }

    // Set even when the draw was lost: the note is not drawn again while it lasts.
    setState (c, k, sounding);
    s.channel = c;
    s.owner = index;
}
} // namespace Kesh::Sequencer
