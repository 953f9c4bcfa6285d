#pragma once

#include "gui/buttons/ImageToggleDisplay.h"
#include "gui/widgets/Widget.h"

namespace Kesh::Presets
{
class Base;
}

namespace Kesh::GUI::PresetControls
{
// An arrow that steps through the presets of its class: the action runs at the press (a context
// click does nothing); the arrow picture is a centred square, 0.3 of the button. The owner gives
// the pictures. The preset must outlive the button. Message thread only.
class ArrowButtonBase : public Widget
{
public:
    ArrowButtonBase(Presets::Base& preset, const CallbackFunc& onClick);

    void setImages(const Buttons::ImageSet& images) { display.setImages(images); }

    void resized() override;

    Presets::Base& preset;
    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };
    float imageSize = 0.3f;
};

// Loads the next preset of the list (after the last, the first) and records "Next Preset".
class NextButton : public ArrowButtonBase
{
public:
    explicit NextButton(Presets::Base& preset);
};

// Loads the previous preset of the list (before the first, the last) and records "Prev Preset".
class PrevButton : public ArrowButtonBase
{
public:
    explicit PrevButton(Presets::Base& preset);
};
} // namespace Kesh::GUI::PresetControls
