#pragma once

#include "framework/singleton/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// Binds a look-and-feel to one component for the controller's lifetime. If the component goes
// first, its look-and-feel is cleared then and the controller leaves it alone afterwards. Message
// thread only.
class LnFController : public juce::ComponentListener
{
public:
    LnFController(juce::Component& component, juce::LookAndFeel& lookAndFeel);
    ~LnFController() override;

    LnFController(const LnFController&) = delete;
    LnFController& operator=(const LnFController&) = delete;

    void componentBeingDeleted(juce::Component& component) override;

    // Null once the component was deleted.
    juce::Component* component;
};

// Binds the process-wide instance of a look-and-feel class, created on first use and deleted at
// shutdown, so it outlives every component bound to it.
template <typename LnF>
class LnFHolder : public LnFController
{
public:
    explicit LnFHolder(juce::Component& componentToBind) : LnFController(componentToBind, Singleton::getInstance<LnF>())
    {
    }
};
} // namespace Kesh::GUI
