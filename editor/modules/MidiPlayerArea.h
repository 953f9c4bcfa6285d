#pragma once

#include "editor/controls/ProductButtons.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "framework/events/ValueListener.h"
#include "framework/parameters/Listener.h"
#include "gui/files/FileDragger.h"
#include "gui/images/ImageComponent.h"
#include "gui/labels/ParamValue.h"
#include "gui/menus/DropDownButton.h"
#include "plugin/editor/OptionalComp.h"

#include <memory>

// The panel of the built-in MIDI-file player: the current file's name on a screen, a menu and
// arrows over the built-in files, the import of a user's file by chooser or drop, the way back to
// the built-in list, and play. While the player is not the arpeggiator's input a dark overlay dims
// the screen; the controls under it keep working. Everything follows the player state by polling,
// so a change made elsewhere (a restored state, the input toggle) shows within one tick. Message
// thread only; the player state must outlive the area.
namespace Kesh::GUI::Plugins::VelorinArp::MidiPlayer
{
using PlayerState = Kesh::Sequencer::MidiPlayer::State;

// The current file's name in Orbitron; it takes no clicks. The name lies only in the part of the
// label that its owner keeps clear of the controls beside it, and a name too long for that part
// ends in an ellipsis.
class ChoiceLabel : public Widget
{
public:
    explicit ChoiceLabel(PlayerState& state);

    void resized() override;

    // Keeps the name right of `left` (none: from the label's left edge) and left of `right`.
    void keepClearOf(juce::Component* left, juce::Component& right);

    Labels::ParamValue label;

private:
    // The name as it fits the label's width at the size it is drawn.
    juce::String fitted(const juce::String& name) const;

    juce::Range<float> space { 0.0f, 1.0f };
    // The label follows the choice's value, which stays 0 from one user's file to the next: the
    // file's name tells them apart.
    Events::ValueListenerDetails::Listener<juce::String> nameListener;
};

// The list view: the name, with the menu of built-in files over the whole of it.
class FileChoice : public Widget
{
public:
    explicit FileChoice(PlayerState& state);

    void resized() override;

    PlayerState& state;
    ChoiceLabel label;
    DropDownMenu::Button menu;
};

// The name of a user's file (or of no file) with the button that returns to the built-in list.
class ChoiceLabelAndCloseButton : public Widget
{
public:
    explicit ChoiceLabelAndCloseButton(PlayerState& state);

    void resized() override;

    // Back to the first built-in file.
    void flushFile();

    PlayerState& state;
    ChoiceLabel label;
    DeleteButton closeButton;
};

class Area : public Widget, public FileDragger
{
public:
    explicit Area(PlayerState& state);
    ~Area() override;

    void resized() override;
    // The drop highlight while files are dragged over the area.
    void paintOverChildren(juce::Graphics& g) override;

    // Opens the file chooser for a user's MIDI file.
    void loadMidiClicked();
    // Hands a user's file to the player state, which takes it only if it is a MIDI file it can
    // play; anything else leaves the state as it was.
    void loadFile(const juce::File& file);

    static constexpr const char* chooserTitle = "Load MIDI File";
    // The chooser's wildcards are case-sensitive on Linux: both spellings of both extensions.
    static constexpr const char* chooserPatterns = "*.midi;*.mid;*.MIDI;*.MID";
    static constexpr juce::uint32 dropHighlight = 0x80ffffff;

    PlayerState& state;
    Parameters::Connector fileChoice;
    ImageComponent screen;
    OptionalComp previousHolder;
    OptionalComp nextHolder;
    OptionalComp overlayHolder;
    OptionalComp choiceHolder;
    PlayButton playButton;
    LoadButton loadButton;

private:
    void typeChanged();
    void arrowsChanged();
    void activeChanged();
    void fitName();

    // Declared last: they stop polling before what they touch goes.
    Parameters::Listener midiPlayerToggleListener;
    std::unique_ptr<Events::ValueListenerDetails::Listener<Resources::Type>> typeListener;
    std::unique_ptr<Events::ValueListenerDetails::Listener<Resources::Type>> arrowListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::MidiPlayer
