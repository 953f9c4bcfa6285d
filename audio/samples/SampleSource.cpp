/*
 * Opens audio from a file or an embedded resource on demand. The Reader constructors only store an
 * opener; open runs it once to learn the properties and drops the result, while createSourceReader
 * runs it again and hands the fresh reader to a FileSourceReader. Both go through takeProperties,
 * so the stored properties describe the latest opening.
 */
#include "audio/samples/SampleSource.h"

#include "audio/formats/DefaultFormatManager.h"
#include "framework/files/InputStreams.h"

namespace Kesh::Audio::Sampler::Source
{
FileSourceReader::FileSourceReader(OwningPointer<FileReader> fr) : fileReader(std::move(fr)) {}

void FileSourceReader::read(juce::AudioBuffer<float>& buffer, juce::Range<int> range)
{
    auto* reader = fileReader != nullptr ? fileReader->reader.get() : nullptr;
    const auto channels = reader != nullptr && reader->sampleRate > 0.0 ? (int) reader->numChannels : 0;
    const auto numSamples = juce::jmax(0, range.getLength());

    // Without a usable reader the buffer ends up with no channels, which tells the caller that
    // nothing was read. The last flag lets a reused buffer keep its memory.
    buffer.setSize(channels, numSamples, false, false, true);
    if (channels > 0 && numSamples > 0)
        reader->read(&buffer, 0, numSamples, range.getStart(), true, true);
}

Reader::Reader(const juce::File& file)
    : opener([file] {
          auto result = std::make_unique<FileReader>();
          result->url = juce::URL(file);
          result->reader = DefaultFormatManager::createReaderFor(Files::createInputStream(result->url));
          return result;
      })
{
}

Reader::Reader(const Binaries::BinaryInfo& resource)
    : opener([resource] {
          auto result = std::make_unique<FileReader>();
          // The resource's bytes live as long as the program, so the stream reads them in place.
          if (resource.data != nullptr && resource.size > 0)
              result->reader = DefaultFormatManager::createReaderFor(
                  std::make_unique<juce::MemoryInputStream>(resource.data, (size_t) resource.size, false));
          return result;
      })
{
}

// An unusable reader resets every property to zero. A length of 3,000,000,000 is kept as
// -1,294,967,296, for which ResampledInternalBuffer::publishSilence uses its fixed length.
void Reader::takeProperties(const FileReader& fileReader)
{
    const auto* reader = fileReader.reader.get();
    const bool usable = reader != nullptr && reader->sampleRate > 0.0 && reader->numChannels != 0;
    valid = usable;
    sampleRate = usable ? reader->sampleRate : 0.0;
    bitsPerSample = usable ? (int) reader->bitsPerSample : 0;
    numChannels = usable ? (int) reader->numChannels : 0;
    // A length beyond 32 bits keeps its low 32 bits; the owner treats a negative one as unknown.
    length = usable ? (int) (std::uint32_t) (std::uint64_t) reader->lengthInSamples : 0;
}

bool Reader::open()
{
    if (! opened)
    {
        // Set before the attempt, so a failure is remembered and not retried on each call; a later
        // createSourceReader can still make valid true.
        opened = true;
        const auto fileReader = opener();
        takeProperties(*fileReader);
    }
    return valid.load();
}

OwningPointer<SourceReader> Reader::createSourceReader()
{
    // Both openers return a FileReader even when no format accepted the stream, so the dereference
    // below holds and only the reader inside may be null.
    auto fileReader = opener();
    takeProperties(*fileReader);
    return std::make_unique<FileSourceReader>(std::move(fileReader));
}
} // namespace Kesh::Audio::Sampler::Source
