#pragma once

#include "framework/events/Broadcaster.h"
#include "plugin/params/ParamList.h"
#include "plugin/processor/SharedBase.h"
#include "plugin/presets/Base.h"

#include <memory>

namespace Kesh::Audio::Plugin
{
// Owns the state, hands its parameter list to the host and tells the host whenever a load replaced
// the state. State derives from StateBase and is a preset class.
//
// Construction order matters: the parameters exist before the default preset loads, and the
// first host change notice comes from that load.
template <typename State>
class Base : public SharedBase
{
public:
    Base()
        : SharedBase(getDefaultBusesProperties()),
          ownedState(std::make_unique<State>()),
          stateRef(ownedState.get())
    {
        stateListener.callback = [this] { notifyHostOfNewState(); };
        stateRef->afterLoad.add(stateListener);

        state = stateRef;
        statePreset = stateRef;

        if (auto* list = stateRef->getStateParams())
            list->addToProcessor(this);

        stateRef->loadDefault();
        stateRef->processor = this;
        watchLoads(stateRef->getInnerPresets());
        // A host may save the state right after creating the instance, before any change.
        startStateCache();
    }

    ~Base() override
    {
        // Neither a capture nor a restore still waiting may read or load the state about to go.
        // The members then go in reverse: the listener leaves the state's broadcaster, then the
        // state is deleted.
        stopStateCache();
        cancelPendingLoad();
        statePreset = nullptr;
        state = nullptr;
    }

    State& getStateRef() const { return *stateRef; }

private:
    // Runs on whichever thread loaded the state (the message thread, for host restores).
    void notifyHostOfNewState()
    {
        updateHostDisplay(ChangeDetails {}
                              .withLatencyChanged(true)
                              .withParameterInfoChanged(true)
                              .withProgramChanged(true)
                              .withNonParameterStateChanged(true));
    }

    std::unique_ptr<State> ownedState;

protected:
    // The same object as ownedState, for the product's processor.
    State* stateRef = nullptr;

private:
    Events::Listener stateListener;
};

// The base that product processors derive from.
template <typename State>
class Processor : public Base<State>
{
public:
    using Base<State>::Base;
};
} // namespace Kesh::Audio::Plugin
