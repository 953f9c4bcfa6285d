#pragma once

#include "framework/events/Broadcaster.h"
#include "framework/parameters/Connector.h"

namespace Kesh::Parameters
{
// Watches a parameter by polling its normalised value on the shared 10 ms tick and calls back when
// it changed (at most once per tick; a change that comes and goes between two ticks is not seen).
// Message thread only. It is registered by address, so it is neither copied nor moved: owners that
// need several keep them through unique pointers.
class Listener
{
public:
    Listener(const Connector& source, const CallbackFunc& onChange, bool callNow = false);

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    void check();

    Connector source;
    CallbackFunc onChange;
    float lastValue = 0.0f;
    // Declared last so that it is unregistered before the callback and the connector go.
    Events::Listener tick;
};
} // namespace Kesh::Parameters
