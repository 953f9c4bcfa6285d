#pragma once

#include "framework/parameters/Connector.h"

namespace Kesh::GUI::Utils
{
// Mixed into a control bound to a parameter, so that an owner can reach the parameter of any
// control it holds (a context menu, a value bubble). Message thread only.
class ParamComp
{
public:
    virtual ~ParamComp() = default;

    // A copy of the control's connector.
    virtual Parameters::Connector getConnector() const = 0;
};
} // namespace Kesh::GUI::Utils
