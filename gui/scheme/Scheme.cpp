/*
 * Finds the scheme for a component by walking up from it to the nearest provider, then keeps the
 * pointer. The fallback is not kept, so a component added to an editor later finds the real one.
 */
#include "gui/scheme/Scheme.h"

#include "framework/files/DevFlags.h"
#include "gui/scheme/Interface.h"

namespace Kesh::GUI::AssetScheme
{
Scheme::Scheme(juce::Component& ownerToUse) : owner(ownerToUse)
{
}

Scheme::~Scheme() = default;

Base& Scheme::get()
{
    if (cached != nullptr)
        return *cached;

    for (auto* c = &owner; c != nullptr; c = c->getParentComponent())
        if (auto* provider = dynamic_cast<Interface*>(c))
        {
            cacheScheme(*provider);
            return *cached;
        }

    return *getDefaultRef().getBase();
}

void Scheme::cacheScheme(Interface& provider)
{
    // Set before the callback runs, so lookups made inside resized() return this pointer instead
    // of searching again.
    cached = provider.getBase();
    if (! DevFlags::getFolder().isDirectory())
        return;

    // Owned by this handle, which dies with the owner: the callback never outlives what it touches.
    auto listener = std::make_unique<Events::Listener>();
    listener->callback = [this] {
        owner.resized();
        owner.repaint();
    };
    cached->broadcaster.add(*listener);
    listener->callback();
    reloadListener = std::move(listener);
}
} // namespace Kesh::GUI::AssetScheme
