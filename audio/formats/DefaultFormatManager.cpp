#include "audio/formats/DefaultFormatManager.h"

#include "audio/formats/ZelqFormat.h"
#include "framework/singleton/Singleton.h"

namespace Kesh::Audio
{
DefaultFormatManager::DefaultFormatManager()
{
    // On Linux the framework's basic set is WAV, AIFF, FLAC and Ogg Vorbis (there is no platform
    // audio-file service to add).
    registerBasicFormats();
    registerFormat(new Formats::Zelq::Format(), false);
}

DefaultFormatManager& DefaultFormatManager::getInstance()
{
    return Singleton::getInstance<DefaultFormatManager>();
}

std::unique_ptr<juce::AudioFormatReader> DefaultFormatManager::createReaderFor(std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr)
        return {};

    if (auto* fileStream = dynamic_cast<juce::FileInputStream*>(stream.get()))
    {
        const auto extension = fileStream->getFile().getFileExtension();

        // A routed file is read by its own format or not at all: a ".flac" that the FLAC reader
        // refuses is never handed to another format.
        if (extension.containsIgnoreCase("flac"))
        {
            juce::FlacAudioFormat flac;
            return std::unique_ptr<juce::AudioFormatReader>(flac.createReaderFor(stream.release(), true));
        }
        if (extension.containsIgnoreCase("zelq"))
        {
            Formats::Zelq::Format zelq;
            return std::unique_ptr<juce::AudioFormatReader>(zelq.createReaderFor(stream.release(), true));
        }
    }

    // The base tries each format from the remembered position and destroys the stream when all
    // of them refuse it.
    return std::unique_ptr<juce::AudioFormatReader>(
        getInstance().juce::AudioFormatManager::createReaderFor(std::move(stream)));
}
} // namespace Kesh::Audio
