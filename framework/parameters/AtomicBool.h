#pragma once

#include "framework/parameters/DefaultGesture.h"

#include <atomic>

namespace Kesh::Parameters
{
// An atomic flag shared with the audio thread, seen as an on/off parameter. The audio thread may
// read the flag at any time; each access here is one atomic load or exchange.
class AtomicBool : public DefaultAtomic
{
public:
    explicit AtomicBool(std::atomic<bool>& target) : target(&target) {}

    float getValue() const override { return target->load() ? 1.0f : 0.0f; }
    void setValueNotifyingHost(float value) override { target->exchange(value > 0.5f); }

private:
    std::atomic<bool>* target;
};
} // namespace Kesh::Parameters
