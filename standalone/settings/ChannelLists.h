#pragma once

#include "standalone/settings/AudioDeviceSetupDetails.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::GUI::Standalone::Settings
{
// The row text shared by both lists: the owner's text colour, dimmed when not ticked.
void drawRowText(juce::Graphics& g, juce::Component& owner, const juce::String& text, juce::Rectangle<int> bounds, bool ticked);

// What both tick lists share: a list that is its own model, the grey message while it is empty,
// and a row toggled by a click left of the tick column, a double click or the return key.
class TickList : public juce::ListBox, protected juce::ListBoxModel
{
public:
    explicit TickList(const juce::String& emptyMessage);

    // Toggles the row when it is one of the list's items.
    virtual void toggle(int row) = 0;

    void paint(juce::Graphics& g) override;
    void colourChanged() override;

protected:
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent& event) override;
    void returnKeyPressed(int row) override;
    // The tick box of a row of that height.
    void paintTick(juce::Graphics& g, int height, bool ticked);

    juce::String emptyMessage;
};

// The input or output channels of the current device as a tick list; a tick changes the device
// manager's setup at once. Every repaint reads the ticks from the manager. Message thread only.
class ChannelSelector : public TickList
{
public:
    enum Kind
    {
        inputChannels = 0,
        outputChannels = 1
    };

    ChannelSelector(const AudioDeviceSetupDetails& setup, int kind, const juce::String& emptyMessage);

    void refreshChannels();
    int bestHeight(int preferredHeight);
    const juce::StringArray& getItems() const { return items; }
    bool isTicked(int row) const;
    void toggle(int row) override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;

    AudioDeviceSetupDetails setup;
    int kind;
    juce::StringArray items;
};

// The computer's MIDI inputs as a tick list; a tick enables or disables that input in the device
// manager itself. Message thread only.
class MidiSelector : public TickList
{
public:
    MidiSelector(juce::AudioDeviceManager& deviceManager, const juce::String& emptyMessage);

    void refreshInputs();
    int bestHeight(int preferredHeight);
    const juce::Array<juce::MidiDeviceInfo>& getItems() const { return items; }
    void toggle(int row) override;

    // Runs after each tick with the input and its new state; the dialog tells the plug-in holder,
    // whose saved input list then remembers the choice.
    std::function<void(const juce::String& identifier, bool enabled)> onToggle;
    // The inputs the list shows; replaceable for tests (no MIDI hardware here).
    std::function<juce::Array<juce::MidiDeviceInfo>()> availableInputs;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;

    juce::AudioDeviceManager& deviceManager;
    juce::Array<juce::MidiDeviceInfo> items;
};
} // namespace Kesh::GUI::Standalone::Settings
