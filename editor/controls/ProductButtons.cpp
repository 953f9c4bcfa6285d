/*
 * Turns picture names and a parameter or callback into clickable widgets. Most buttons pass an
 * image set up through BoundButton or CallbackButton to ImageButtonWidget, whose constructor
 * creates the toolkit button, gives it the pictures and adds it. The others keep the click surface
 * and the picture display as separate children, where the order of adding decides which lies in
 * front. Sizes are set in resized() as fractions of the widget, so a button has no area until its
 * owner places it.
 */
#include "editor/controls/ProductButtons.h"

#include "framework/appfunctions/Manager.h"
#include "gui/fonts/StaticFontMap.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
namespace
{
Binaries::Resource picture(const char* fileName)
{
    // A nullptr becomes an empty name, which marks the entry as having no picture of its own.
    return { fileName != nullptr ? juce::String(fileName) : juce::String() };
}

void fill(juce::Component& child)
{
    Utils::setRelativeBounds(child, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace

// The arguments come in pairs, on before off, for normal, hover and pressed. All six have the same
// type, so a swapped pair compiles and shows up only as a wrong picture. PencilBrush, for example,
// passes nullptr for the last pair, which leaves onDown and offDown empty.
Buttons::ImageSet makeImageSet(const char* on, const char* off, const char* onHover, const char* offHover,
                               const char* onPressed, const char* offPressed)
{
    Buttons::ImageSet set;
    set.onNormal = picture(on);
    set.offNormal = picture(off);
    set.onHover = picture(onHover);
    set.offHover = picture(offHover);
    set.onDown = picture(onPressed);
    set.offDown = picture(offPressed);
    return set;
}

template <typename Button>
void ImageButtonWidget<Button>::resized()
{
    fill(button);
}

// resized() is defined in this source file, so the template must be instantiated here for each
// toolkit button the header declares extern. A further button type needs a line in both places, or
// linking fails.
template class ImageButtonWidget<Buttons::ImageToggle>;
template class ImageButtonWidget<Buttons::ImageFuncToggle>;

BoundButton::BoundButton(const Parameters::Connector& connector, const Buttons::ImageSet& images)
    : ImageButtonWidget(connector, images)
{
}

CallbackButton::CallbackButton(const CallbackFunc& onClick, const Buttons::ImageSet& images)
    : ImageButtonWidget(onClick, images)
{
}

// clang-format off
PencilBrush::PencilBrush(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("PencilOn.svg", "PencilOff.svg", "PencilOn.svg", "PencilHover.svg", nullptr, nullptr)) {}
// The "on" picture also serves as hover while on, so hovering changes the look only while the
// brush is off.
CursorBrush::CursorBrush(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("CursorOn.svg", "CursorOff.svg", "CursorOn.svg", "CursorHover.svg", nullptr, nullptr)) {}
VelocityBrush::VelocityBrush(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("VelocityBrushOn.svg", "VelocityBrushOff.svg", "VelocityBrushOn.svg",
                                  "VelocityBrushHover.svg", nullptr, nullptr)) {}
// The pressed pair is swapped: holding the mouse down while on shows the "Off" picture, and while
// off the "On" picture, which is the state the click leads to.
BypassButton::BypassButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("BypassButtonOn.svg", "BypassButtonOff.svg", "BypassButtonHoverOn.svg",
                                  "BypassButtonHoverOff.svg", "BypassButtonOff.svg", "BypassButtonOn.svg")) {}
ClearAll::ClearAll(const CallbackFunc& f)
    : CallbackButton(f, makeImageSet("ClearAllOn.svg", "ClearAllOff.svg", "ClearAllHoverOff.svg", "ClearAllHoverOff.svg",
                                     "ClearAllPressedOn.svg", "ClearAllPressedOn.svg")) {}
// Here the hover pair is left empty instead of the pressed one, and one pressed picture serves
// both states.
UndoButton::UndoButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("ArpUndoOn.svg", "ArpUndoOff.svg", nullptr, nullptr, "ArpUndoPressed.svg",
                                  "ArpUndoPressed.svg")) {}
RedoButton::RedoButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("ArpRedoOn.svg", "ArpRedoOff.svg", nullptr, nullptr, "ArpRedoPressed.svg",
                                  "ArpRedoPressed.svg")) {}
