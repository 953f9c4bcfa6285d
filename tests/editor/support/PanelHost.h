#pragma once

// The product editor's part in a panel's life, without the editor: the shipped layout, colour and
// constant files as the scheme, the undo history of a real state, the update step (counted), the
// popup container and the value bubbles.
#include "engine/product/processor/Processor.h"
#include "engine/product/ui/UpdateContainer.h"
#include "gui/buttons/TransparentToggle.h"
#include "framework/events/SharedTimer.h"
#include "framework/undo/Manager.h"
#include "gui/popups/PopupContainer.h"
#include "gui/scheme/Interface.h"
#include "gui/tooltips/Holder.h"
#include "gui/tooltips/ValueLabel.h"
#include "tests/framework/files/TempFolder.h"
#include "tests/gui/support/ControlTestSupport.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/support/MessageLoop.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kesh::Testing
{
// The layout files in the order the editor loads them (they share one element table).
inline void loadShippedScheme(GUI::AssetScheme::Base& base)
{
    for (const auto* file : { "ArpParamModule.json", "BrushModule.json", "ArpHeader.json", "Main.json", "Popups.json",
                              "SoundModule.json" })
        base.dims.addFile({ file });
    base.colors.addFile({ "Colors.json" });
    base.constants.addFile({ "Constants.json" });
}

template <typename UndoState>
struct PanelHost : juce::Component,
                   GUI::AssetScheme::Holder,
                   Undo::Holder,
                   GUI::UpdateContainer,
                   GUI::PopupContainer,
                   GUI::ToolTips::Holder
{
    explicit PanelHost(UndoState& state, int size = 500) : undo(state)
    {
        loadShippedScheme(base);
        setSize(size, size);
        // Hit tests need a visible tree; nothing is put on the desktop.
        setVisible(true);
    }

    Undo::Interface& getInterface() override { return undo; }
    void update() override
    {
        ++updates;
        onUpdate();
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    juce::Component* createToolTip(const Parameters::Connector& connector) override
    {
        return new GUI::ToolTips::ValueLabel(connector);
    }

    // Adds the panel filling the host.
    void show(juce::Component& panel)
    {
        addAndMakeVisible(panel);
        panel.setBounds(getLocalBounds());
    }

    // The names of the steps recorded after "Init".
    std::vector<std::string> steps() const
    {
        std::vector<std::string> names;
        for (size_t i = 1; i < undo.history.size(); ++i)
            names.push_back(undo.history[i].name.toStdString());
        return names;
    }

    Undo::Manager undo;
    int updates = 0;
    CallbackFunc onUpdate;
};

// The product processor as the plug-in edition makes it (a MIDI effect); its State is a plug-in's.
inline std::unique_ptr<Audio::Plugins::VelorinArp::Processor> makePluginProcessor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    auto processor = std::make_unique<Audio::Plugins::VelorinArp::Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Keeps the desktop's URL opener from running while it lives: a do-nothing xdg-open first on PATH.
// What a link opened is then read from the framework's browser service.
struct SilentOpener
{
    SilentOpener()
    {
        temp.makeFile("bin/xdg-open", "#!/bin/sh\nexit 0\n").setExecutePermission(true);
        const auto* path = std::getenv("PATH");
        previousPath = path != nullptr ? path : "";
        setenv("PATH", ((temp / "bin").getFullPathName() + ":" + juce::String(previousPath)).toRawUTF8(), 1);
    }
    ~SilentOpener() { setenv("PATH", previousPath.c_str(), 1); }

    TempFolder temp;
    std::string previousPath;
};

// A press and a release inside a picture button's surface.
inline void click(GUI::Buttons::TransparentToggle& toggle)
{
    toggle.mouseDown(Gui::mouseAt(toggle, { 1.0f, 1.0f }, Gui::leftButton));
    toggle.mouseUp(Gui::mouseAt(toggle, { 1.0f, 1.0f }));
}

// Two ticks of the shared 10 ms timer and a little more: what every polling listener needs.
// Counted, not only timed: on a busy machine 35 ms can pass with fewer ticks. The counter listens
// last, so each tick it counts has reached every listener before it.
inline void waitTicks()
{
    int ticks = 0;
    Kesh::Events::Listener counter(Kesh::Events::SharedTimer::getInstance(), [&ticks] { ++ticks; });
    const auto start = juce::Time::getMillisecondCounter();
    pumpUntil([&] { return ticks >= 3 && juce::Time::getMillisecondCounter() - start >= 35; }, 10000);
}
} // namespace Kesh::Testing
