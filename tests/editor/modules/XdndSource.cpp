/*
 * Binds Xlib's functions at run time and uses them to act out a drag between X clients. The
 * constructor loads the library, opens a connection and claims the drag selection. The caller then
 * sets the files with offer(), and enter(), position(), drop() and leave() each put one client
 * message to the target through send(). The data goes the other way: serve() drains the event
 * queue, answers a selection request from uriList and records the target's replies in the public
 * fields. Check isOpen() before any of these, since they use the connection unchecked.
 */
#include "tests/editor/modules/XdndSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

namespace Kesh::Testing
{
// JUCE opens Xlib at run time, and so does this: the test programs do not link it.
struct XdndSource::Library
{
    // Gives nullptr when the library did not open or lacks the symbol, which complete() then
    // reports.
    template <typename Function>
    Function get(const char* name) const
    {
        return handle != nullptr ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
    }

    // Has to stay the first member: members are initialised in the order of declaration, and the
    // get() calls below read it.
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    decltype(&XOpenDisplay) openDisplay = get<decltype(&XOpenDisplay)>("XOpenDisplay");
    decltype(&XCloseDisplay) closeDisplay = get<decltype(&XCloseDisplay)>("XCloseDisplay");
    decltype(&XDefaultRootWindow) defaultRootWindow = get<decltype(&XDefaultRootWindow)>("XDefaultRootWindow");
    decltype(&XCreateSimpleWindow) createSimpleWindow = get<decltype(&XCreateSimpleWindow)>("XCreateSimpleWindow");
    decltype(&XDestroyWindow) destroyWindow = get<decltype(&XDestroyWindow)>("XDestroyWindow");
    decltype(&XInternAtom) internAtom = get<decltype(&XInternAtom)>("XInternAtom");
    decltype(&XSetSelectionOwner) setSelectionOwner = get<decltype(&XSetSelectionOwner)>("XSetSelectionOwner");
    decltype(&XChangeProperty) changeProperty = get<decltype(&XChangeProperty)>("XChangeProperty");
    decltype(&XSendEvent) sendEvent = get<decltype(&XSendEvent)>("XSendEvent");
    decltype(&XPending) pending = get<decltype(&XPending)>("XPending");
    decltype(&XNextEvent) nextEvent = get<decltype(&XNextEvent)>("XNextEvent");
    decltype(&XFlush) flush = get<decltype(&XFlush)>("XFlush");
    decltype(&XGetWindowProperty) getWindowProperty = get<decltype(&XGetWindowProperty)>("XGetWindowProperty");
    decltype(&XFree) free = get<decltype(&XFree)>("XFree");

    bool complete() const
    {
        return openDisplay && closeDisplay && defaultRootWindow && createSimpleWindow && destroyWindow && internAtom
               && setSelectionOwner && changeProperty && sendEvent && pending && nextEvent && flush
               && getWindowProperty && free;
    }
};

namespace
{
::Display* asDisplay(void* display)
{
    return static_cast<::Display*>(display);
}

// A file URI as a file manager writes it: everything but unreserved characters and "/" escaped.
std::string fileUri(const std::string& path)
{
    std::string uri = "file://";
    for (unsigned char c : path)
    {
        // Bytes are tested one at a time, so a UTF-8 character outside ASCII becomes several
        // escapes: "é" is C3 A9 and gives "%C3%A9". The unsigned type keeps such bytes positive
        // and the hex at two digits.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'
                           || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain)
        {
            uri += (char) c;
            continue;
        }
        // Room for "%", two digits and the terminating zero.
        char escaped[4];
        std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
        uri += escaped;
    }
    return uri;
}
} // namespace

// On either early return display stays null, which is what isOpen() reports.
XdndSource::XdndSource() : x(new Library())
{
    if (! x->complete())
        return;
    display = x->openDisplay(nullptr);
    if (display == nullptr)
        return;
    // An unmapped window: the source needs one to own the selection and to hear the replies.
    window = x->createSimpleWindow(asDisplay(display), x->defaultRootWindow(asDisplay(display)), 0, 0, 1, 1, 0, 0, 0);
    // As the owner, this window is where the server sends the target's request for the files.
    x->setSelectionOwner(asDisplay(display), atom("XdndSelection"), window, CurrentTime);
    // Xlib buffers requests, so without the flush the claim could still be waiting here when the
    // drag starts.
    x->flush(asDisplay(display));
}

