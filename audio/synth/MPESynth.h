#pragma once

#include "audio/synth/DefaultVoiceStealer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Kesh::Audio
{
// Polyphonic synthesiser over a fixed array of voices, driven by JUCE's MPE instrument in legacy
// mode. Renders the sounding voices sub-block by sub-block between MIDI events; its output replaces
// what the buffer held.
//
// Threads: construction and prepare on the message thread while audio is stopped; render and every
// note callback on the audio thread, inside the base's block rendering (which holds the base's
// note-state lock; nothing else takes it). Voices live in one allocation made at construction, the
// mix buffer is sized by prepare only, and stealing allocates nothing.
template <typename Voice, typename Stealer = DefaultVoiceStealer>
class MPESynth : public juce::MPESynthesiserBase
{
public:
    // Every voice is constructed with the same arguments. A count of 0 or less gives no voices.
    template <typename... VoiceArgs>
    explicit MPESynth(int numVoicesToUse, const VoiceArgs&... voiceArgs)
        : numVoices(std::max(0, numVoicesToUse))
    {
        if (numVoices > 0)
        {
            voices = std::allocator<Voice>().allocate((size_t) numVoices);

            for (int i = 0; i < numVoices; ++i)
                new (voices + i) Voice(voiceArgs...);
        }

        enableLegacyMode(2, juce::Range<int>(1, 17));
    }

    ~MPESynth() override
    {
        for (int i = numVoices; --i >= 0;)
            voices[i].~Voice();

        if (voices != nullptr)
            std::allocator<Voice>().deallocate(voices, (size_t) numVoices);
    }

    MPESynth(const MPESynth&) = delete;
    MPESynth& operator=(const MPESynth&) = delete;

    //==============================================================================
    // Note events from the instrument (audio thread).
    void noteAdded(juce::MPENote newNote) override
    {
        auto* voice = findFreeVoice();

        if (voice == nullptr)
        {
            if (! shouldStealVoices)
                return;

            voice = Stealer::findVoiceToSteal(voices, numVoices, newNote);

            if (voice == nullptr)
                return;

            if (stopStolenVoices)
                voice->noteStopped(false);
        }

        voice->setCurrentNote(newNote);
        voice->setNoteOnOrder(noteOnCounter++);
        voice->noteStarted();
    }

    void notePressureChanged(juce::MPENote changedNote) override
    {
        forEachVoicePlaying(changedNote, [](Voice& voice) { voice.notePressureChanged(); });
    }

    void notePitchbendChanged(juce::MPENote changedNote) override
    {
        if (pitchbendPerNote)
        {
            forEachVoicePlaying(changedNote, [](Voice& voice) { voice.notePitchbendChanged(); });
            return;
        }

        // Legacy keyboards send one bend for the whole instrument: every sounding voice follows it.
        for (int i = 0; i < numVoices; ++i)
        {
            auto& voice = voices[i];

            if (! voice.isActive())
                continue;

            auto note = voice.getCurrentNote();
            note.totalPitchbendInSemitones = changedNote.totalPitchbendInSemitones;
            voice.setCurrentNote(note);
            voice.notePitchbendChanged();
        }
    }

    void noteTimbreChanged(juce::MPENote changedNote) override
    {
        forEachVoicePlaying(changedNote, [](Voice& voice) { voice.noteTimbreChanged(); });
    }

    void noteKeyStateChanged(juce::MPENote changedNote) override
    {
        forEachVoicePlaying(changedNote, [](Voice& voice) { voice.noteKeyStateChanged(); });
    }

    void noteReleased(juce::MPENote finishedNote) override
    {
        for (int i = numVoices; --i >= 0;)
        {
            auto& voice = voices[i];

            if (voice.isActive() && voice.getCurrentNote().noteID == finishedNote.noteID)
            {
                voice.setCurrentNote(finishedNote);
                voice.noteStopped(true);
            }
        }
    }

    //==============================================================================
    // Message thread, audio stopped: silences every voice and hands the rate to the envelopes
    // (their rates take effect at the next recalculation).
    void setCurrentPlaybackSampleRate(double sampleRate) override
    {
        juce::MPESynthesiserBase::setCurrentPlaybackSampleRate(sampleRate);

        for (int i = 0; i < numVoices; ++i)
        {
            auto& voice = voices[i];

            if (voice.isActive())
                voice.noteStopped(false);

            voice.setCurrentSampleRate(sampleRate);
        }
    }

    // Audio thread: controllers and program changes are seen here before the instrument gets them.
    void handleMidiEvent(const juce::MidiMessage& message) override
    {
        if (message.isProgramChange())
            handleProgramChange(message.getChannel(), message.getProgramChangeNumber());
        else if (message.isController())
            handleController(message.getChannel(), message.getControllerNumber(), message.getControllerValue());

        juce::MPESynthesiserBase::handleMidiEvent(message);
    }

    // Audio thread. Replaces samples [start, start + n) of the output with the sum of the active
    // voices. The voices render into the mix buffer in pieces no longer than it, so a range longer
    // than the prepared block size is still rendered in full and never written out of bounds.
    void renderNextSubBlock(juce::AudioBuffer<float>& output, int startSample, int numSamples) override
    {
        if (numSamples <= 0)
            return;

        for (int c = 0; c < output.getNumChannels(); ++c)
            juce::FloatVectorOperations::clear(output.getWritePointer(c, startSample), numSamples);

        const auto pieceLength = mixBuffer.getNumSamples();
        const auto numChannels = std::min(output.getNumChannels(), mixBuffer.getNumChannels());

        if (pieceLength <= 0)
            return;

        for (int i = 0; i < numVoices; ++i)
        {
            auto& voice = voices[i];

            for (int done = 0; done < numSamples && voice.isActive();)
            {
                const auto length = std::min(pieceLength, numSamples - done);
                mixBuffer.clear(0, length);
                voice.renderNextBlock(mixBuffer, 0, length);

                for (int c = 0; c < numChannels; ++c)
                    juce::FloatVectorOperations::add(output.getWritePointer(c, startSample + done),
                                                     mixBuffer.getReadPointer(c),
                                                     length);

                done += length;
            }
        }
    }

    void renderNextSubBlock(juce::AudioBuffer<double>&, int, int) override {}

    // Message thread, audio stopped.
    virtual void prepare(int numChannels, int blockSize, double sampleRate)
    {
        numChannels = std::max(0, numChannels);
        blockSize = std::max(0, blockSize);

        if (mixBuffer.getNumChannels() != numChannels || mixBuffer.getNumSamples() != blockSize)
            mixBuffer.setSize(numChannels, blockSize);

        setCurrentPlaybackSampleRate(sampleRate);

        for (int i = 0; i < numVoices; ++i)
            voices[i].prepare(numChannels, blockSize, sampleRate);
    }

    // Audio thread: stores value / 127 for the controller number.
    virtual void handleController(int midiChannel, int controllerNumber, int controllerValue)
    {
        if (juce::isPositiveAndBelow(controllerNumber, (int) controllerValues.size()))
            controllerValues[(size_t) controllerNumber] = (float) controllerValue * (1.0f / 127.0f);
    }

    virtual void handleProgramChange(int midiChannel, int programNumber) {}

    // Audio thread: renders the whole buffer with the block's MIDI.
    virtual void render(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
    {
        renderNextBlock(buffer, midi, 0, buffer.getNumSamples());
    }

    //==============================================================================
    int getNumVoices() const noexcept { return numVoices; }
    Voice& getVoice(int index) noexcept { return voices[index]; }
    const Voice& getVoice(int index) const noexcept { return voices[index]; }

    int getNumActiveVoices() const
    {
        int count = 0;

        for (int i = 0; i < numVoices; ++i)
            count += voices[i].isActive() ? 1 : 0;

        return count;
    }

    float getControllerValue(int controllerNumber) const noexcept
    {
        return juce::isPositiveAndBelow(controllerNumber, (int) controllerValues.size())
                   ? controllerValues[(size_t) controllerNumber]
                   : 0.0f;
    }

    const juce::AudioBuffer<float>& getMixBuffer() const noexcept { return mixBuffer; }

    bool pitchbendPerNote = false;
    bool stopStolenVoices = true;
    bool shouldStealVoices = true;

protected:
    Voice* findFreeVoice() noexcept
    {
        for (int i = 0; i < numVoices; ++i)
            if (! voices[i].isActive())
                return voices + i;

        return nullptr;
    }

    template <typename Hook>
    void forEachVoicePlaying(const juce::MPENote& changedNote, Hook&& hook)
    {
        for (int i = 0; i < numVoices; ++i)
        {
            auto& voice = voices[i];

            if (voice.isActive() && voice.getCurrentNote().noteID == changedNote.noteID)
            {
                voice.setCurrentNote(changedNote);
                hook(voice);
            }
        }
    }

    Voice* voices = nullptr;
    int32_t numVoices = 0;
    std::array<float, 128> controllerValues {};
    juce::AudioBuffer<float> mixBuffer;
    uint32_t noteOnCounter = 0;
};
} // namespace Kesh::Audio
