#pragma once

#include "editor/controls/ArpLabel.h"
#include "framework/core/CallbackFunc.h"
#include "framework/parameters/Connector.h"
#include "gui/buttons/ImageFuncToggle.h"
#include "gui/buttons/ParamTransparentToggle.h"
#include "gui/widgets/Widget.h"

// The product's picture buttons. Each fixes the six pictures of its image set (on, off, hover while
// on, hover while off, pressed while on, pressed while off; an empty entry falls back as the image
// set says) around one toolkit button that fills it. Bound toggles show and flip a bool parameter;
// callback buttons run their callback and, having no value, only ever show their "off" pictures.
// The owner adds a button and places it; the button never places itself. Message thread only.
namespace Kesh::GUI::Plugins::VelorinArp
{
// The image set of a button, by file names of the "BinaryData" resources; nullptr leaves an entry
// empty.
Buttons::ImageSet makeImageSet(const char* on, const char* off, const char* onHover, const char* offHover,
                               const char* onPressed, const char* offPressed);

// The common shape: one toolkit button, the widget's only child, filling it.
template <typename Button>
class ImageButtonWidget : public Widget
{
public:
    void resized() override;

    Button button;

protected:
    template <typename Source>
    ImageButtonWidget(const Source& source, const Buttons::ImageSet& images) : button(source)
    {
        button.display.setImages(images);
        addAndMakeVisible(button);
    }
};

extern template class ImageButtonWidget<Buttons::ImageToggle>;
extern template class ImageButtonWidget<Buttons::ImageFuncToggle>;

// Shows and flips the bool of its connector.
class BoundButton : public ImageButtonWidget<Buttons::ImageToggle>
{
public:
    BoundButton(const Parameters::Connector& connector, const Buttons::ImageSet& images);
};

// Runs its callback; shows only its off, off-hover and off-pressed pictures.
class CallbackButton : public ImageButtonWidget<Buttons::ImageFuncToggle>
{
public:
    CallbackButton(const CallbackFunc& onClick, const Buttons::ImageSet& images);
};

// The piano-roll brushes: each is bound to the on/off view of its brush value, so the three act as
// one radio group.
class PencilBrush : public BoundButton
{
public:
    explicit PencilBrush(const Parameters::Connector& connector);
};

class CursorBrush : public BoundButton
{
public:
    explicit CursorBrush(const Parameters::Connector& connector);
};

class VelocityBrush : public BoundButton
{
public:
    explicit VelocityBrush(const Parameters::Connector& connector);
};

// The arpeggiator's on/off switch ("ArpActive").
class BypassButton : public BoundButton
{
public:
    explicit BypassButton(const Parameters::Connector& connector);
};

class ClearAll : public CallbackButton
{
public:
    explicit ClearAll(const CallbackFunc& onClick);
};

// Bound to the undo interface's undo parameter: on while an undo is possible; a click undoes once.
class UndoButton : public BoundButton
{
public:
    explicit UndoButton(const Parameters::Connector& connector);
};

class RedoButton : public BoundButton
{
public:
    explicit RedoButton(const Parameters::Connector& connector);
};

// The pattern's "Multiply" flag: whether the length pads set the length of a step or of the pattern.
class DivisionButton : public BoundButton
{
public:
    explicit DivisionButton(const Parameters::Connector& connector);
};

class QuantizeButton : public CallbackButton
{
public:
    explicit QuantizeButton(const CallbackFunc& onClick);
};

class RetriggerButton : public BoundButton
{
public:
    explicit RetriggerButton(const Parameters::Connector& connector);
};

// The MIDI-file player's "active" flag; its pictures are inverted: "InputOff.svg" while the player
// supplies the chord.
class InputToggle : public BoundButton
{
public:
    explicit InputToggle(const Parameters::Connector& connector);
};

class MomentaryToggle : public BoundButton
{
public:
    explicit MomentaryToggle(const Parameters::Connector& connector);
};

class PlayButton : public BoundButton
{
public:
    explicit PlayButton(const Parameters::Connector& connector);
};

// The sound page flag; inverted like the input toggle: "SynthSwitchOff.svg" while the flag is set.
class SynthSwitch : public BoundButton
{
public:
    explicit SynthSwitch(const Parameters::Connector& connector);
};

class Toggle : public BoundButton
{
public:
    explicit Toggle(const Parameters::Connector& connector);

    static Buttons::ImageSet images();
};

class WebsiteButton : public CallbackButton
{
public:
    explicit WebsiteButton(const CallbackFunc& onClick);
};

// The delay's "Mode": on while the mode is "Free".
class TimeSyncButton : public BoundButton
{
public:
    explicit TimeSyncButton(const Parameters::Connector& connector);
};

class MapButton : public BoundButton
{
public:
    explicit MapButton(const Parameters::Connector& connector);
};

class TarnwellLogoButton : public BoundButton
{
public:
    explicit TarnwellLogoButton(const Parameters::Connector& connector);
};

class LearnButton : public BoundButton
{
public:
    explicit LearnButton(const Parameters::Connector& connector);
};

class ClearMappingsButton : public CallbackButton
{
public:
    explicit ClearMappingsButton(const CallbackFunc& onClick);
};

class ResetAllButton : public CallbackButton
{
public:
    explicit ResetAllButton(const CallbackFunc& onClick);
};

// Opens the standalone program's audio and MIDI settings (the application function "Show Plugin
// Audio Settings"); does nothing where no such function is registered.
class SettingsButton : public CallbackButton
{
public:
    SettingsButton();

    static constexpr const char* settingsFunction = "Show Plugin Audio Settings";
};

// A Toggle with its picture and its surface as separate layers: the display, with the bound surface
// on top.
class ToggleParam : public Widget
{
public:
    explicit ToggleParam(const Parameters::Connector& connector);

    void resized() override;

    Buttons::ParamTransparentToggle toggle;
    Buttons::ImageToggleDisplay display;
};

// A Toggle under an ArpLabel caption.
class LabledToggle : public Widget
{
public:
    LabledToggle(const Parameters::Connector& connector, const juce::String& caption);

    void resized() override;

    Buttons::ImageToggle toggle;
    ArpLabel caption;
};

// A surface and its pictures as two children, for buttons that stack them otherwise than the
// toolkit's picture buttons do. Both fill the button unless a subclass lays them out.
class SurfaceAndPictures : public Widget
{
public:
    void resized() override;

    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display;

protected:
    SurfaceAndPictures(const CallbackFunc& onClick, const Buttons::ImageSet& images, bool picturesOnTop);
};

// The folder button of the MIDI-file player: the pictures over the surface.
class LoadButton : public SurfaceAndPictures
{
public:
    explicit LoadButton(const CallbackFunc& onClick);
};

// A cross in the middle of a square that is clickable as a whole.
class DeleteButton : public SurfaceAndPictures
{
public:
    explicit DeleteButton(const CallbackFunc& onClick);

    void resized() override;
};

// A wide button with a text caption that lets the clicks through to it.
class RectangleButton : public CallbackButton
{
public:
    RectangleButton(const CallbackFunc& onClick, const juce::String& caption);

    void resized() override;

    CustomLabel caption;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
