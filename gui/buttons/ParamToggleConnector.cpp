#include "gui/buttons/ParamToggleConnector.h"

namespace Kesh::GUI::Buttons
{
ParamToggleConnector::ParamToggleConnector(const Parameters::Connector& connectorToUse, TransparentToggle& toggleToUse)
    : undo(nullptr),
      toggle(toggleToUse),
      connector(connectorToUse),
      undoable(connector.isHostParameter()),
      name(connector.getName()),
      listener(connector, [this] { toggle.broadcaster.call(); })
{
    undo = &findUndo();
    toggle.onTouch = [this] { press(); };
    toggle.onClick = [this] { click(); };
    toggle.onRelease = [this] { release(); };
    toggle.getValue = [this] { return connector.getBool(); };
    toggle.broadcaster.call();
}

ParamToggleConnector::~ParamToggleConnector()
{
    endGesture();
}

Undo::Interface& ParamToggleConnector::findUndo() const
{
    // Only host parameters record steps: the others go to the interface that does nothing.
    return Undo::Interface::find(undoable ? static_cast<juce::Component*>(&toggle) : nullptr);
}

void ParamToggleConnector::press()
{
    undo = &findUndo();
    gestureEnded = false;
    if (! undoable)
        return;

    connector.beginGesture();
    undo->beginTransaction();
}

void ParamToggleConnector::click()
{
    // The change may rebuild the panel and delete the toggle, and this connector with it, whose end
    // then closes the transaction: marked first, so that the step is recorded all the same.
    if (undoable)
        undo->markChanged();
    const juce::Component::SafePointer<juce::Component> safe(&toggle);
    connector.setBool(! connector.getBool());
    if (safe != nullptr && undoable)
        endGesture();
}

void ParamToggleConnector::release()
{
    endGesture();
}

void ParamToggleConnector::endGesture()
{
    if (gestureEnded)
        return;

    gestureEnded = true;
    if (! undoable)
        return;

    connector.endGesture();
    undo->endTransaction(name);
}
} // namespace Kesh::GUI::Buttons
