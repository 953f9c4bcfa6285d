// JUCE declares its X11 layer (its display connection and the X functions it loaded) only for
// sources that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "plugin/editor/EwmhTitle.h"

namespace Kesh::Audio::Plugin
{
EwmhTitle::EwmhTitle(juce::Component& windowToName) : window(windowToName)
{
    window.addComponentListener(this);
    publish();
}

EwmhTitle::~EwmhTitle()
{
    window.removeComponentListener(this);
}

// A new window is announced as a change of the component's hierarchy.
void EwmhTitle::componentParentHierarchyChanged(juce::Component&)
{
    publish();
}

void EwmhTitle::componentNameChanged(juce::Component&)
{
    publish();
}

void EwmhTitle::publish()
{
    auto* peer = window.getPeer();
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
        return;

    auto* display = system->getDisplay();
    const auto name = window.getName().toStdString();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xChangeProperty(
        display, (::Window) peer->getNativeHandle(),
        juce::XWindowSystemUtilities::Atoms::getCreating(display, "_NET_WM_NAME"),
        juce::XWindowSystemUtilities::Atoms::getCreating(display, "UTF8_STRING"), 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(name.data()), (int) name.size());
}
} // namespace Kesh::Audio::Plugin
