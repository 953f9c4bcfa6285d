#pragma once

#include "framework/events/Broadcaster.h"
#include "gui/scheme/Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI::AssetScheme
{
class Interface;

// The handle through which a component finds its scheme: the Base of the nearest provider among
// the component and its parents, cached once found. Until then (a component not yet inside an
// editor) lookups use the process default scheme and the next call searches again. Message thread
// only.
class Scheme
{
public:
    explicit Scheme(juce::Component& owner);
    ~Scheme();

    Scheme(const Scheme&) = delete;
    Scheme& operator=(const Scheme&) = delete;

    Base& get();

    // Caches the provider's Base. When the developer folder exists (so its files can be reloaded)
    // the owner also registers for the Base's changes: each one lays the owner out and repaints it,
    // and this runs once at once.
    void cacheScheme(Interface& provider);

    // Lookups by exact name; an absent name is inserted with its default (transparent black, 0,
    // an empty element).
    juce::Colour getColour(const juce::String& name) { return get().colors.table.get(name); }
    double getConstant(const juce::String& name) { return get().constants.table.get(name); }
    const Dimensions::Entry& getEntry(const juce::String& name) { return get().dims.table.get(name); }

    juce::Component& owner;
    Base* cached = nullptr;
    std::unique_ptr<Events::Listener> reloadListener;
};
} // namespace Kesh::GUI::AssetScheme
