#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::Audio::Plugin
{
// Gives a desktop window's name to the desktop the way window lists and pagers read it: as the
// EWMH name (_NET_WM_NAME, UTF-8). JUCE sets only the older WM_NAME, and as a UTF-8 text that
// readers of WM_NAME as Latin-1 text show as "N/A". Kept in step with every new window of the
// component (JUCE makes one again when its title-bar style changes) and every change of its name.
// Does nothing without an X display. Message thread only.
class EwmhTitle : private juce::ComponentListener
{
public:
    explicit EwmhTitle(juce::Component& window);
    ~EwmhTitle() override;

    EwmhTitle(const EwmhTitle&) = delete;
    EwmhTitle& operator=(const EwmhTitle&) = delete;

private:
    void componentParentHierarchyChanged(juce::Component& component) override;
    void componentNameChanged(juce::Component& component) override;
    void publish();

    juce::Component& window;
};
} // namespace Kesh::Audio::Plugin