// The connection closes before the library is unloaded, because closeDisplay points into it.
XdndSource::~XdndSource()
{
    if (display != nullptr)
    {
        x->destroyWindow(asDisplay(display), window);
        x->closeDisplay(asDisplay(display));
    }
    if (x->handle != nullptr)
        dlclose(x->handle);
    delete x;
}

// False has the atom created if no client has used the name yet. The server gives one number per
// name, so atoms can be compared with those in incoming events.
unsigned long XdndSource::atom(const char* name)
{
    return x->internAtom(asDisplay(display), name, False);
}

void XdndSource::offer(const std::vector<std::string>& paths)
{
    uriList.clear();
    for (const auto& path : paths)
        uriList += fileUri(path) + "\r\n";
}

// The first long is this source's window in every message, which tells the target where to send
// its replies.
void XdndSource::send(unsigned long target, unsigned long type, long l1, long l2, long l3, long l4)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = asDisplay(display);
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) window;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    x->sendEvent(asDisplay(display), target, False, NoEventMask, &event);
    x->flush(asDisplay(display));
}

void XdndSource::enter(unsigned long target)
{
    // The protocol version both sides speak: the lower of this side's 5 and the one the target
    // announces (JUCE's windows say 3 and ignore a higher one).
    long version = 5;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (x->getWindowProperty(asDisplay(display), target, atom("XdndAware"), 0, 1, False, AnyPropertyType, &type,
                             &format, &count, &remaining, &data)
            == Success
        && data != nullptr)
    {
        // Xlib returns 32-bit properties as an array of long, even where long has 64 bits, hence
        // the cast.
        if (format == 32 && count == 1)
            version = std::min(version, *reinterpret_cast<long*>(data));
        x->free(data);
    }
    // The version in the top byte; the one type is given in the message itself.
    send(target, atom("XdndEnter"), version << 24, (long) atom("text/uri-list"), None, None);
}

// Packs x into the high and y into the low 16 bits: (300, 200) gives 300 * 65536 + 200 = 19661000.
// A y outside 0 to 65535 would spill into the bits of x.
void XdndSource::position(unsigned long target, int screenX, int screenY)
{
    send(target, atom("XdndPosition"), 0, ((long) screenX << 16) | (long) screenY, CurrentTime,
         (long) atom("XdndActionCopy"));
}

void XdndSource::drop(unsigned long target)
{
    send(target, atom("XdndDrop"), 0, CurrentTime, 0, 0);
}

void XdndSource::leave(unsigned long target)
{
    send(target, atom("XdndLeave"), 0, 0, 0, 0);
}

// Testing pending() before each nextEvent() keeps this from blocking, as nextEvent() waits when
// the queue is empty.
void XdndSource::serve()
{
    auto* d = asDisplay(display);
    while (x->pending(d) > 0)
    {
        XEvent event {};
        x->nextEvent(d, &event);
        if (event.type == SelectionRequest)
        {
            const auto& request = event.xselectionrequest;
            XEvent reply {};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = d;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None means refusal. It stays so unless the files were asked for in the offered type
            // and with a property to put them in.
            reply.xselection.property = None;
            if (request.target == atom("text/uri-list") && request.property != None)
            {
                // The data must be in the property before the notification goes out, as the
                // requestor reads it on that signal.
                x->changeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
                                  reinterpret_cast<const unsigned char*>(uriList.data()), (int) uriList.size());
                reply.xselection.property = request.property;
                ++requestsAnswered;
            }
            // Sent for a refusal as well, so the requestor is not left waiting.
            x->sendEvent(d, request.requestor, False, NoEventMask, &reply);
            x->flush(d);
        }
        else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus"))
            lastStatusAccepts = (event.xclient.data.l[1] & 1) != 0;
        else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished"))
        {
            // Nothing here resets this flag, so a caller that watches a second drop has to clear
            // it first.
            finished = true;
        }
    }
}
} // namespace Kesh::Testing
