#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// Mixed into the component that hosts popups, drop-down menus and value bubbles above everything
// else (the product editor). Popups find it by walking up from themselves. Message thread only.
class PopupContainer
{
public:
    virtual ~PopupContainer() = default;

    // What every menu shown inside the container is drawn with; the framework's default here.
    virtual juce::LookAndFeel& getPopupLookAndFeel() { return juce::LookAndFeel::getDefaultLookAndFeel(); }

    // The component itself when it is a container, else its nearest ancestor that is; null when
    // there is none.
    static juce::Component* find(juce::Component* component)
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (dynamic_cast<PopupContainer*>(c) != nullptr)
                return c;
        return nullptr;
    }
};
} // namespace Kesh::GUI
