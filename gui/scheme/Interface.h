#pragma once

#include "gui/scheme/Base.h"

#include <functional>

namespace Kesh::GUI::AssetScheme
{
// Mixed into a component that provides a scheme to the widgets inside it. Message thread only.
class Interface
{
public:
    virtual ~Interface() = default;

    // Never null.
    virtual Base* getBase() = 0;
};

// A provider that owns its scheme (the product editor).
class Holder : public Interface
{
public:
    Base* getBase() override { return &base; }

    Base base;
};

// A provider that hands out a scheme owned elsewhere.
class Ref : public Interface
{
public:
    // Calls getBaseFunc; an empty function is a programming error and throws std::bad_function_call.
    Base* getBase() override { return getBaseFunc(); }

    std::function<Base*()> getBaseFunc;
};

// Any thread (created under a spin lock). The process-wide provider of components outside every
// Holder: its scheme starts empty and nothing loads files into it, so its colours are transparent,
// its constants 0 and its elements hidden. Both live until JUCE shuts down.
Ref& getDefaultRef();
} // namespace Kesh::GUI::AssetScheme
