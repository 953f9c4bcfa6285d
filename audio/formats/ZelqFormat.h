#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace Kesh::Audio::Formats::Zelq
{
// The product's own lossless container (".zelq"): LZ4-compressed, delta-coded blocks of 16- or
// 24-bit samples. The rate and depth lists are advisory; neither side checks against them.
class Format : public juce::AudioFormat
{
public:
    Format();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;

    // A Reader when the stream starts with the magic at its position and its header holds up;
    // otherwise none, with the stream's position unchanged (and the stream deleted only when
    // deleteStreamIfOpeningFails asks for it). Any thread but the audio thread.
    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    // A Writer for 16 or 24 bits, at least one channel and a finite positive rate; otherwise none
    // (the stream is then not deleted). Metadata and quality are ignored.
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                             unsigned int numberOfChannels, int bitsPerSample,
                                             const juce::StringPairArray& metadataValues,
                                             int qualityOptionIndex) override;

    using juce::AudioFormat::createWriterFor;
};
} // namespace Kesh::Audio::Formats::Zelq
