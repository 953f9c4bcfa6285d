/*
 * Extends a menu tree by wrapping each entry's function in one that then calls a second callback.
 */
#include "framework/parameters/MenuFunctions.h"

namespace Kesh::Parameters
{
void setRecursiveFunc(MenuItems::Item& item, const CallbackFunc& fn)
{
    item.func = [first = item.func, fn] {
        first();
        fn();
    };
    for (auto& sub : item.subItems)
        setRecursiveFunc(sub, fn);
}
} // namespace Kesh::Parameters
