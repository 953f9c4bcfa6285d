#pragma once

#include "framework/parameters/AudioParamForwarderBase.h"

#include <vector>

namespace Kesh::Audio::WavetableSynth
{
// An oscillator's wavetable choice as its selector shows it: the choice parameter's value and
// texts, a menu grouped by the part of each wavetable name before " - " ("General" for names
// without one), and the full wavetable names as choice texts. The names are copied from the
// wavetable list when the view is made, so the menu shows the list of that moment.
//
// Message thread only; the parameter must outlive the view.
class OSCForwarder : public Parameters::AudioChoiceForwarder
{
public:
    // Over the names of SampleList's entries, in list order.
    explicit OSCForwarder(juce::AudioParameterChoice& typeParameter);
    // Over given names (index i of the parameter is name i).
    OSCForwarder(juce::AudioParameterChoice& typeParameter, std::vector<juce::String> namesToUse);

    // An unnamed sub-menu holding one sub-menu per group, in the order of each group's first
    // wavetable; an entry's text is its name after the group's " - ", without ".wav" (any case).
    // Groups are told apart by their exact, case-sensitive names.
    MenuItems::Item getMenuChoices() override;
    // The stored name, or the empty text for an index outside the names.
    juce::String getChoiceText(int index) const override;

    const std::vector<juce::String>& getNames() const { return names; }

    static constexpr const char* ungroupedName = "General";

private:
    std::vector<juce::String> names;
};
} // namespace Kesh::Audio::WavetableSynth
