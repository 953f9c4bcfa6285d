#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/parameters/IntLike.h"

namespace Kesh::Sequencer::Modifiers
{
// An integer of a bar, owned by the pattern model, edited by the editor over the shared range 0..16
// of the integer kinds. `onChange` runs after a new value has been stored. Message thread only.
class MusicalTimeParam : public Parameters::IntLike
{
public:
    MusicalTimeParam(int& targetToUse, const CallbackFunc& onChangeToUse) : target(&targetToUse), onChange(onChangeToUse) {}

    int getInt() const override { return *target; }
    // Stores any value (only the editor's menus and steps keep to the range); an unchanged value
    // does not call `onChange`.
    void setInt(int value) override;

    int* target;
    CallbackFunc onChange;
};

// The numerator of a bar: menus and steps over 1..32.
class NumParam : public MusicalTimeParam
{
public:
    using MusicalTimeParam::MusicalTimeParam;

    juce::NormalisableRange<float> getRange() const override { return { 1.0f, 32.0f, 1.0f, 1.0f }; }
    // The normalised value of 4.
    float getDefaultValue() const override { return (4.0f - 1.0f) / (32.0f - 1.0f); }
};

// The denominator of a bar as four positions: 16, 8, 4 and 2 from 0 to 1.
class DenumParam : public Parameters::Parameter
{
public:
    DenumParam(int& targetToUse, const CallbackFunc& onChangeToUse) : target(&targetToUse), onChange(onChangeToUse) {}

    // 2 → 1, 4 → 2/3, 8 → 1/3, 16 and any other value → 0.
    float getValue() const override;
    void setValueNotifyingHost(float normalised) override;
    juce::String getCurrentText() const override { return juce::String(*target); }
    float getPlainValue() const override { return static_cast<float>(*target); }
    // Selects 4.
    float getDefaultValue() const override { return 0.75f; }
    bool isGestureActive() const override { return gesture; }
    void beginGesture() override { gesture = true; }
    void endGesture() override { gesture = false; }

    bool gesture = false;
    int* target;
    CallbackFunc onChange;
};
} // namespace Kesh::Sequencer::Modifiers
