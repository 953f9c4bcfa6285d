// JUCE declares its X11 layer (its display connection and the X functions it loaded) only for
// sources that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "plugin/editor/HostKeys.h"

#include <array>
#include <utility>

namespace Kesh::Audio::Plugin::HostKeys
{
namespace
{
// Xlib's KeyPress, a name the JUCE headers take back for JUCE's own class.
constexpr int keyPressEvent = 2;

// JUCE hands a key to its components as a juce::KeyPress, without the X event, and it reads every
// event through the X function table it loaded. Its reader is wrapped, so that the event being
// handled is known while its key travels through the components.
juce::X11Symbols::XNextEvent readEventInJuce = nullptr;
XKeyEvent handledPress {};
bool handlingPress = false;
// For each key code whose press went to a host window: that window, until the release has followed.
std::array<::Window, 256> pressedInto {};

void sendTo(::Display* display, ::Window target, XKeyEvent key)
{
    auto* x = juce::X11Symbols::getInstance();
    ::Window child = 0;
    x->xTranslateCoordinates(display, key.window, target, key.x, key.y, &key.x, &key.y, &child);
    key.subwindow = key.window;
    key.window = target;
    XEvent event {};
    event.xkey = key;
    // No event mask: the event goes to the client that made the window, the host, whatever that
    // window selects.
    x->xSendEvent(display, target, False, NoEventMask, &event);
    x->xFlush(display);
}

int readAndKeep(::Display* display, XEvent* event)
{
    const auto result = readEventInJuce(display, event);
    handlingPress = false;
    // Only what the server sent: a key a host passed to the editor never goes back to it.
    if (event->xany.send_event)
        return result;

    if ((event->type != keyPressEvent && event->type != KeyRelease) || event->xkey.keycode >= pressedInto.size())
        return result;

    auto& target = pressedInto[event->xkey.keycode];
    if (event->type == keyPressEvent)
    {
        // A release goes where the latest press of its key went, if anywhere.
        target = 0;
        handledPress = event->xkey;
        handlingPress = true;
    }
    // The release follows its press whatever JUCE makes of it (it drops those of auto-repeat).
    else if (target != 0)
    {
        sendTo(display, std::exchange(target, 0), event->xkey);
    }
    return result;
}

::Display* juceDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
} // namespace

void watch()
{
    if (juceDisplay() == nullptr)
        return;

    auto* symbols = juce::X11Symbols::getInstance();
    if (symbols->xNextEvent == &readAndKeep)
        return;
    // A table loaded again (JUCE's windowing shut down and started anew) has its own reader.
    readEventInJuce = symbols->xNextEvent;
    symbols->xNextEvent = &readAndKeep;
}

bool passOn(const juce::Component& editor)
{
    auto* peer = editor.getPeer();
    auto* connection = juceDisplay();
    if (! handlingPress || peer == nullptr || connection == nullptr)
        return false;

    const auto window = (::Window) peer->getNativeHandle();
    if (handledPress.window != window)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (x->xQueryTree(connection, window, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        x->xFree(children);
    if (parent == 0 || parent == root)
        return false;

    handlingPress = false;
    sendTo(connection, parent, handledPress);
    pressedInto[handledPress.keycode] = parent;
    return true;
}
} // namespace Kesh::Audio::Plugin::HostKeys
