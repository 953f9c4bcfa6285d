#pragma once

#include "framework/parameters/Parameter.h"

namespace Kesh::Undo
{
class Interface;

// A button for undo: 1 while undo is possible, and any set (value, bool, index, menu) undoes once.
// Not a host parameter; no gesture state. Message thread only.
class UndoParam : public Parameters::Parameter
{
public:
    // The interface is not owned and must outlive the parameter.
    explicit UndoParam(Interface& managerToUse) : manager(&managerToUse) {}

    float getValue() const override;
    void setValueNotifyingHost(float value) override;
    bool isHostParameter() const override { return false; }
    bool isGestureActive() const override { return false; }
    void beginGesture() override {}
    void endGesture() override {}

    Interface* manager;
};

// The same for redo.
class RedoParam : public Parameters::Parameter
{
public:
    explicit RedoParam(Interface& managerToUse) : manager(&managerToUse) {}

    float getValue() const override;
    void setValueNotifyingHost(float value) override;
    bool isHostParameter() const override { return false; }
    bool isGestureActive() const override { return false; }
    void beginGesture() override {}
    void endGesture() override {}

    Interface* manager;
};
} // namespace Kesh::Undo
