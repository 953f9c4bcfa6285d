#pragma once

// A file manager's side of an X drag and drop (the XDND protocol), on an X connection of its own:
// it offers files as "text/uri-list" to a window, moves over it, drops or leaves, and answers the
// window's request for the data. Nothing of JUCE is used on this side, so a drop reaches the editor
// the way one from the desktop does. Kept apart from JUCE's headers: Xlib's macros clash with them.
#include <string>
#include <vector>

namespace Kesh::Testing
{
class XdndSource
{
public:
    // Connects to $DISPLAY; isOpen() says whether that worked.
    XdndSource();
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    bool isOpen() const { return display != nullptr; }

    // The dragged files (absolute paths), sent as file URIs.
    void offer(const std::vector<std::string>& paths);
    void enter(unsigned long target);
    // The pointer at (x, y) on the screen, over the target.
    void position(unsigned long target, int x, int y);
    void drop(unsigned long target);
    void leave(unsigned long target);

    // Handles what arrived for the source: the target's request for the files, its status replies
    // and its end of the drop. Call it while the target's message loop runs.
    void serve();

    int requestsAnswered = 0;
    bool lastStatusAccepts = false;
    bool finished = false;

private:
    void send(unsigned long target, unsigned long type, long l1, long l2, long l3, long l4);
    unsigned long atom(const char* name);

    struct Library;
    Library* x = nullptr;
    void* display = nullptr;
    unsigned long window = 0;
    std::string uriList;
};
} // namespace Kesh::Testing
