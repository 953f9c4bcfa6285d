#pragma once

#include "framework/parameters/Parameter.h"

namespace Kesh::Undo
{
class Interface;

// What the undo and redo buttons share: not host parameters, no gesture state. Message thread only.
class HistoryStepParam : public Parameters::Parameter
{
public:
    // The interface is not owned and must outlive the parameter.
    explicit HistoryStepParam(Interface& managerToUse) : manager(&managerToUse) {}

    bool isHostParameter() const override { return false; }
    bool isGestureActive() const override { return false; }
    void beginGesture() override {}
    void endGesture() override {}

    Interface* manager;
};

// A button for undo: 1 while undo is possible, and any set (value, bool, index, menu) undoes once.
class UndoParam : public HistoryStepParam
{
public:
    using HistoryStepParam::HistoryStepParam;

    float getValue() const override;
    void setValueNotifyingHost(float value) override;
};

// The same for redo.
class RedoParam : public HistoryStepParam
{
public:
    using HistoryStepParam::HistoryStepParam;

    float getValue() const override;
    void setValueNotifyingHost(float value) override;
};
} // namespace Kesh::Undo
