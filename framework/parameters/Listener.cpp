#include "framework/parameters/Listener.h"

#include "framework/events/SharedTimer.h"

namespace Kesh::Parameters
{
Listener::Listener(const Connector& sourceToWatch, const CallbackFunc& onChangeToUse, bool callNow)
    : source(sourceToWatch), onChange(onChangeToUse), tick(Events::SharedTimer::getInstance(), [this] { check(); })
{
    lastValue = source.getValue();
    if (callNow)
        onChange();
}

void Listener::check()
{
    const auto value = source.getValue();
    // NaN compares false both ways, so it never counts as a change.
    if (value < lastValue || value > lastValue)
    {
        lastValue = value;
        onChange();
    }
}
} // namespace Kesh::Parameters
