#pragma once

#include "framework/parameters/Connector.h"
#include "framework/parameters/Listener.h"
#include "framework/undo/Interface.h"
#include "gui/buttons/TransparentToggle.h"

namespace Kesh::GUI::Buttons
{
// Binds a toggle surface to a bool parameter: a click flips it; for a host parameter the press and
// the click (or the release, or this connector's end) frame a host gesture and one undo step named
// after the parameter. The parameter reaches the surface's displays by polling. Message thread
// only.
class ParamToggleConnector
{
public:
    ParamToggleConnector(const Parameters::Connector& connector, TransparentToggle& toggle);
    ~ParamToggleConnector();

    ParamToggleConnector(const ParamToggleConnector&) = delete;
    ParamToggleConnector& operator=(const ParamToggleConnector&) = delete;

private:
    void press();
    void click();
    void release();
    void endGesture();
    Undo::Interface& findUndo() const;

    // Found again at every press, so the toggle records into the editor it is in then.
    Undo::Interface* undo;
    TransparentToggle& toggle;
    Parameters::Connector connector;
    bool gestureEnded = true;
    const bool undoable;
    const juce::String name;
    Parameters::Listener listener;
};
} // namespace Kesh::GUI::Buttons
