#pragma once

#include "framework/parameters/Connector.h"

namespace Kesh::Parameters
{
// An on/off view of one value of an integer parameter (one brush of a brush selector, say): on
// while the target is at onValue; setting it on selects onValue, off selects offValue.
class ConnectedState : public Parameter
{
public:
    ConnectedState(const Connector& target, int onValue, int offValue);

    float getValue() const override;
    void setValueNotifyingHost(float value) override;
    bool isHostParameter() const override;
    bool isGestureActive() const override;
    void beginGesture() override;
    void endGesture() override;

private:
    Connector target;
    int onValue;
    int offValue;
};
} // namespace Kesh::Parameters
