/*
 * Builds a row of previous arrow, preset name and next arrow over one preset class, and places it
 * from the layout. The base class does all the work; the two subclasses differ only in the layout
 * element names of their arrows and in the height of the name.
 */
#include "editor/header/PresetBrowser.h"

#include "editor/controls/Arrows.h"
#include "gui/fonts/StaticFontMap.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
PresetBrowser::PresetBrowser(Presets::Base& presetToUse, const juce::String& nextElementToUse,
                             const juce::String& previousElementToUse, float nameHeight)
    : preset(presetToUse),
      nameButton(presetToUse),
      previous(presetToUse),
      next(presetToUse),
      nextElement(nextElementToUse),
      previousElement(previousElementToUse)
{
    previous.setImages(PreviousArrowGeneric::images());
    next.setImages(NextArrowGeneric::images());

    // The product's caption style, in the heavier cut.
    auto& name = nameButton.name.label;
    // The caption ignores the mouse, so a click on the text falls through to the name button.
    name.setInterceptsMouseClicks(false, false);
    name.colour = juce::Colours::white;
    name.font = Binaries::StaticFontMap::getFont("Orbitron-ExtraBold.ttf");
    name.fontHeight = nameHeight;
    name.repaint();

    addAndMakeVisible(nameButton);
    addAndMakeVisible(next);
    addAndMakeVisible(previous);
}

void PresetBrowser::resized()
{
    placeElement(next, nextElement);
    // The name takes the middle half in both directions: in a browser of 400 by 40 it is 200 by 20
    // at (100, 10).
    Utils::setRelativeBounds(nameButton, { 0.25f, 0.25f, 0.5f, 0.5f });
    placeElement(previous, previousElement);
}

NextPrevPreset::NextPrevPreset(Presets::Base& presetToUse) : PresetBrowser(presetToUse, "NextPreset", "PrevPreset", nameHeight)
{
}

NextPrevSound::NextPrevSound(Presets::Base& presetToUse) : PresetBrowser(presetToUse, "NextSound", "PrevSound", nameHeight)
{
}
} // namespace Kesh::GUI::Plugins::VelorinArp
