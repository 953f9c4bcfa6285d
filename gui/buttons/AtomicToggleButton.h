#pragma once

#include "framework/core/Atomic.h"
#include "framework/events/AtomicListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// A check-box toggle bound both ways to an atomic flag that another thread may read or write: a
// click stores the new state, and a change made elsewhere shows within one shared tick without
// running the click handler. The flag must outlive the button. Message thread only.
class AtomicToggleButton : public juce::ToggleButton
{
public:
    AtomicToggleButton(const juce::String& text, Atomic<bool>& value);

private:
    void showValue();

    Atomic<bool>& value;
    AtomicListener<bool> listener;
};
} // namespace Kesh::GUI
