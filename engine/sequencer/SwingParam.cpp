/*
 * Converts the swing parameter between its normalised value and text.
 */
#include "engine/sequencer/SwingParam.h"

#include "framework/parameters/Parameter.h"

namespace Kesh::Sequencer
{
juce::String SwingParam::getText(float normalised, int) const
{
    return juce::String(static_cast<int>(convertFrom0to1(normalised))) + "%";
}

float SwingParam::getValueForText(const juce::String& text) const
{
    // Clamped before the conversion to 0..1, so "300%" is taken as 200.
    const auto x = juce::jlimit(static_cast<double>(minSwing), static_cast<double>(maxSwing), Parameters::leadingNumber(text));
    return convertTo0to1(static_cast<float>(x));
}
} // namespace Kesh::Sequencer
