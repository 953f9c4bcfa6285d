/*
 * Turns note numbers into names by the stored preferences and moves those between memory and a
 * JSON file. A single reflect serves both directions: load runs it over the parsed document, save
 * over a fresh saver whose JSON then goes to disk.
 */
#include "framework/pitch/Manager.h"

#include "framework/files/DataFolders.h"
#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/singleton/Singleton.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kesh::Pitch
{
Manager::~Manager()
{
    // Runs whether or not a setting changed, so a run that found no file still writes one.
    save();
}

Manager& Manager::getInstance()
{
    return Singleton::getInstance<Manager>([] {
        auto manager = std::make_unique<Manager>();
        manager->load();
        return manager;
    });
}

juce::File Manager::getFile()
{
    return Files::getUserDataFolder().getChildFile("Preferences").getChildFile("Pitch.json");
}

void Manager::reflect(Reflector& r)
{
    Reflector::addValue(r, "showNoteNames", showNoteNames);
    Reflector::addValue(r, "useSharps", useSharps);
    Reflector::addValue(r, "middleC4", middleC4);

    // A save must not broadcast: it also runs while the manager is being destroyed.
    if (r.isLoading())
        call();
}

void Manager::load()
{
    auto document = Json::loadFromFile(getFile());
    if (! Json::hasContent(document))
        return;
    Json::Loader loader({ ReflectorBase::presetMode, ReflectorBase::filePurpose }, document);
    reflect(loader);
}

void Manager::save()
{
    Json::Saver saver({ ReflectorBase::presetMode, ReflectorBase::filePurpose });
    reflect(saver);
    Json::saveToFile(saver.getJson(), getFile());
}

juce::String Manager::getNoteName(int noteNumber) const
{
    // JUCE gives an empty name for numbers outside 0 to 127.
    return juce::MidiMessage::getMidiNoteName(noteNumber, useSharps, true, getMiddleCOctave());
}
} // namespace Kesh::Pitch
