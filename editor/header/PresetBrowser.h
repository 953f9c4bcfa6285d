#pragma once

#include "gui/presets/ArrowButtons.h"
#include "gui/presets/Button.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// A preset class's browser: the current preset's name in the middle (a click opens the preset
// menu) between the previous and next arrows, each step one undo step. Message thread only.
class PresetBrowser : public Widget
{
public:
    void resized() override;

    Presets::Base& preset;
    PresetControls::Button nameButton;
    PresetControls::PrevButton previous;
    PresetControls::NextButton next;

protected:
    PresetBrowser(Presets::Base& preset, const juce::String& nextElement, const juce::String& previousElement,
                  float nameHeight);

private:
    const juce::String nextElement;
    const juce::String previousElement;
};

// The header's browser over the arpeggiator presets (the State).
class NextPrevPreset : public PresetBrowser
{
public:
    explicit NextPrevPreset(Presets::Base& preset);

    static constexpr float nameHeight = 0.025f;
};

// The same over the synthesiser's sounds, placed by the lower panels.
class NextPrevSound : public PresetBrowser
{
public:
    explicit NextPrevSound(Presets::Base& preset);

    static constexpr float nameHeight = 0.024f;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
