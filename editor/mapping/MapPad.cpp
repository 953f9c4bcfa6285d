/*
 * Binds one slot's note to its controls: the note pad edits the atomic through a NoteParam, the
 * clear button stores the no-note value in it directly, and the learn button works on the
 * connector passed in. Only a reference to the note is kept, so the note must outlive the pad.
 */
#include "editor/mapping/MapPad.h"

#include "engine/product/learn/MIDIMap.h"
#include "framework/pitch/NoteParam.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// Slots count from 0 but captions from 1, so slot 0 reads "Pattern 1".
MapPad::MapPad(int slot, CopyableAtomic<int>& noteToUse, const Parameters::Connector& learn)
    : note(noteToUse),
      background("MapPadBack.png"),
      number("Pattern " + juce::String(slot + 1)),
      noteLabel("NOTE"),
      noteSlider({ Parameters::Connector(std::make_shared<Pitch::NoteParam>(noteToUse)), "Label" }),
      clearButton([this] { clearButtonClicked(); }),
      learnButton(learn)
{
    // The background is added first and so stays behind the other children.
    for (auto* child : std::initializer_list<juce::Component*> { &background, &noteLabel, &number, &clearButton,
                                                                 &learnButton, &noteSlider })
        addAndMakeVisible(child);
}

void MapPad::resized()
{
    Utils::setRelativeBounds(background, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(number, "MapPadNumber");
    placeElement(noteLabel, "MapNoteLabel");
    placeElement(clearButton, "ClearMapPad");
    placeElement(learnButton, "LearnButton");
    placeElement(noteSlider, "MapPadNote");
}

void MapPad::clearButtonClicked()
{
    note.store(Audio::Plugins::VelorinArp::Assignment::noNote);
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
