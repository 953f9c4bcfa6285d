#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstddef>

namespace Kesh::Standalone
{
// Runs a device block that is longer than the size the processor was prepared for as consecutive
// pieces no longer than that size, each with its share of the block's MIDI at positions within the
// piece; the MIDI the pieces leave comes back as one block buffer at block positions. A device may
// change its block size without a restart (JACK does), so a block's length is not known in advance.
//
// Audio thread. Allocates nothing while a block's MIDI fits the room reserved at construction.
class BlockPieces
{
public:
    explicit BlockPieces(std::size_t midiBytes)
    {
        piece.ensureSize(midiBytes);
        gathered.ensureSize(midiBytes);
    }

    // Calls processPiece(start, length, midi) for pieces covering samples [0, numSamples) in order;
    // a block no longer than pieceSize (> 0) is one piece with the block's own buffer. Afterwards
    // `midi` holds what the pieces left in theirs.
    template <typename ProcessPiece>
    void run(int numSamples, int pieceSize, juce::MidiBuffer& midi, ProcessPiece&& processPiece)
    {
        if (numSamples <= pieceSize)
        {
            processPiece(0, numSamples, midi);
            return;
        }

        gathered.clear();
        for (int start = 0; start < numSamples; start += pieceSize)
        {
            const auto length = std::min(pieceSize, numSamples - start);
            piece.clear();
            piece.addEvents(midi, start, length, -start);
            processPiece(start, length, piece);
            gathered.addEvents(piece, 0, -1, start);
        }
        midi.swapWith(gathered);
    }

private:
    juce::MidiBuffer piece, gathered;
};
} // namespace Kesh::Standalone
