/*
 * Adapts a pair of callables to an on/off parameter: reads map the getter's bool to 1 or 0, and
 * writes reduce the normalised value to a bool for the setter.
 */
#include "framework/parameters/BoolFunc.h"

namespace Kesh::Parameters
{
BoolFunc::BoolFunc(std::function<bool()> getterToUse, std::function<void(bool)> setterToUse)
    : getter(std::move(getterToUse)), setter(std::move(setterToUse))
{
}

float BoolFunc::getValue() const
{
    return getter() ? 1.0f : 0.0f;
}

void BoolFunc::setValueNotifyingHost(float value)
{
    // Exactly 0.5 counts as off.
    setter(value > 0.5f);
}

std::function<bool()> FuncToggleHelpers::getGetter()
{
    return [] { return false; };
}

FuncToggleParam::FuncToggleParam(const CallbackFunc& fn) : BoolFunc(FuncToggleHelpers::getGetter(), [fn](bool) { fn(); })
{
}
} // namespace Kesh::Parameters
