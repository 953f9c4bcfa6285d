#pragma once

#include "plugin/params/ParamHolder.h"
#include "plugin/params/ParamList.h"
#include "plugin/params/Screen.h"
#include "plugin/presets/Base.h"

#include <memory>
#include <vector>

namespace Kesh
{
class ReflectorBase;
}

namespace Kesh::Audio::Plugin
{
// The base of every plug-in state: the bypass parameter (offered to the host only through the
// processor's bypass query), the editor's screen record and the state's parameter list. A state is
// a preset class, so one object is saved as a preset file, as the host state and as undo snapshots.
class StateBase : public Presets::Base
{
public:
    StateBase();
    ~StateBase() override = default;

    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    // In instance mode the screen's size under "Screen"/"Dimensions"; then the state's list under
    // "Params".
    void reflectBase(ReflectorBase& reflector) override;
    // The list the processor registers with itself; none here.
    virtual ParamList* getStateParams();
    // The preset classes inside the state that also load on their own (a sound beside the
    // arpeggiator preset), so that the processor can tell the host what their loads change. None
    // here.
    virtual std::vector<Presets::Base*> getInnerPresets();

    // Declared before bypass so that the bypass parameter goes first, then the screen.
    std::unique_ptr<Presets::Screen> screen;
    // Set by the processor after construction.
    juce::AudioProcessor* processor = nullptr;
    ParamHolder<juce::AudioParameterBool> bypass;
    // Latched by the processor's block call: audio thread only.
    bool bypassed = false;
    bool bypassChanged = false;
};

// A state with its own parameter list as a member.
template <typename Params, typename Base = StateBase>
class State : public Base
{
public:
    ParamList* getStateParams() override { return &params; }

    Params params;
};
} // namespace Kesh::Audio::Plugin
