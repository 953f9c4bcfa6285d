#pragma once

#include "engine/sequencer/modifiers/MusicalTime.h"
#include "framework/core/Ref.h"
#include "framework/parameters/IntLike.h"

#include <array>

namespace juce
{
class Component;
}

namespace Kesh::Audio::Plugins::VelorinArp
{
// The length module's numerator of the edited pattern's first bar, 1..128 (stepping past an end
// wraps to the other). After every change it runs the update of the nearest update container of
// `component`. A time without bars gets the default bar first, so there is always one to edit.
// Message thread; the time and the component must outlive the parameter.
class NumParam : public Parameters::IntRef<int>
{
public:
    NumParam(Sequencer::Modifiers::MusicalTime& time, Ref<juce::Component> component);

    void setPlainValue(float value) override;
    void setInt(int value) override;
    // The normalised value of 4, the numerator of a new pattern's bar.
    float getDefaultValue() const override;

private:
    Ref<juce::Component> component;
};

// The length module's denominator of the edited pattern's first bar, one of eight choices. A change
// calls the time's `barsEdited`, then `changed`, then the update of the nearest update container of
// `component`; an unchanged value calls nothing. Message thread; as NumParam.
class DenumParam : public Parameters::IntLike
{
public:
    static constexpr std::array<int, 8> choices { 2, 4, 8, 16, 32, 64, 128, 256 };

    DenumParam(Sequencer::Modifiers::MusicalTime& time, Ref<juce::Component> component);

    juce::String getCurrentText() const override;
    juce::String getTextForIndex(int index) const override;
    // Exactly one of the choice texts selects it; any other text changes nothing.
    void setFromText(const juce::String& text) override;
    juce::NormalisableRange<float> getRange() const override;
    // The index of the denominator; 4 and any value that is not a choice give 1.
    int getInt() const override;
    // An index outside the choices selects 4.
    void setInt(int index) override;
    // The normalised value of 4, the denominator of a new pattern's bar.
    float getDefaultValue() const override;

private:
    void store(int denominator);

    Sequencer::Modifiers::MusicalTime* time;
    Ref<juce::Component> component;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