// The pressed pair repeats the normal one, so a press drops the hover look but keeps showing the
// current state, unlike the bypass button.
DivisionButton::DivisionButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("DivisionOn.svg", "DivisionOff.svg", "DivisionOnHover.svg", "DivisionOffHover.svg",
                                  "DivisionOn.svg", "DivisionOff.svg")) {}
QuantizeButton::QuantizeButton(const CallbackFunc& f)
    : CallbackButton(f, makeImageSet("QuantizeOff.svg", "QuantizeOff.svg", "QuantizeHover.svg", "QuantizeHover.svg",
                                     "QuantizePressed.svg", "QuantizePressed.svg")) {}
RetriggerButton::RetriggerButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("RetriggerOn.svg", "RetriggerOff.svg", "RetriggerOnHover.svg", "RetriggerOffHover.svg",
                                  nullptr, nullptr)) {}
// The inversion covers the normal and the hover pair alike. Turning round only one of them would
// make the button seem to change state under the mouse.
InputToggle::InputToggle(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("InputOff.svg", "InputOn.svg", "InputOffHover.svg", "InputOnHover.svg", nullptr, nullptr)) {}
MomentaryToggle::MomentaryToggle(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("MomentaryOn.svg", "MomentaryOff.svg", "MomentaryHoverOn.svg", "MomentaryHoverOff.svg",
                                  nullptr, nullptr)) {}
PlayButton::PlayButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("PlayOn.svg", "PlayOff.svg", "PlayHoverOn.svg", "PlayHover.svg", "PlayOn.svg",
                                  "PlayOff.svg")) {}
SynthSwitch::SynthSwitch(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("SynthSwitchOff.svg", "SynthSwitchOn.svg", "SynthSwitchOnHover.svg",
                                  "SynthSwitchOffHover.svg", "SynthSwitchOffHover.svg", "SynthSwitchOnHover.svg")) {}
Toggle::Toggle(const Parameters::Connector& c) : BoundButton(c, images()) {}
WebsiteButton::WebsiteButton(const CallbackFunc& f)
    : CallbackButton(f, makeImageSet("WebsiteButtonOff.png", "WebsiteButtonOff.png", "WebsiteButtonHoverOff.png",
                                     "WebsiteButtonHoverOff.png", "WebsiteButtonOff.png", "WebsiteButtonOff.png")) {}
TimeSyncButton::TimeSyncButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("DelayTimeModeFree.svg", "DelayTimeModeSync.svg", "DelayTimeModeHoverFree.svg",
                                  "DelayTimeModeHoverSync.svg", "DelayTimeModeFree.svg", "DelayTimeModeSync.svg")) {}
// Hover and pressed each use one picture for both states, so only the resting picture tells on
// from off.
MapButton::MapButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("MapButtonOn.svg", "MapButtonOff.svg", "MapButtonHoverOff.svg", "MapButtonHoverOff.svg",
                                  "MapButtonOn.svg", "MapButtonOn.svg")) {}
// Bound to a flag, yet on and off look the same: the picture does not show whether the flag is
// set.
TarnwellLogoButton::TarnwellLogoButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("TarnwellLogoOff.png", "TarnwellLogoOff.png", "TarnwellLogoHoverOff.png",
                                  "TarnwellLogoHoverOff.png", nullptr, nullptr)) {}
LearnButton::LearnButton(const Parameters::Connector& c)
    : BoundButton(c, makeImageSet("LearnOn.svg", "LearnOff.svg", "LearnHoverOn.svg", "LearnHoverOff.svg", "LearnOff.svg",
                                  "LearnOn.svg")) {}
ClearMappingsButton::ClearMappingsButton(const CallbackFunc& f)
    : CallbackButton(f, makeImageSet("MapClearAllOff.svg", "MapClearAllOff.svg", "MapClearAllHoverOff.svg",
                                     "MapClearAllHoverOff.svg", "MapClearAllOn.svg", "MapClearAllOn.svg")) {}
ResetAllButton::ResetAllButton(const CallbackFunc& f)
    : CallbackButton(f, makeImageSet("ResetAllOn.svg", "ResetAllOff.svg", "ResetAllHoverOff.svg", "ResetAllHoverOff.svg",
                                     "ResetAllPressedOn.svg", "ResetAllPressedOn.svg")) {}
// clang-format on

