/*
 * Provides the process-wide fallback scheme: one singleton provider whose function fetches a
 * second singleton, the Base, on each call.
 */
#include "gui/scheme/Interface.h"

#include "framework/singleton/Singleton.h"

namespace Kesh::GUI::AssetScheme
{
namespace
{
struct DefaultBase : Base
{
};

struct DefaultRef : Ref
{
    DefaultRef()
    {
        getBaseFunc = [] { return &Singleton::getInstance<DefaultBase>(); };
    }
};
} // namespace

Ref& getDefaultRef()
{
    return Singleton::getInstance<DefaultRef>();
}
} // namespace Kesh::GUI::AssetScheme
