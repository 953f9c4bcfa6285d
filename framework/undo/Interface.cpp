/*
 * Looks up the undo interface by walking a component's parents, falling back to one shared NoUndo.
 * The walk uses the parents present at the time of the call, so a component not yet added to its
 * editor gets the fallback.
 */
#include "framework/undo/Interface.h"

#include "framework/parameters/Parameter.h"
#include "framework/singleton/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::Undo
{
namespace
{
// The do-nothing interface handed to components outside any editor.
struct NoUndo : Interface
{
};
} // namespace

Interface& Interface::find(Ref<juce::Component> component)
{
    auto* start = component.get();
    for (auto* c = start != nullptr ? start->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (auto* holder = dynamic_cast<Holder*>(c))
            return holder->getInterface();

    return Singleton::getInstance<NoUndo>();
}
} // namespace Kesh::Undo
