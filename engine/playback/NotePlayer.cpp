#include "engine/playback/NotePlayer.h"

#include "engine/midi/MidiUtilities.h"
#include "engine/playback/PatternData.h"
#include "engine/sequencer/PlaybackSlot.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer
{
namespace
{
int channelIndex (int channel) noexcept
{
    return juce::jlimit (0, 15, channel - 1);
}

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
} // namespace

NotePlayer::NotePlayer() : output (Midi::makeBuffer()), rendered (Midi::makeBuffer())
{
    switchPoints.reserve (100);
    previousPlayHeads.reserve (10000);
    actions.reserve (20000);
    random.setSeedRandomly();
}

void NotePlayer::prepare (int maxBlockSize, double sampleRate)
{
    localTransport.prepare (maxBlockSize, sampleRate);
}

void NotePlayer::restartAt (double songPosition) noexcept
{
    restartTime = songPosition;
    state = restartPending;
}

NotePlayer::NoteStateEntry& NotePlayer::stateOf (int channel, int note) noexcept
{
    return noteStates[(size_t) channelIndex (channel)][(size_t) note];
}

void NotePlayer::render (const Audio::BlockView& view, const PlaybackSlot& slot)
{
    render (view, slot.notes, slot.playing, slot.looping, slot.loopLength);
}

void NotePlayer::render (const Audio::BlockView& view, const NoteEvents& notes, bool playing, bool looping, double loopLength)
{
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
    auto& times = localTransport.positions;
    times.resize ((size_t) count);
    localTransport.info.setIsPlaying (transportPlays);

    for (int i = 0; i < count; ++i)
        times[(size_t) i] = view.position (i) - slotStart;

    // A looping slot of no length cannot place anything: it plays silence (and still ends what
    // sounds) instead of dividing by zero.
    const bool loops = looping && loopLength > 0.0;
    const bool audible = transportPlays && state == running && playing && (loops || ! looping);
    const auto& events = audible ? notes : empty;

    if (loops)
    {
        for (auto& t : times)
            t = std::fmod (t, loopLength);

        int pieceStart = 0;
        double previous = 0.0;
        for (int i = 0; i < count; ++i)
        {
            if (times[(size_t) i] < previous)
            {
                if (i > pieceStart)
                    renderPiece (events, Audio::BlockView (localTransport, pieceStart, i - pieceStart));
                pieceStart = i;
            }
            previous = times[(size_t) i];
        }
        if (count > pieceStart)
            renderPiece (events, Audio::BlockView (localTransport, pieceStart, count - pieceStart));
    }
    else if (count > 0)
    {
        renderPiece (events, Audio::BlockView (localTransport, 0, count));
    }

    sortSwitchPoints();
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

void NotePlayer::renderPiece (const NoteEvents& events, const Audio::BlockView& piece)
{
    const auto firstNewPoint = switchPoints.size();
    playBlock (events, piece);

    // Switch points are samples of the whole view, so a marker at a loop wrap inside the view
    // switches at the wrap, not at the view's start.
    for (auto i = firstNewPoint; i < switchPoints.size(); ++i)
        switchPoints[i].sample += piece.offset;

    for (const auto m : rendered)
        output.addEvent (m.data, m.numBytes, m.samplePosition + piece.offset);
}

int NotePlayer::sampleOf (const Audio::BlockView& piece, double x) noexcept
{
    // The first sample at or after x: a time between two samples is the later one's, as a time
    // between two blocks is the next block's first sample.
    for (int i = 0; i < piece.count; ++i)
        if (piece.position (i) >= x - positionTolerance)
            return i;
    return std::max (0, piece.count - 1);
}

void NotePlayer::playBlock (const NoteEvents& events, const Audio::BlockView& piece)
{
    rendered.clear();

    const auto t0 = piece.position (0);
    const auto tEnd = piece.position (piece.count - 1);
    const auto end = std::max (t0, tEnd);
    // The latest time this piece plays: its last sample's.
    const auto last = end + positionTolerance;

    // Time went backwards (a loop wrap, a jump): whatever sounds ends here.
    if (! (t0 >= lastStart))
    {
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 128; ++k)
                if (auto& s = noteStates[(size_t) c][(size_t) k]; s.state != off)
                {
                    addNoteOffRaw (rendered, c, k, 0);
                    s.state = off;
                }
    }
    lastStart = t0;

    actions.clear();
    int index = 0;
    for (const auto& note : events.events)
    {
        const auto sequence = 2 * index++;
        if (! note.enabled)
            continue;
        const auto start = note.time.start;
        const auto noteEnd = endOf (note.time);
        const auto k = note.event.noteNum;
        if (k < 0 || k > 127 || start > last)
            continue;
        // A note whose end fell between the last piece's last sample and this one's first still
        // sounds: it ends here, at the first sample.
        const auto& pitch = stateOf (note.event.channel, k);
        if (! (t0 < noteEnd || (pitch.state != off && pitch.owner == index - 1)))
            continue;
        if (actions.size() + 2 > actions.capacity())
            break; // never grow on the audio thread; no real slot has this many notes at once

        // A note already under way when playback reaches it starts at the piece's first sample
        // (or, when it sounds already, is only marked as seen).
        const auto from = t0 <= start ? start : t0;
        actions.push_back ({ sampleOf (piece, from), sequence, &note });
        if (noteEnd <= last)
            actions.push_back ({ sampleOf (piece, noteEnd), sequence + 1, &note });
    }

    std::sort (actions.begin(), actions.end(), [] (const Action& a, const Action& b) {
        return a.sample != b.sample ? a.sample < b.sample : a.sequence < b.sequence;
    });

    for (const auto& action : actions)
    {
        const auto& note = *action.note;
        const auto k = note.event.noteNum;
        auto& s = stateOf (note.event.channel, k);

        const auto index = action.sequence / 2;

        // A pitch belongs to the note that started it last: an earlier note of the same pitch
        // neither ends it nor keeps it alive, so the later note plays its whole length.
        if ((action.sequence & 1) != 0)
        {
            if (s.state != off && s.owner == index)
            {
                addNoteOffRaw (rendered, channelIndex (note.event.channel), k, action.sample);
                s.state = off;
            }
        }
        else if (note.time.start >= t0 - positionTolerance || s.state == off)
        {
            startNote (note, index, action.sample);
        }
        else if (s.state == soundingUnseen && s.owner == index)
        {
            s.state = sounding;
        }
    }

    // A note that sounded before but was not played in this piece (slot changed, transport
    // stopped) gets one more piece, then ends at sample 0.
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 128; ++k)
        {
            auto& s = noteStates[(size_t) c][(size_t) k];
            if (s.state == sounding)
                s.state = soundingUnseen;
            else if (s.state == soundingUnseen)
            {
                addNoteOffRaw (rendered, s.channel, k, 0);
                s.state = off;
            }
        }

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

    const bool transportPlays = piece.transport->isPlaying();
    for (const auto& entry : previousPlayHeads)
        if (entry.playHead != nullptr && (! transportPlays || end <= entry.start || t0 >= endOf (entry)))
            entry.playHead->state.exchange (outsideSpan);
    // The play heads stay alive through their garbage-collector holders, so dropping these
    // references never frees anything here.
    previousPlayHeads.clear();

    for (const auto& entry : events.playHeads)
    {
        if (! entry.enabled || entry.playHead == nullptr)
            continue;
        if (! (entry.start < end && t0 < endOf (entry)))
            continue;
        entry.playHead->state.exchange (insideSpan);
        entry.playHead->position.exchange (entry.length > 0.0 ? (end - entry.start) / entry.length : 0.0);
        if (previousPlayHeads.size() < previousPlayHeads.capacity())
            previousPlayHeads.push_back (entry);
    }
}

void NotePlayer::startNote (const TimedEvent<NoteEvent>& note, int index, int sample)
{
    const auto k = note.event.noteNum;
    const auto c = channelIndex (note.event.channel);
    auto& s = noteStates[(size_t) c][(size_t) k];

    if (s.state != off)
    {
        addNoteOffRaw (rendered, c, k, sample);
        s.state = off;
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
    s.state = sounding;
    s.channel = c;
    s.owner = index;
}
} // namespace Kesh::Sequencer
