#pragma once

#include "framework/parameters/Parameter.h"

namespace Kesh::Presets
{
class Base;

// The preset chooser: the preset's place in its class's list as a normalised value, its name as the
// text, and stepping with wrap-around. Loads go through the preset's loadFromFile, so a file that
// is no longer a valid preset leaves the preset unchanged. Message thread only.
class Param : public Parameters::Parameter
{
public:
    explicit Param(Base& presetToUse);

    // i / (n - 1) for the current entry i of n (0 for a single entry); -1 when the list is empty or
    // the preset is none of its entries.
    float getValue() const override;
    // The name, with "*" after it while the preset is dirty.
    juce::String getCurrentText() const override;
    // Loads entry floor(n * value) (the last for 1, the last too for a negative value).
    void setValueNotifyingHost(float value) override;

    bool isGestureActive() const override { return false; }
    void beginGesture() override {}
    void endGesture() override {}

    // Loads the entry `offset` places from the current one, wrapping at both ends; without a
    // current entry +1 gives the first and -1 the last.
    void step(int offset);

    Base& preset;
};
} // namespace Kesh::Presets
