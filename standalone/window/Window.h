#pragma once

#include "standalone/holder/PluginInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace Kesh::GUI::Standalone
{
// The main window's frame: the content view (not owned) in a window titled "Velorin-arp", placed
// where it was at the last quit, and the optional CPU meter window. Closing it stores the state and
// quits. Message thread only.
class WindowBase : public juce::DocumentWindow
{
public:
    WindowBase(juce::Component& content, Kesh::Standalone::PluginInterface& plugin);
    // Stores "windowX" and "windowY", detaches the content and closes the CPU meter window.
    ~WindowBase() override;

    void closeButtonPressed() override;

    juce::DocumentWindow* getCpuMeterWindow() const { return cpuMeterWindow.get(); }

    // Where a saved position puts the window: nothing (centre it) when x < -100 or y == -100.
    static std::optional<juce::Point<int>> savedPosition(juce::PropertySet& settings);

protected:
    juce::Component& content;
    Kesh::Standalone::PluginInterface& plugin;

private:
    std::unique_ptr<juce::DocumentWindow> cpuMeterWindow;
};

// The main window: the frame with an "Options" button in its title bar, which opens the options
// menu, and the registration of "Show Plugin Audio Settings".
//
// The window draws its own title bar (JUCE's), not the window manager's: a native title bar has no
// room for the button (its height is 0), and this way the menu stays in reach on every desktop.
class Window : public WindowBase
{
public:
    Window(juce::Component& content, Kesh::Standalone::PluginInterface& plugin);
    ~Window() override;

    void resized() override;

    juce::TextButton optionsButton { "Options" };
};
} // namespace Kesh::GUI::Standalone
