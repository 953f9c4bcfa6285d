#pragma once

#include "framework/menus/MenuItem.h"

#include <juce_core/juce_core.h>

#include <limits>

namespace Kesh
{
class Reflector;
}

namespace Kesh::Parameters
{
// The one face every control sees of a value: a normalised value (0..1), a plain value, index and
// bool views, texts, a popup menu of choices, gesture brackets and reflection. Every setter of the
// base ends in setValueNotifyingHost, which each kind defines.
//
// Unless a kind says otherwise, operations run on the message thread and take no lock.
class Parameter
{
public:
    static constexpr int continuousSteps = std::numeric_limits<int>::max();

    virtual ~Parameter() = default;

    virtual float getValue() const = 0;
    virtual void setValue(float value);
    virtual void setPlainValue(float value);
    virtual void setBool(bool value);
    // Stored as an object holding the current text under "value", read back through setFromText.
    virtual void reflect(Reflector& reflector);
    virtual juce::String getName() const;
    virtual juce::String getText(float value) const;
    virtual juce::String getCurrentText() const;
    virtual juce::String getTextForIndex(int index) const;
    // Takes the leading decimal number of the text (none reads as 0) as the plain value.
    virtual void setFromText(const juce::String& text);
    virtual void setIndex(int index);
    virtual void setValueNotifyingHost(float value) = 0;
    // The indices as a sub-menu with an empty name, or an empty sub-menu when not discrete.
    virtual MenuItems::Item getMenuChoices();
    virtual float getPlainValue() const;
    virtual int getIndex() const;
    virtual bool getBool() const;
    virtual bool isHostParameter() const;
    virtual bool isDiscrete() const;
    virtual int getNumSteps() const;
    virtual float getDefaultValue() const;
    virtual bool isGestureActive() const = 0;
    virtual void beginGesture() = 0;
    virtual void endGesture() = 0;
};

// The text form of a number that every default text uses: general notation, six digits.
juce::String numberText(double value);
// The leading decimal number of a text; 0 when it does not start with one.
double leadingNumber(const juce::String& text);
} // namespace Kesh::Parameters
