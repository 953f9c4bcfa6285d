/*
 * Puts a picture under a transparent click area and gives both arrows one shared action: load the
 * neighbouring preset, then record the result as an undo step.
 */
#include "gui/presets/ArrowButtons.h"

#include "framework/undo/Interface.h"
#include "plugin/editor/Utils.h"
#include "plugin/presets/Param.h"

namespace Kesh::GUI::PresetControls
{
namespace
{
// The step, then one undo step holding the loaded preset.
void step(Presets::Base& preset, juce::Component& button, int offset, const juce::String& undoName)
{
    // Found first: loading may rebuild the panel around the button.
    auto& undo = Undo::Interface::find(&button);
    Presets::Param(preset).step(offset);
    undo.beginTransaction();
    undo.markChanged();
    undo.endTransaction(undoName);
}
} // namespace

ArrowButtonBase::ArrowButtonBase(Presets::Base& presetToUse, const CallbackFunc& onClick)
    : preset(presetToUse), toggle(onClick)
{
    toggle.clickOnPress = true;
    toggle.onRightClick = {};
    addAndMakeVisible(display);
    // Added last, so it lies above the picture and receives the presses over the whole button.
    addAndMakeVisible(toggle);
}

void ArrowButtonBase::resized()
{
    Utils::setRelativeBounds(toggle, { 0.0f, 0.0f, 1.0f, 1.0f });
    // Centres the picture: a size of 0.3 leaves 0.5 - 0.15 = 0.35 on each side.
    const auto offset = 0.5f - imageSize / 2.0f;
    Utils::setRelativeBounds(display, { offset, offset, imageSize, imageSize });
}

// The lambda needs this->preset: the bare name would mean the constructor's parameter, which it
// does not capture.
NextButton::NextButton(Presets::Base& preset) : ArrowButtonBase(preset, [this] { step(this->preset, *this, 1, "Next Preset"); })
{
}

PrevButton::PrevButton(Presets::Base& preset) : ArrowButtonBase(preset, [this] { step(this->preset, *this, -1, "Prev Preset"); })
{
}
} // namespace Kesh::GUI::PresetControls
