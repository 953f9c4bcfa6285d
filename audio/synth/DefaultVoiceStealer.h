#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace Kesh::Audio
{
// Chooses the voice that a new note takes over when every voice is busy. The lowest and the
// highest held notes are protected as long as anything else can be taken; among the candidates of
// a rule the oldest (earliest note-on, first in array order on a tie) wins.
//
// Called on the audio thread inside the synthesiser's block rendering. Each rule is a scan for the
// oldest matching voice, so nothing is sorted and nothing allocates.
struct DefaultVoiceStealer
{
    template <typename Voice>
    static Voice* findVoiceToSteal(Voice* voices, int numVoices, const juce::MPENote& newNote) noexcept
    {
        if (voices == nullptr || numVoices <= 0)
            return nullptr;

        // The protected voices are found among those still held (or sustained).
        Voice* low = nullptr;
        Voice* top = nullptr;

        for (int i = 0; i < numVoices; ++i)
        {
            auto& voice = voices[i];

            if (voice.isPlayingButReleased())
                continue;

            const auto noteNumber = voice.getCurrentNote().initialNote;

            if (low == nullptr || noteNumber < low->getCurrentNote().initialNote)
                low = &voice;

            if (top == nullptr || noteNumber > top->getCurrentNote().initialNote)
                top = &voice;
        }

        if (low == top)
            top = nullptr;

        auto oldest = [&](auto&& matches) -> Voice*
        {
            Voice* found = nullptr;

            for (int i = 0; i < numVoices; ++i)
            {
                auto& voice = voices[i];

                if (matches(voice) && (found == nullptr || voice.getNoteOnOrder() < found->getNoteOnOrder()))
                    found = &voice;
            }

            return found;
        };

        auto unprotected = [&](const Voice& voice) { return &voice != low && &voice != top; };

        if (newNote.isValid())
        {
            const auto samePitch = oldest([&](const Voice& voice)
                                          { return voice.getCurrentNote().initialNote == newNote.initialNote; });

            if (samePitch != nullptr)
                return samePitch;
        }

        if (auto* released = oldest([&](const Voice& voice)
                                    { return unprotected(voice) && voice.isPlayingButReleased(); }))
            return released;

        if (auto* notDown = oldest(
                [&](const Voice& voice)
                {
                    const auto keyState = voice.getCurrentNote().keyState;
                    return unprotected(voice) && keyState != juce::MPENote::keyDown
                           && keyState != juce::MPENote::keyDownAndSustained;
                }))
            return notDown;

        if (auto* any = oldest(unprotected))
            return any;

        return top != nullptr ? top : low;
    }
};
} // namespace Kesh::Audio
