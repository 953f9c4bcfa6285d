// JUCE declares its X11 layer (its display connection and the X functions it loaded) only for
// sources that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "standalone/window/WindowManager.h"

namespace Kesh::GUI::Standalone::WindowManager
{
bool hasShown(const juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
        return false;

    XWindowAttributes attributes {};
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xGetWindowAttributes(system->getDisplay(), (::Window) peer->getNativeHandle(), &attributes) != 0
           && attributes.map_state == IsViewable;
}
} // namespace Kesh::GUI::Standalone::WindowManager
