#pragma once

#include "framework/menus/MenuItem.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Menus and index setting of JUCE's integer and choice parameters, shared by the host-parameter
// views. Message thread: each change is sent to the host and every JUCE listener synchronously.
namespace Kesh::Parameters
{
// The integers from the top of the range down to the bottom, each an undoable entry.
MenuItems::Item getMenuChoicesFor(juce::AudioParameterInt& parameter);
// The choices from the last down to the first.
MenuItems::Item getMenuChoicesFor(juce::AudioParameterChoice& parameter);
// An undoable entry that selects index inside a gesture (nothing is sent when already selected).
MenuItems::Item createMenuChoiceFor(juce::AudioParameterChoice& parameter, int index, const juce::String& name);
// Selects index, one step past either end wrapping to the other; sends the value even when the
// index did not change.
void setChoiceIndex(juce::AudioParameterChoice& parameter, int index);
// Sets the normalised value and tells the host and the listeners.
void setAndSend(juce::AudioProcessorParameter& parameter, float value);
} // namespace Kesh::Parameters
