#pragma once

#include "framework/binaries/Resource.h"

namespace Kesh::GUI::Buttons
{
// The six pictures of a picture button, by value and mouse state. An entry with an empty file name
// is unset; the display fills it from another one.
struct ImageSet
{
    Binaries::Resource onNormal;
    Binaries::Resource offNormal;
    Binaries::Resource onHover;
    Binaries::Resource offHover;
    Binaries::Resource onDown;
    Binaries::Resource offDown;
};
} // namespace Kesh::GUI::Buttons
