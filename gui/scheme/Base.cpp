/*
 * Wires each table's change callback to the one broadcaster, resolving layout parents before
 * listeners are told.
 */
#include "gui/scheme/Base.h"

namespace Kesh::GUI::AssetScheme
{
Base::Base()
{
    colors.onChange = [this] { broadcaster.call(); };
    dims.onChange = [this] {
        dims.table.resolveAllParents();
        broadcaster.call();
    };
    constants.onChange = [this] { broadcaster.call(); };
}
} // namespace Kesh::GUI::AssetScheme
