#include "engine/midiplayer/MidiFileReader.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer::MidiPlayer
{
bool readMidiFile(const void* data, std::size_t size, juce::MidiFile& file)
{
    file.clear();
    if (data == nullptr || size == 0 || size > maxFileSize)
        return false;

    juce::MemoryInputStream stream(data, size, false);
    // JUCE may have read some tracks of a file it then rejects; a half-read file is not played.
    if (! file.readFrom(stream, true) || file.getTimeFormat() <= 0)
    {
        file.clear();
        return false;
    }
    return true;
}

OwningPointer<Modifiers::NoteList> makeNoteList(const juce::MidiFile& file)
{
    auto list = std::make_unique<Modifiers::NoteList>();

    // Dividing (rather than multiplying by the reciprocal) keeps whole beats exact, so a file that
    // ends on a bar line does not grow a bar.
    const auto ticksPerBeat = (double) file.getTimeFormat();
    double end = 0.0;

    if (ticksPerBeat > 0.0)
    {
        for (int t = 0; t < file.getNumTracks(); ++t)
        {
            const auto* track = file.getTrack(t);
            if (track == nullptr || track->getNumEvents() == 0)
                continue;

            end = std::max(end, track->getEndTime() / ticksPerBeat);

            for (const auto* holder : *track)
            {
                const auto& message = holder->message;
                if (! message.isNoteOn())
                    continue;

                TimedEvent<NoteEvent> note;
                note.enabled = true;
                note.time.start = message.getTimeStamp() / ticksPerBeat;
                if (holder->noteOffObject != nullptr)
                    note.time.length = std::max(0.0, holder->noteOffObject->message.getTimeStamp() / ticksPerBeat - note.time.start);
                note.event.probability = 1.0f;
                note.event.velocityMin = 0.0f;
                note.event.velocityMax = 0.0f;
                note.event.noteNum = message.getNoteNumber();
                note.event.velocity = (float) message.getVelocity() / 127.0f;
                note.event.channel = 1;
                list->notes.add(note);
            }
        }
    }

    constexpr double beatsPerBar = 4.0;
    const auto bars = (int) std::clamp(std::ceil(end / beatsPerBar), 1.0, (double) maxBars);
    list->time.bars.assign((std::size_t) bars, Modifiers::Bar {});
    list->time.changed();
    return list;
}
} // namespace Kesh::Sequencer::MidiPlayer
