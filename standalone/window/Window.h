#pragma once

#include "plugin/editor/EwmhTitle.h"
#include "standalone/holder/PluginInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace Kesh::GUI::Standalone
{
// The main window's frame: the content view (not owned) in a window titled "Velorin-arp", placed
// where it was at the last quit, and the optional CPU meter window. Closing it stores the state and
// quits. It is built off the desktop, at its final bounds; the application then adds it there
// (addToDesktop) and shows it, and until the window manager has shown it the window keeps that
// place. Message thread only.
class WindowBase : public juce::DocumentWindow
{
public:
    WindowBase(juce::Component& content, Kesh::Standalone::PluginInterface& plugin);
    // Stores "windowX" and "windowY", detaches the content and closes the CPU meter window.
    ~WindowBase() override;

    void closeButtonPressed() override;
    void moved() override;
    void broughtToFront() override;

    // Whether the window manager has shown the window; replaceable for tests.
    std::function<bool(const juce::Component&)> hasBeenShown;

    juce::DocumentWindow* getCpuMeterWindow() const { return cpuMeterWindow.get(); }

    // Where a saved position puts the window: nothing (centre it) when x < -100 or y == -100.
    static std::optional<juce::Point<int>> savedPosition(juce::PropertySet& settings);

protected:
    juce::Component& content;
    Kesh::Standalone::PluginInterface& plugin;

private:
    void keepPlacement();

    std::unique_ptr<juce::DocumentWindow> cpuMeterWindow;
    // Where the window was built to appear, until the window manager has shown it.
    std::optional<juce::Point<int>> placement;
    Kesh::Audio::Plugin::EwmhTitle ewmhTitle { *this };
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
