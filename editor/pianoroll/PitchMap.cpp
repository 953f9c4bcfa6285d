/*
 * Builds the column of pitch labels from the chord map and builds it afresh each time the map
 * broadcasts. The holder works out each row's text while it makes the boxes, then hands the
 * finished column to its slot. Layout is purely relative, so the order of the boxes decides which
 * row each one sits beside.
 */
#include "editor/pianoroll/PitchMap.h"

#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/PianoRollStyle.h"
#include "gui/fonts/StaticFontMap.h"
#include "plugin/editor/Utils.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kesh::GUI::Plugins::VelorinArp
{
PitchBox::PitchBox(const juce::String& text) : label(text)
{
    label.colour = juce::Colours::white;
    label.fontHeight = 0.02f;
    label.font = Binaries::StaticFontMap::getFont("Orbitron-Regular.ttf");
    label.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
}

juce::String PitchBox::textFor(const Audio::Plugins::VelorinArp::ChordRows& rows, int row)
{
    // The row is used as an index without a check, so it must lie within the chord map's rows.
    const auto& chordRow = rows[static_cast<std::size_t>(row)];
    if (chordRow.count != 0)
        return juce::MidiMessage::getMidiNoteName(chordRow.notes[0], false, true, 3);
    return juce::String(row - Coordinates::middleRow);
}

void PitchBox::resized()
{
    Utils::setRelativeBounds(label, { 0.0f, 0.0f, 1.0f, 1.0f });
}

void PitchBox::paint(juce::Graphics& g)
{
    g.setColour(Style::pitchBoxOutline);
    // A two-pixel line centred one pixel inside the bounds covers pixels 0 to 2, so the
    // component's edge does not clip it.
    Style::drawOutline(g,
                       { 1.0f, 1.0f, std::max(0.0f, static_cast<float>(getWidth()) - 2.0f),
                         std::max(0.0f, static_cast<float>(getHeight()) - 2.0f) },
                       Style::cornerRadius(*this), 2.0f);
}

void PitchMap::resized()
{
    const auto count = static_cast<float>(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        Utils::setRelativeBounds(*boxes[i], { 0.0f, static_cast<float>(i) / count, 1.0f, 1.0f / count });
}

PitchMapHolder::PitchMapHolder(Audio::Plugins::VelorinArp::GUIMapping& mappingToUse) : mapping(mappingToUse)
{
    addAndMakeVisible(slot);
    listener.callback = [this] { rebuild(); };
    mapping.broadcaster.add(listener);
    // The callback answers later broadcasts only, so the first column is built here.
    rebuild();
}

void PitchMapHolder::rebuild()
{
    auto map = std::make_unique<PitchMap>();
    // Runs from the top row down because PitchMap::resized places box 0 at the top.
    for (auto row = Coordinates::topRow; row >= Coordinates::bottomRow; --row)
    {
        map->boxes.push_back(std::make_unique<PitchBox>(PitchBox::textFor(mapping.rows, row)));
        map->addAndMakeVisible(*map->boxes.back());
    }
    // Ownership moves to the slot, so fetch the map again through getPitchMap after a rebuild.
    slot.setContent(std::move(map));
}

void PitchMapHolder::resized()
{
    Utils::setRelativeBounds(slot, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace Kesh::GUI::Plugins::VelorinArp
