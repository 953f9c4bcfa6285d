/*
 * Opens two nested windows, has the editor of the chosen format made in the inner one, and runs a
 * loop that serves both the host's X connection and the editor. A host is given out only once the
 * editor's window is viewable, so the other methods can rely on display, editor and embedded being
 * set. Nothing moves on without pump: it records the key events and runs the editor's timers or
 * idle calls. Recorded keys pile up in received until the caller clears it.
 */
#include "tests/targets/embedding/EmbeddingHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <X11/Xutil.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <poll.h>

namespace Kesh::Testing::Embedding
{
namespace
{
constexpr int side = 500;
constexpr int origin = 20;
} // namespace

const char* nameOf(Format format)
{
    return format == Format::lv2 ? "LV2" : "VST3";
}

void* EmbeddedEditor::loadBinaryIn(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".so")
        {
            // Never closed: JUCE's statics outlive the binary's last instance.
            auto* library = dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr)
                fail(dlerror());
            return library;
        }
    fail("no plug-in binary in " + folder);
    return nullptr;
}

bool EmbeddedEditor::fail(const std::string& message)
{
    ADD_FAILURE() << message;
    return false;
}

Host::Host() = default;

std::unique_ptr<Host> Host::open(Format format)
{
    std::unique_ptr<Host> host(new Host());
    host->display = XOpenDisplay(nullptr);
    if (host->display == nullptr)
    {
        ADD_FAILURE() << "no X display";
        return nullptr;
    }

    auto* display = host->display;
    const auto root = DefaultRootWindow(display);
    const auto black = BlackPixel(display, DefaultScreen(display));
    host->topLevel = XCreateSimpleWindow(display, root, origin, origin, side, side, 0, black, black);
    XStoreName(display, host->topLevel, "Embedding host");
    host->socket = XCreateSimpleWindow(display, host->topLevel, 0, 0, side, side, 0, black, black);
    // No key events are selected here. Keys sent with XSendEvent and an empty mask still arrive,
    // as the server gives those to the client that created the window.
    XSelectInput(display, host->socket, SubstructureNotifyMask);
    XMapWindow(display, host->socket);
    XMapWindow(display, host->topLevel);
    // The editor uses the socket's id over another connection, so the server must have made the
    // window before that connection names it.
    XSync(display, False);

    host->embedded = format == Format::lv2 ? makeLv2Editor(host->socket) : makeVst3Editor(host->socket);
    if (host->embedded == nullptr)
        return nullptr;

    for (int wait = 0; wait < 100 && host->editor == 0; ++wait)
    {
        host->pump(50);
        host->editor = host->findEditorWindow();
    }
    if (host->editor == 0)
    {
        ADD_FAILURE() << "the editor's window did not appear in the host's";
        return nullptr;
    }
    // Drawn and settled before anyone types.
    host->pump(1000);
    return host;
}

Host::~Host()
{
    // The editor goes first, while its parent window still exists; destroying the top-level window
    // takes the socket with it.
    embedded.reset();
    if (display != nullptr)
    {
        XDestroyWindow(display, topLevel);
        XCloseDisplay(display);
    }
}

XWindow Host::findEditorWindow() const
{
    XWindow root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XWindow found = 0;
    // Gives 0 unless the socket has exactly one child and that child is viewable, which means that
    // it and all its ancestors are mapped.
    if (XQueryTree(display, socket, &root, &parent, &children, &count) != 0 && count == 1)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes(display, children[0], &attributes) != 0 && attributes.map_state == IsViewable)
            found = children[0];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void Host::pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        // Drained before polling: Xlib may already have read events into its own queue, and poll
        // would not report those.
        while (XPending(display) > 0)
        {
            XEvent event {};
            XNextEvent(display, &event);
            if (event.type == KeyPress || event.type == KeyRelease)
                received.push_back({ event.type == KeyPress, event.xkey.keycode, event.xkey.state, event.xkey.window,
                                     event.xkey.send_event != 0 });
        }

        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return;

        std::vector<pollfd> files { { ConnectionNumber(display), POLLIN, 0 } };
        for (const auto file : embedded->watchedFiles())
            files.push_back({ file, POLLIN, 0 });
        // Waits 10 ms at most, so that timers and idle calls keep running when no file becomes
        // readable. With 300 ms left it waits up to 10, with 4 left up to 4.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        ::poll(files.data(), files.size(), (int) std::min<long long>(left, 10));

        std::vector<int> readable;
        for (std::size_t i = 1; i < files.size(); ++i)
            if ((files[i].revents & POLLIN) != 0)
                readable.push_back(files[i].fd);
        embedded->dispatch(readable);
    }
}

void Host::focusEditor()
{
    XSetInputFocus(display, editor, RevertToParent, CurrentTime);
    XSync(display, False);
}

void Host::sendToEditor(const char* keyName)
{
    XEvent event {};
    auto& key = event.xkey;
    key.display = display;
    key.window = editor;
    key.root = DefaultRootWindow(display);
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, XStringToKeysym(keyName));
    for (const auto type : { KeyPress, KeyRelease })
    {
        key.type = type;
        // The empty mask delivers the event to the client that created the editor's window, and
        // the server marks it as sent. The key's state stays 0, so no modifiers are held.
        XSendEvent(display, editor, False, NoEventMask, &event);
    }
    XSync(display, False);
}

std::pair<int, int> Host::onScreen(int x, int y) const
{
    // For example, with the top-level window at (20, 20) and the editor in the socket's corner,
    // the point (250, 325) becomes (270, 345).
    int screenX = 0, screenY = 0;
    XWindow child = 0;
    XTranslateCoordinates(display, editor, DefaultRootWindow(display), x, y, &screenX, &screenY, &child);
    return { screenX, screenY };
}
} // namespace Kesh::Testing::Embedding
