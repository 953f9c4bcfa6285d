#pragma once

// A host of the tests' own that embeds the plug-in's editor the way X11 hosts do: the editor's
// window is made inside a window of the host's, which the host made on its own connection to the X
// server, with no JUCE on the host's side. It loads the built bundle through the format's own
// interfaces (LV2's descriptors, VST3's factory), runs the editor's events as hosts do (LV2's idle
// calls, VST3's run loop) and keeps every key event that reaches its windows.

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Xlib's types, without its macros (None, Bool, ...), which clash with other headers.
struct _XDisplay;

namespace Kesh::Testing::Embedding
{
using XDisplay = _XDisplay;
using XWindow = unsigned long;

enum class Format
{
    lv2,
    vst3
};

const char* nameOf(Format format);

// The side of the editor that the format's interfaces reach: its window made inside a parent, and
// the events it asks the host to run.
class EmbeddedEditor
{
public:
    virtual ~EmbeddedEditor() = default;

    // File descriptors the editor wants watched; `dispatch` gets those that are readable.
    virtual std::vector<int> watchedFiles() const { return {}; }
    // Runs what is due: the readable files, timers, an idle call.
    virtual void dispatch(const std::vector<int>& readable) = 0;

protected:
    // The plug-in binary (the one .so) in the folder, loaded; null with a test failure.
    static void* loadBinaryIn(const std::string& folder);
    // Records a test failure; false.
    static bool fail(const std::string& message);
};

// Makes the editor of the built bundle inside `parent`; null with a test failure when it cannot.
std::unique_ptr<EmbeddedEditor> makeLv2Editor(XWindow parent);
std::unique_ptr<EmbeddedEditor> makeVst3Editor(XWindow parent);

struct ReceivedKey
{
    bool press = false;
    unsigned int keycode = 0;
    unsigned int state = 0;
    XWindow window = 0;
    bool sent = false;
};

class Host
{
public:
    // A 500 x 500 window at (20, 20) holding a window of the same size that the editor is made
    // in; null with a test failure when the editor does not appear.
    static std::unique_ptr<Host> open(Format format);
    ~Host();

    // Runs the host's loop for this long: its own X events and the editor's.
    void pump(int milliseconds);
    // The host gives the editor's window the keyboard focus.
    void focusEditor();
    // The host sends a key press and its release of its own to the editor's window, as hosts
    // do with keys they got while an embedded editor is meant to have them.
    void sendToEditor(const char* keyName);
    // The screen position of a point of the editor.
    std::pair<int, int> onScreen(int x, int y) const;

    XDisplay* display = nullptr;
    XWindow topLevel = 0;
    // The window given to the editor as its parent.
    XWindow socket = 0;
    // The editor's own window, the one child of `socket`.
    XWindow editor = 0;
    std::vector<ReceivedKey> received;

private:
    Host();
    XWindow findEditorWindow() const;

    std::unique_ptr<EmbeddedEditor> embedded;
};
} // namespace Kesh::Testing::Embedding
