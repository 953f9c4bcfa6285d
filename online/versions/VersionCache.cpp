/*
 * Lists the saved fields once, so loading and saving share the keys.
 */
#include "online/versions/VersionCache.h"

namespace Kesh::Versions
{
void VersionCache::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "dismissed", dismissed);
    Reflector::addValue(reflector, "enable", enable);
}
} // namespace Kesh::Versions
