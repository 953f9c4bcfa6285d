#pragma once

#include "gui/scheme/Scheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// The base of the kit's components: it finds its asset scheme (the nearest provider above it) and
// places children by element name. It takes no clicks itself, its children do; subclasses that
// want clicks switch them back on. Message thread only.
class Widget : public juce::Component
{
public:
    Widget();
    ~Widget() override;

    // Gives the child (normally a direct child) the element's rectangle of the scheme's layout,
    // relative to the child's parent, with the element's placement word; an absent name hides the
    // child just outside the parent's bottom-right corner.
    void placeElement(juce::Component& child, const juce::String& elementName);

    // Resolves the scheme as soon as the widget hangs inside a provider.
    void parentHierarchyChanged() override;
    // Draws the layout-debugging outline.
    void paintOverChildren(juce::Graphics& g) override;

    AssetScheme::Scheme scheme;
    // Outlines the widget in white, for layout debugging.
    bool showOutline = false;
};
} // namespace Kesh::GUI
