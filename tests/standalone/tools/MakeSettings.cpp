// Writes a standalone settings file for the end-to-end runs: its "filterstate" is the product's
// default state with the MIDI-file player supplying the chords and playing.
//
// Usage: standalone_test_settings <settings file>

#include "engine/midiplayer/ChoiceParam.h"
#include "engine/product/processor/Processor.h"
#include "standalone/app/SettingsFiles.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: standalone_test_settings <settings file>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::MemoryBlock state;
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
        Kesh::Audio::Plugins::VelorinArp::Processor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        auto& player = processor.getStateRef().midiPlayer;
        // The first built-in MIDI file, as the player's file menu would choose it.
        Kesh::Sequencer::MidiPlayer::ChoiceParam::createConnector(player).setIndex(0);
        player.active = true;
        player.playing = true;
        processor.getStateInformation(state);
    }

    const juce::File file(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    juce::PropertiesFile settings(file, Kesh::Standalone::SettingsFiles::getOptions());
    settings.setValue(Kesh::Standalone::SettingsKeys::filterState, state.toBase64Encoding());
    if (! settings.save())
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
