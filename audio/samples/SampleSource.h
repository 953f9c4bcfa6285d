#pragma once

#include "audio/samples/FileReader.h"
#include "framework/binaries/BinaryInfo.h"
#include "framework/core/OwningPointer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>

// A sample source names a piece of audio (a file or an embedded resource) without holding it: it
// keeps an opener that makes a fresh reader whenever one is wanted. A source is used by one thread
// at a time (its owner's or its loading job's); none of it is for the audio thread, since opening
// reads files and allocates.
namespace Kesh::Audio::Sampler::Source
{
// Reads ranges of one opened piece of audio.
class SourceReader
{
public:
    virtual ~SourceReader() = default;

    // Sizes buffer to (channels, range length), reusing its memory, and reads the source's samples
    // range.start .. range.end into it from sample 0. An unreadable source gives 0 channels.
    virtual void read(juce::AudioBuffer<float>& buffer, juce::Range<int> range) = 0;
};

class Base
{
public:
    virtual ~Base() = default;

    virtual double getSampleRate() = 0;
    virtual int getNumChannels() = 0;
    // Opens the first time only and returns whether the audio is usable; later calls return the
    // same verdict without opening.
    virtual bool open() = 0;
    virtual int getLength() = 0;
    // Opens afresh (refreshing the properties and verdict) and returns a reader on it.
    virtual OwningPointer<SourceReader> createSourceReader() = 0;
};

class FileSourceReader : public SourceReader
{
public:
    explicit FileSourceReader(OwningPointer<FileReader> fileReader);

    void read(juce::AudioBuffer<float>& buffer, juce::Range<int> range) override;

private:
    OwningPointer<FileReader> fileReader;
};

class Reader : public Base
{
public:
    using Opener = std::function<OwningPointer<FileReader>()>;

    explicit Reader(const juce::File& file);
    explicit Reader(const Binaries::BinaryInfo& resource);

    double getSampleRate() override { return sampleRate.load(); }
    int getNumChannels() override { return numChannels.load(); }
    bool open() override;
    int getLength() override { return length.load(); }
    OwningPointer<SourceReader> createSourceReader() override;

    int getBitsPerSample() const { return bitsPerSample.load(); }

private:
    void takeProperties(const FileReader& fileReader);

    // The properties may be refreshed by a loading job while the owner asks for them, so they are
    // atomics (each value is whole; the set may mix two opens only while a load is running).
    bool opened = false;
    std::atomic<bool> valid { false };
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<int> bitsPerSample { 0 };
    std::atomic<int> numChannels { 0 };
    std::atomic<int> length { 0 };
    Opener opener;
};
} // namespace Kesh::Audio::Sampler::Source
