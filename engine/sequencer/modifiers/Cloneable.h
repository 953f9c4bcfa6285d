#pragma once

#include "framework/core/OwningPointer.h"

namespace Kesh
{
// Something that can copy itself as its dynamic type; the copy belongs to the caller.
template <typename Base>
class CloneableInterface
{
public:
    virtual ~CloneableInterface() = default;
    virtual OwningPointer<Base> clone() const = 0;
};

// Implements `clone` of Base for a concrete T by copy-constructing T from itself.
template <typename Base, typename T>
class Cloneable : public Base
{
public:
    using Base::Base;

    OwningPointer<Base> clone() const override
    {
        return OwningPointer<Base>(new T(static_cast<const T&>(*this)));
    }
};
} // namespace Kesh
