#pragma once

#include "plugin/editor/EwmhTitle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace Kesh::GUI
{
// A plain top-level window with the native title bar whose close button asks the application to
// quit. It is made off the desktop: whoever sizes it adds it there once its bounds are final, so
// that the window manager never holds moves of a half-built window that JUCE could read back as
// the window's place. Message thread only.
class DefaultWindow : public juce::DocumentWindow
{
public:
    explicit DefaultWindow(const juce::String& title);

    void closeButtonPressed() override;

protected:
    juce::Component* content = nullptr;

private:
    Kesh::Audio::Plugin::EwmhTitle ewmhTitle { *this };
};

// A DefaultWindow that makes, owns and shows its content: a T built from the given arguments,
// resizable with a corner resizer and centred at the content's size. Message thread only.
template <typename T>
class DefaultOwningWindow : public DefaultWindow
{
public:
    template <typename... Args>
    explicit DefaultOwningWindow(const juce::String& title, Args&&... args) : DefaultWindow(title)
    {
        auto* made = new T(std::forward<Args>(args)...);
        content = made;
        setContentOwned(made, true);
        setResizable(true, true);
        centreWithSize(getWidth(), getHeight());
        // Onto the desktop only now, at its final bounds (see DefaultWindow).
        addToDesktop();
        setVisible(true);
    }

    T& getContent() const { return *static_cast<T*>(content); }
};
} // namespace Kesh::GUI
