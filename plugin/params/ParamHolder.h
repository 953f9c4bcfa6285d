#pragma once

#include "framework/parameters/HostParameterHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>

namespace Kesh::Audio
{
// Owns one host parameter until a processor takes it over, and says in which saved trees the
// parameter is stored. Connectors can be made from a holder directly.
class ParamHolderBase : public Parameters::HostParameterHolder
{
public:
    // Set once a processor (a real one or an inner one) owns the parameter; the holder then no
    // longer deletes it.
    bool registered = false;
    // Saved and loaded in preset mode (reflector mode 0).
    bool inPresets = true;
    // Saved and loaded in instance mode (mode 1: host state and undo snapshots).
    bool inInstanceState = true;

    // Expires with the holder. A view that outlives the holder (a forwarding parameter owned by the
    // main processor, say) can no longer trust the parameter either: it may have gone with the
    // holder or with the inner processor beside it.
    std::weak_ptr<const void> getLifetime() const { return lifetime; }

private:
    std::shared_ptr<const void> lifetime = std::make_shared<char>();
};

// Creates its parameter with parameter version 1 from the id and the parameter class's own
// remaining constructor arguments, e.g. (id, name, minimum, maximum, default) for an integer or a
// float (floats get JUCE's linear range with a step of 0.01), (id, name, choices, default index)
// for a choice, (id, name, default) for a bool.
template <typename T>
class ParamHolder : public ParamHolderBase
{
public:
    template <typename... Args>
    explicit ParamHolder(const juce::String& id, Args&&... args)
        : parameter(new T(juce::ParameterID { id, 1 }, std::forward<Args>(args)...))
    {
    }

    ~ParamHolder() override
    {
        if (! registered)
            delete parameter;
    }

    ParamHolder(const ParamHolder&) = delete;
    ParamHolder& operator=(const ParamHolder&) = delete;

    juce::AudioProcessorParameter* get() const override { return parameter; }

    // The parameter as its own class. The audio thread reads its value through JUCE's atomic.
    T* const parameter;
};
} // namespace Kesh::Audio
