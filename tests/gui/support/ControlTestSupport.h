#pragma once

// What the control tests share: synthesised mouse events, an editor stand-in that hosts popups,
// records undo steps and counts updates, and a host parameter whose gestures and host-notified
// values are recorded.

#include "engine/product/ui/UpdateContainer.h"
#include "framework/parameters/Connector.h"
#include "framework/undo/Manager.h"
#include "gui/popups/PopupContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

namespace Kesh::Testing::Gui
{
// A mouse event on `component` at `position` (its own coordinates), pressed at `downPosition`.
inline juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {},
                                int clicks = 1, std::optional<juce::Point<float>> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = downPosition.value_or(position);
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             down,
             now,
             clicks,
             position != down };
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys ctrlClick { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

// Sets the keys the framework reports as held now (Shift, Alt: read by sliders at each event) for
// the life of the object.
struct HeldKeys
{
    explicit HeldKeys(int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(flags); }
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = {}; }
};

// Whether menus and windows can open: a screen exists (fresh-home gives headless runs a display
// address that no server answers).
inline bool hasScreen()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Nothing to snapshot: the tests read the names and count of the recorded steps.
struct NoState
{
    void reflect(ReflectorBase&) {}
};

// The product editor's part in a control's life: hosts popups, holds the undo history and is the
// update container.
struct TestEditor : juce::Component, GUI::PopupContainer, Undo::Holder, GUI::UpdateContainer
{
    TestEditor() { setSize(500, 500); }

    Undo::Interface& getInterface() override { return undo; }
    void update() override { ++updates; }

    // The names of the steps recorded after "Init".
    std::vector<std::string> steps() const
    {
        std::vector<std::string> names;
        for (size_t i = 1; i < undo.history.size(); ++i)
            names.push_back(undo.history[i].name.toStdString());
        return names;
    }

    NoState state;
    Undo::Manager undo { state };
    int updates = 0;
};

// A host parameter heard as the host hears it: the gestures and the values it is told of.
struct HostParameter : juce::AudioProcessorParameter::Listener
{
    explicit HostParameter(const juce::String& name = "Level", float defaultValue = 0.5f,
                           juce::NormalisableRange<float> range = { 0.0f, 1.0f })
        : parameter(juce::ParameterID { name, 1 }, name, range, defaultValue)
    {
        parameter.addListener(this);
    }
    ~HostParameter() override { parameter.removeListener(this); }

    void parameterValueChanged(int, float v) override { values.push_back(v); }
    void parameterGestureChanged(int, bool starting) override { gestures.push_back(starting ? "begin" : "end"); }

    Parameters::Connector connector() { return Parameters::Connector(static_cast<juce::AudioProcessorParameter&>(parameter)); }
    // The plain value.
    float value() const { return parameter.get(); }

    juce::AudioParameterFloat parameter;
    std::vector<float> values;
    std::vector<std::string> gestures;
};

// One line per top-level entry: "-" for a separator, then the text with [x] when ticked, (off)
// when disabled, and "> n" with the entry count of a sub-menu.
inline std::vector<std::string> describe(const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            lines.push_back("-");
            continue;
        }
        auto line = item.text.toStdString();
        if (item.isTicked)
            line += " [x]";
        if (! item.isEnabled)
            line += " (off)";
        if (item.subMenu != nullptr)
            line += " > " + std::to_string(item.subMenu->getNumItems());
        lines.push_back(line);
    }
    return lines;
}

inline const juce::PopupMenu::Item* findItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

} // namespace Kesh::Testing::Gui
