/*
 * Presents a bool stored elsewhere as a two-step parameter through a raw pointer, so that bool
 * must outlive this object.
 */
#include "framework/parameters/BoolRef.h"

namespace Kesh::Parameters
{
float BoolRef::getValue() const
{
    return *target ? 1.0f : 0.0f;
}

void BoolRef::setBool(bool value)
{
    *target = value;
}

void BoolRef::setValueNotifyingHost(float value)
{
    // Exactly 0.5 is off, matching the threshold in getText.
    setBool(value > 0.5f);
}

juce::String BoolRef::getText(float value) const
{
    return value > 0.5f ? getOnText() : getOffText();
}

juce::String BoolRef::getCurrentText() const
{
    return getText(getValue());
}

juce::String BoolRef::getTextForIndex(int index) const
{
    // Out-of-range indices still get a text: -1 reads as off, 7 as on.
    return index < 1 ? getOffText() : getOnText();
}

bool BoolRef::isDiscrete() const
{
    return true;
}

int BoolRef::getNumSteps() const
{
    return 2;
}

juce::String BoolRef::getOnText() const
{
    return "On";
}

juce::String BoolRef::getOffText() const
{
    return "Off";
}
} // namespace Kesh::Parameters
