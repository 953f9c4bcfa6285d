#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/menus/MenuItem.h"

namespace Kesh::Parameters
{
// Makes the item and every entry below it run fn after their own function (applied twice, both
// added functions run, in the order added).
void setRecursiveFunc(MenuItems::Item& item, const CallbackFunc& fn);
} // namespace Kesh::Parameters
