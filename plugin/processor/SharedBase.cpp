#include "plugin/processor/SharedBase.h"

#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/singleton/Singleton.h"
#include "framework/threads/Threads.h"
#include "plugin/params/StateBase.h"
#include "plugin/presets/Base.h"
#include "plugin/processor/LoadNotifier.h"
#include "plugin/state/PresetCacher.h"
#include "plugin/state/PresetTask.h"
#include "plugin/state/StateBlob.h"

#include <cmath>
#include <optional>

namespace Kesh::Audio::Plugin
{
namespace
{
constexpr const char* flatParamsKey = "FlatParams";

// Tells the host the values a restore set, on the restoring thread. JUCE's VST3 wrapper ignores
// these notices inside a state call and reads the values itself.
void notifyRestoredValues(const juce::Array<juce::AudioProcessorParameter*>& parameters, const nlohmann::json& document)
{
    const auto flat = document.find(flatParamsKey);
    if (flat == document.end() || ! flat->is_object())
        return;

    SharedBase::notifyHostOfValues(parameters, [&flat](int, const juce::AudioProcessorParameter& parameter)
                                   {
                                       const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(&parameter);
                                       return hosted != nullptr && flat->contains(hosted->getParameterID().toStdString());
                                   });
}

// The members of `top` laid over `base`, key by key: objects on both sides merge, anything else in
// `top` replaces what `base` had. Documents nest a few levels at most (the parser's limit).
nlohmann::json overlay(const nlohmann::json& base, const nlohmann::json& top)
{
    if (! base.is_object() || ! top.is_object())
        return top;

    auto result = base;
    for (const auto& [key, value] : top.items())
    {
        const auto below = result.find(key);
        result[key] = below != result.end() ? overlay(*below, value) : value;
    }
    return result;
}
} // namespace

SharedBase::SharedBase(const BusesProperties& buses) : ProcessorBase(buses)
{
    // Made now, on the constructing thread, so that no host thread has to create it later.
    PresetTask::get();

    if (isPluginInstance())
        presetCacher = std::make_unique<PresetCacher>(*this, [this] { return captureState(); });
}

SharedBase::~SharedBase()
{
    stopStateCache();
    cancelPendingLoad();
}

void SharedBase::cancelPendingLoad()
{
    // Not created here: a processor deleted after shutdown has nothing waiting.
    if (auto* task = Singleton::getInstanceWithoutCreating<PresetTask>())
        task->cancel(this);
    const juce::ScopedLock sl(waitingLock);
    waitingDocument = nullptr;
}

nlohmann::json SharedBase::captureState()
{
    PresetTask::get().runPending(this);
    return createStateJson(*this);
}

void SharedBase::getStateInformation(juce::MemoryBlock& dest)
{
    if (state == nullptr || statePreset == nullptr)
        return;

    if (presetCacher != nullptr && ! juce::MessageManager::existsAndIsCurrentThread())
    {
        auto document = presetCacher->read();
        document[flatParamsKey] = createFlatParams(getParameters());
        copyJsonToBinary(Json::toText(document, 0), dest);
        return;
    }

    juce::String text;
    Threads::callOnMessageThreadAndBlock([this, &text] { text = Json::toText(captureState(), 0); });
    copyJsonToBinary(text, dest);
}

void SharedBase::setStateInformation(const void* data, int sizeInBytes)
{
    if (state == nullptr || statePreset == nullptr)
        return;

    auto document = readJsonFromBinary(data, sizeInBytes);
    if (! document.is_object())
        return;

    applyFlatParams(getParameters(), document);
    if (isPluginInstance())
        notifyRestoredValues(getParameters(), document);

    // On every thread, not only host threads: a host thread asking right after a restore on the
    // message thread must not get the state from before it. Until the tree is loaded, the cache
    // holds what the load will make of the state: the last capture with the restored members laid
    // over it (a missing member leaves its value, as the loader does). The blob itself may lack
    // most of the state (an older version's, or "FlatParams" alone).
    if (presetCacher != nullptr)
        presetCacher->store([this, &document](const nlohmann::json& newest)
                            { return statePreset->readsVersionOf(document) ? overlay(newest, document) : newest; });

    {
        // Restores the message thread has not loaded yet make one load, with the newer members laid
        // over the older, as loading them in turn would: a member only the older one has is kept.
        const juce::ScopedLock sl(waitingLock);
        const auto layered = waitingDocument.is_object() && statePreset->readsVersionOf(waitingDocument)
                             && statePreset->readsVersionOf(document);
        waitingDocument = layered ? overlay(waitingDocument, document) : std::move(document);
    }

    PresetTask::get().run(this,
                          [this]
                          {
                              nlohmann::json waiting;
                              {
                                  const juce::ScopedLock sl(waitingLock);
                                  waiting.swap(waitingDocument);
                              }
                              if (! waiting.is_object())
                                  return;
                              loadStateJson(*this, waiting);
                              // Then the state itself, at once.
                              refreshStateCache();
                          });
}

void SharedBase::startStateCache()
{
    if (presetCacher == nullptr)
        return;
    presetCacher->start();
    presetCacher->refresh();
}

void SharedBase::stopStateCache()
{
    if (presetCacher != nullptr)
        presetCacher->stop();
}

void SharedBase::refreshStateCache()
{
    if (presetCacher != nullptr)
        presetCacher->refresh();
}

nlohmann::json SharedBase::createStateJson(juce::AudioProcessor& processor)
{
    auto* shared = dynamic_cast<SharedBase*>(&processor);
    if (shared == nullptr || shared->statePreset == nullptr)
        return nullptr;

    Json::Saver saver({ ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose });
    shared->statePreset->reflect(saver);
    auto document = saver.getJson();
    document[flatParamsKey] = createFlatParams(processor.getParameters());
    return document;
}

void SharedBase::notifyHostOfValues(const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                    const std::function<bool(int, const juce::AudioProcessorParameter&)>& pick)
{
    for (int index = 0; index < parameters.size(); ++index)
        if (auto* parameter = parameters[index]; pick(index, *parameter))
            parameter->sendValueChangedMessageToListeners(parameter->getValue());
}

void SharedBase::watchLoads(const std::vector<Presets::Base*>& innerPresets)
{
    if (isPluginInstance() && statePreset != nullptr)
        loadNotifier = std::make_unique<LoadNotifier>(*this, *statePreset, innerPresets);
}

nlohmann::json SharedBase::createFlatParams(const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    nlohmann::json flat;
    for (auto* parameter : parameters)
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            flat[hosted->getParameterID().toStdString()] = (double) hosted->getValue();
    return flat;
}

void SharedBase::applyFlatParams(const juce::Array<juce::AudioProcessorParameter*>& parameters, const nlohmann::json& document)
{
    const auto flat = document.find(flatParamsKey);
    if (flat == document.end() || ! flat->is_object())
        return;

    for (auto* parameter : parameters)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
        if (hosted == nullptr)
            continue;
        const auto member = flat->find(hosted->getParameterID().toStdString());
        if (member == flat->end())
            continue;
        if (member->is_boolean())
            parameter->setValue(member->get<bool>() ? 1.0f : 0.0f);
        // Kept to 0...1 here: a bool parameter stores whatever it is given, and the host would
        // read and save back a value outside the range.
        else if (const auto value = member->is_number() ? member->get<double>() : std::nan(""); std::isfinite(value))
            parameter->setValue((float) juce::jlimit(0.0, 1.0, value));
    }
}

void SharedBase::loadStateJson(juce::AudioProcessor& processor, const nlohmann::json& document)
{
    auto* shared = dynamic_cast<SharedBase*>(&processor);
    if (shared == nullptr || shared->statePreset == nullptr || ! Json::hasContent(document))
        return;

    // The loader reads a document it may touch; the caller's stays as it was.
    auto copy = document;
    Json::Loader loader({ ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose }, copy);
    std::optional<juce::ScopedValueSetter<bool>> restoring;
    if (shared->loadNotifier != nullptr)
        restoring.emplace(shared->loadNotifier->hostRestore, true);
    shared->statePreset->reflect(loader);
}
} // namespace Kesh::Audio::Plugin
