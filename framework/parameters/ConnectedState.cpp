/*
 * Turns one choice of an integer parameter into a switch by comparing the target's index on reads
 * and picking one of two indices on writes.
 */
#include "framework/parameters/ConnectedState.h"

namespace Kesh::Parameters
{
ConnectedState::ConnectedState(const Connector& targetToUse, int onValueToUse, int offValueToUse)
    : target(targetToUse), onValue(onValueToUse), offValue(offValueToUse)
{
}

float ConnectedState::getValue() const
{
    // Any index except onValue reads as off, so the target need not be at offValue.
    return target.getIndex() == onValue ? 1.0f : 0.0f;
}

void ConnectedState::setValueNotifyingHost(float value)
{
    target.setIndex(value > 0.5f ? onValue : offValue);
}

bool ConnectedState::isHostParameter() const
{
    return target.isHostParameter();
}

bool ConnectedState::isGestureActive() const
{
    return target.isGestureActive();
}

void ConnectedState::beginGesture()
{
    target.beginGesture();
}

void ConnectedState::endGesture()
{
    target.endGesture();
}
} // namespace Kesh::Parameters
