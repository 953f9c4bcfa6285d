#pragma once

#include "framework/undo/Interface.h"
#include "plugin/editor/OptionalComp.h"
#include "plugin/editor/Utils.h"

#include <memory>

namespace Kesh::GUI
{
// A slot for a widget that needs an undo interface to be built (the undo and redo buttons): empty
// until the component hangs below an undo holder, then a fresh Content on that holder's interface
// after every change of its parents. Content is constructed from an Undo::Interface&. Message
// thread only.
template <typename Content>
class UndoComp : public juce::Component
{
public:
    UndoComp() { addAndMakeVisible(content); }

    void resized() override { Utils::setRelativeBounds(content, { 0.0f, 0.0f, 1.0f, 1.0f }); }

    void parentHierarchyChanged() override
    {
        for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        {
            if (auto* holder = dynamic_cast<Undo::Holder*>(c))
            {
                content.setContent(std::make_unique<Content>(holder->getInterface()));
                return;
            }
        }
    }

    OptionalComp content;
};
} // namespace Kesh::GUI
