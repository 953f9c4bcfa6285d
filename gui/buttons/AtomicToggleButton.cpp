#include "gui/buttons/AtomicToggleButton.h"

namespace Kesh::GUI
{
AtomicToggleButton::AtomicToggleButton(const juce::String& text, Atomic<bool>& valueToUse)
    : juce::ToggleButton(text), value(valueToUse), listener(valueToUse, [this] { showValue(); }, true)
{
    // JUCE has flipped the toggle state by the time onClick runs.
    onClick = [this] { value.exchange(getToggleState()); };
}

void AtomicToggleButton::showValue()
{
    setToggleState(value.load(), juce::dontSendNotification);
}
} // namespace Kesh::GUI
