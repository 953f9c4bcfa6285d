#pragma once

#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/SeqController.h"
#include "engine/product/patterns/Pattern.h"
#include "engine/product/ui/UIState.h"
#include "engine/product/ui/UpdateContainer.h"
#include "framework/reflection/Reflector.h"
#include "framework/undo/Manager.h"
#include "gui/scheme/Documents.h"
#include "gui/utils/TextLine.h"
#include "tests/gui/support/GuiTesting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace Kesh::Testing
{
using GUI::Plugins::VelorinArp::PulseList;

// What the piano roll edits and what its undo snapshots hold: one pattern and the editor settings.
struct PatternState
{
    void reflect(ReflectorBase& reflector)
    {
        if (auto* r = Reflector::asReflector(&reflector))
            pattern.reflect(*r);
    }

    Audio::Plugins::VelorinArp::Pattern pattern;
    Audio::Plugins::VelorinArp::UIState ui;
};

// The editor around a piano roll, as far as the piano roll asks for it: the scheme with the
// colours and constants the pattern editor uses, the reference bounds (the editor's size), the undo
// holder with a real history, the update step (counted), and `owner`, the component the controller
// commits through.
struct EditorStub : SchemeEditor, Undo::Holder, GUI::UpdateContainer, GUI::Utils::BoundsReference
{
    explicit EditorStub(PatternState& stateToUse) : state(stateToUse)
    {
        loadLayout(R"({ "Plugin": { "width": 1000, "height": 1000 },
                        "Grid": { "parent": "Plugin", "x": 0, "y": 0, "width": 1000, "height": 1000 } })");
        loadColours(R"({ "GridColor": { "r": 120, "g": 80, "b": 120, "a": 255 } })");
        GUI::AssetScheme::applyText(base.constants.table,
                                    R"({ "DefaultStroke": { "value": 0.003 }, "ThinStroke": { "value": 0.002 },
                                         "ThinnerStroke": { "value": 0.0013 } })",
                                    "fixture");
        base.constants.onChange();
        addAndMakeVisible(owner);
    }

    Undo::Interface& getInterface() override { return undo; }
    void update() override { ++updates; }
    juce::Rectangle<int> getReferenceBounds() const override { return getLocalBounds(); }

    // The names of the steps recorded after "Init".
    std::vector<juce::String> steps() const
    {
        std::vector<juce::String> names;
        for (size_t i = 1; i < undo.history.size(); ++i)
            names.push_back(undo.history[i].name);
        return names;
    }

    PatternState& state;
    Undo::Manager undo { state };
    juce::Component owner;
    int updates = 0;
};

// A pulse list written compactly: start, length, row and velocity.
struct P
{
    double start;
    double length;
    int row;
    float velocity = 0.8f;

    bool operator==(const P& other) const
    {
        return std::abs(start - other.start) < 1e-9 && std::abs(length - other.length) < 1e-9 && row == other.row
            && std::abs(velocity - other.velocity) < 1e-6f;
    }
};

inline void PrintTo(const P& p, std::ostream* os)
{
    *os << "{" << p.start << ", " << p.length << ", row " << p.row << ", v " << p.velocity << "}";
}

inline PulseList pulsesOf(const std::vector<P>& list)
{
    PulseList pulses;
    for (const auto& p : list)
    {
        auto pulse = GUI::Plugins::VelorinArp::Coordinates::makePulse(p.start, p.length, p.row);
        pulse.event.velocity = p.velocity;
        pulses.add(pulse);
    }
    return pulses;
}

inline std::vector<P> listOf(const PulseList& pulses)
{
    std::vector<P> list;
    for (const auto& p : pulses)
        list.push_back({ p.time.start, p.time.length, p.event.noteNum, p.event.velocity });
    return list;
}

// Counts the calls of a broadcaster.
struct CallCounter
{
    explicit CallCounter(Events::Broadcaster& broadcaster)
    {
        listener.callback = [this] { ++calls; };
        broadcaster.add(listener);
    }

    int calls = 0;
    Events::Listener listener;
};
} // namespace Kesh::Testing
