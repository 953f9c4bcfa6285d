#pragma once

#include "engine/midiplayer/MidiPlayerState.h"
#include "framework/parameters/Connector.h"
#include "framework/parameters/IntLike.h"

#include <vector>

namespace Kesh::Sequencer::MidiPlayer
{
// The choice of a built-in MIDI file: index i is the i-th file of the "MidiFiles" namespace in
// name order. Setting an index makes that file the player's resource and compiles it; the index
// wraps (one past the last is the first, −1 the last), so arrows can step round the list. While
// the player holds a user's file the index reads 0 and the text is that file's name.
//
// Message thread only. The state must outlive the parameter.
class ChoiceParam : public Parameters::IntLike
{
public:
    // Captures the file names of the namespace as they are now.
    explicit ChoiceParam(State& stateToUse);
    // Over a given list of built-in file names, in the order the registry lists them (tests).
    ChoiceParam(State& stateToUse, std::vector<juce::String> namesToUse);

    // A new choice over the state, owned by the connector (and its copies).
    static Parameters::Connector createConnector(State& state);

    juce::String getCurrentText() const override;
    // One unnamed sub-menu holding a sub-menu per group (the name before its first " - "), in
    // name order, each listing its files by the rest of the name.
    MenuItems::Item getMenuChoices() override;
    juce::NormalisableRange<float> getRange() const override;
    int getInt() const override;
    void setInt(int index) override;

    const std::vector<juce::String>& getNames() const { return names; }

private:
    State& state;
    std::vector<juce::String> names;
};
} // namespace Kesh::Sequencer::MidiPlayer
