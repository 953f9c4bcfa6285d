#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/parameters/DefaultGesture.h"

#include <functional>

namespace Kesh::Parameters
{
// An on/off parameter over a getter and a setter, both run on the calling thread.
class BoolFunc : public DefaultGesture
{
public:
    BoolFunc(std::function<bool()> getter, std::function<void(bool)> setter);

    float getValue() const override;
    void setValueNotifyingHost(float value) override;

private:
    std::function<bool()> getter;
    std::function<void(bool)> setter;
};

namespace FuncToggleHelpers
{
// A getter that always answers false.
std::function<bool()> getGetter();
} // namespace FuncToggleHelpers

// The parameter of a push button: it always reads off, and every set (on or off) runs the function
// once.
class FuncToggleParam : public BoolFunc
{
public:
    explicit FuncToggleParam(const CallbackFunc& fn);
};
} // namespace Kesh::Parameters
