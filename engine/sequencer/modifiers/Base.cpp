/*
 * Saves or loads a model node under a key of its parent.
 */
#include "engine/sequencer/modifiers/Base.h"

namespace Kesh::Sequencer::Modifiers
{
bool reflectNamed(Reflector& parent, const std::string& key, Base& node)
{
    auto* child = Reflector::asReflector(parent.getChild(key));
    // Without a child the node keeps its current values.
    if (child == nullptr)
        return false;
    Reflector::addValue(*child, "name", node.name);
    node.reflect(*child);
    return true;
}
} // namespace Kesh::Sequencer::Modifiers
