/*
 * Connects Zelq streams to the framework's format interface. Reading checks the magic, then parses
 * the header, and only if both succeed builds a Reader from the stream and header; writing checks
 * the requested layout before building a Writer.
 */
#include "audio/formats/ZelqFormat.h"

#include "audio/formats/ZelqReader.h"
#include "audio/formats/ZelqWriter.h"

#include <cmath>

namespace Kesh::Audio::Formats::Zelq
{
Format::Format() : juce::AudioFormat("Zelq", juce::StringArray(".zelq")) {}

juce::Array<int> Format::getPossibleSampleRates()
{
    // These are the rates offered to callers; createWriterFor itself accepts any finite rate above
    // zero.
    return { 44100, 48000, 88000, 96000 };
}

juce::Array<int> Format::getPossibleBitDepths()
{
    return { 16 };
}

bool Format::canDoStereo()
{
    return true;
}

bool Format::canDoMono()
{
    return true;
}

juce::AudioFormatReader* Format::createReaderFor(juce::InputStream* stream, bool deleteStreamIfOpeningFails)
{
    if (stream == nullptr)
        return nullptr;

    const auto position = stream->getPosition();
    if (startsWithMagic(*stream))
    {
        Header header;
        if (header.read(*stream))
            return new Reader(stream, std::move(header));
    }

    // Back to where the stream started, so that a caller who keeps it can offer it to another
    // format.
    stream->setPosition(position);
    if (deleteStreamIfOpeningFails)
        delete stream;
    return nullptr;
}

juce::AudioFormatWriter* Format::createWriterFor(juce::OutputStream* stream, double rate, unsigned int numberOfChannels,
                                                 int bitsPerSample, const juce::StringPairArray&, int)
{
    // Refusing here keeps the writer from producing a file its own reader would turn down.
    if (stream == nullptr || numberOfChannels < 1 || numberOfChannels > (unsigned int) std::numeric_limits<int>::max()
        || bytesPerSample(bitsPerSample) == 0 || ! std::isfinite(rate) || rate <= 0.0)
        return nullptr;

    // On refusal above, the stream is not deleted and stays with the caller.
    return new Writer(stream, rate, (int) numberOfChannels, bitsPerSample);
}
} // namespace Kesh::Audio::Formats::Zelq
