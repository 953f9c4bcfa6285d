/*
 * Opens its own X connection and walks down from the given window, flattening position and size of
 * the whole tree into one list, which stays empty without a display.
 */
#include "tests/targets/XWindowTree.h"

#include <X11/Xlib.h>

namespace Kesh::Testing::Hosting
{
namespace
{
// Adds four numbers per window, a parent before its children, so two nested windows give eight; x
// and y are relative to the parent.
void addTree(Display* display, Window window, std::vector<int>& geometry)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return;
    geometry.insert(geometry.end(), { attributes.x, attributes.y, attributes.width, attributes.height });

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window gone since the call above keeps its four numbers but adds no children.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        addTree(display, children[i], geometry);
    if (children != nullptr)
        XFree(children);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window of the plug-in's can go while it is read
}
} // namespace

std::vector<int> windowTreeGeometry(unsigned long window)
{
    std::vector<int> geometry;
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return geometry;
    // The handler is process-wide, so it also covers other connections until restored.
    auto* previous = XSetErrorHandler(ignoreErrors);
    addTree(display, static_cast<Window>(window), geometry);
    // Brings in outstanding errors while they are still ignored; Xlib's default handler would end
    // the process.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return geometry;
}
} // namespace Kesh::Testing::Hosting
