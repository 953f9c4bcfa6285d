#pragma once

#include "framework/parameters/DefaultGesture.h"

namespace Kesh::Parameters
{
// A plain bool of the state (message thread only), with the texts "On" and "Off".
class BoolRef : public DefaultGesture
{
public:
    explicit BoolRef(bool& target) : target(&target) {}

    float getValue() const override;
    void setBool(bool value) override;
    void setValueNotifyingHost(float value) override;
    juce::String getText(float value) const override;
    juce::String getCurrentText() const override;
    juce::String getTextForIndex(int index) const override;
    bool isDiscrete() const override;
    int getNumSteps() const override;

    virtual juce::String getOnText() const;
    virtual juce::String getOffText() const;

private:
    bool* target;
};
} // namespace Kesh::Parameters