Buttons::ImageSet Toggle::images()
{
    // Static because the constructor needs the set before the object exists, and because
    // ToggleParam and LabledToggle give the same pictures to toggles of their own.
    return makeImageSet("ToggleOn.svg", "ToggleOff.svg", "ToggleHoverOn.svg", "ToggleHover.svg", "ToggleOff.svg",
                        "ToggleOn.svg");
}

SettingsButton::SettingsButton()
    : CallbackButton(
        [] {
            // Looked up at every click: the program may register the function after the editor opened.
            const auto function = AppFunctions::Manager::getInstance()[settingsFunction];
            function();
        },
        makeImageSet("SettingsButtonOn.svg", "SettingsButtonOff.svg", "SettingsButtonHover.svg", "SettingsButtonHover.svg",
                     "SettingsButtonOff.svg", "SettingsButtonOff.svg"))
{
}

// The display is built from the toggle, so the toggle must stay declared first in the class.
ToggleParam::ToggleParam(const Parameters::Connector& connector) : toggle(connector), display(toggle)
{
    display.setImages(Toggle::images());
    addAndMakeVisible(display);
    addAndMakeVisible(toggle);
}

void ToggleParam::resized()
{
    fill(display);
    fill(toggle);
}

LabledToggle::LabledToggle(const Parameters::Connector& connector, const juce::String& captionText)
    : toggle(connector), caption(captionText)
{
    toggle.display.setImages(Toggle::images());
    addAndMakeVisible(toggle);
    addAndMakeVisible(caption);
}

void LabledToggle::resized()
{
    Utils::setRelativeBounds(caption, { 0.0f, 0.0f, 1.0f, 0.2f });
    Utils::setRelativeBounds(toggle, { 0.25f, 0.55f, 0.4f, 0.4f });
}

SurfaceAndPictures::SurfaceAndPictures(const CallbackFunc& onClick, const Buttons::ImageSet& images, bool picturesOnTop)
    : toggle(onClick), display(toggle)
{
    display.setImages(images);
    // The child added second lies in front: with picturesOnTop the toggle is added first and the
    // display covers it, otherwise the reverse. With the display in front, clicks reach the toggle
    // only if the display lets them through. The cast gives both branches of the conditional a
    // common type, since the two children are of different classes.
    addAndMakeVisible(picturesOnTop ? static_cast<juce::Component&>(toggle) : display);
    addAndMakeVisible(picturesOnTop ? static_cast<juce::Component&>(display) : toggle);
}

void SurfaceAndPictures::resized()
{
    fill(toggle);
    fill(display);
}

LoadButton::LoadButton(const CallbackFunc& onClick)
    : SurfaceAndPictures(onClick,
                         makeImageSet("FolderButtonOn.svg", "FolderButtonOff.svg", "FolderButtonOn.svg",
                                      "FolderButtonHover.svg", "FolderButtonOff.svg", "FolderButtonOn.svg"),
                         true)
{
}

DeleteButton::DeleteButton(const CallbackFunc& onClick)
    : SurfaceAndPictures(onClick,
                         makeImageSet("DeleteButtonOff.svg", "DeleteButtonOff.svg", "DeleteButtonHover.svg",
                                      "DeleteButtonHover.svg", "DeleteButtonHover.svg", "DeleteButtonHover.svg"),
                         false)
{
}

void DeleteButton::resized()
{
    // This override replaces the base layout, so the surface has to be filled here too. The
    // picture's rectangle runs from 0.3 to 0.6 of each side, while the whole area takes clicks.
    fill(toggle);
    Utils::setRelativeBounds(display, { 0.3f, 0.3f, 0.3f, 0.3f });
}

RectangleButton::RectangleButton(const CallbackFunc& onClick, const juce::String& captionText)
    : CallbackButton(onClick, makeImageSet("RectangleButtonOff.svg", "RectangleButtonOff.svg", "RectangleButtonHover.svg",
                                           "RectangleButtonHover.svg", "RectangleButtonPressed.svg",
                                           "RectangleButtonPressed.svg")),
      caption(captionText)
{
    caption.font = Binaries::StaticFontMap::getFont("Orbitron-Regular.ttf");
    caption.fontHeight = 0.02f;
    // The caption is added after the button and covers it completely, so it would take the clicks
    // if it did not pass them on.
    caption.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(caption);
}

void RectangleButton::resized()
{
    fill(button);
    fill(caption);
}
} // namespace Kesh::GUI::Plugins::VelorinArp
