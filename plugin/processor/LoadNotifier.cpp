/*
 * Takes a snapshot of the parameter values when the outermost watched load begins, compares it
 * with the live values when that load ends, and passes the differences to SharedBase for the host
 * notices. A depth counter pairs the begin and end events.
 */
#include "plugin/processor/LoadNotifier.h"

#include "plugin/presets/Base.h"
#include "plugin/processor/SharedBase.h"

namespace Kesh::Audio::Plugin
{
LoadNotifier::LoadNotifier(juce::AudioProcessor& processorToUse, Presets::Base& state, const std::vector<Presets::Base*>& innerPresets)
    : processor(processorToUse)
{
    auto presets = innerPresets;
    presets.insert(presets.begin(), &state);
    for (auto* preset : presets)
    {
        listen(preset->beforeLoad, [this] { beforeLoad(); });
        listen(preset->afterLoad, [this] { afterLoad(); });
    }
}

void LoadNotifier::listen(Events::Broadcaster& broadcaster, const CallbackFunc& callback)
{
    // Held by pointer, so the listener registered with the broadcaster keeps its address when the
    // vector grows.
    auto listener = std::make_unique<Events::Listener>();
    listener->callback = callback;
    broadcaster.add(*listener);
    listeners.push_back(std::move(listener));
}

// Out of line: the listeners leave their broadcasters here (or were disarmed by them).
LoadNotifier::~LoadNotifier() = default;

void LoadNotifier::beforeLoad()
{
    // The outermost load sees 0 and continues; a nested one sees 1 and leaves the first snapshot
    // alone.
    if (depth++ > 0)
        return;

    watching = ! hostRestore;
    if (! watching)
        return;
    valuesBefore.clear();
    for (auto* parameter : processor.getParameters())
        valuesBefore.push_back(parameter->getValue());
}

void LoadNotifier::afterLoad()
{
    // An end without a begin is ignored, keeping depth from going negative. From 2 to 1 a nested
    // load ended; from 1 to 0 the values are compared.
    if (depth == 0 || --depth > 0 || ! watching)
        return;

    watching = false;
    const auto& parameters = processor.getParameters();
    // Values are matched by index, so a list of another length cannot be compared.
    if ((size_t) parameters.size() != valuesBefore.size())
        return;
    SharedBase::notifyHostOfValues(parameters, [this](int index, const juce::AudioProcessorParameter& parameter)
                                   { return parameter.getValue() != valuesBefore[(size_t) index]; });
}
} // namespace Kesh::Audio::Plugin
