// The VST3 side of the embedding host: the plug-in's component and controller made from the
// bundle's factory and connected, the controller's editor view attached to the host's window, and
// the host's run loop, through which a JUCE view on Linux gets its events and timers run (as in
// the hosts that embed VST3 editors on X11).

// The interface ids are defined in this one file.
#define INIT_CLASS_IID

#include "tests/targets/embedding/EmbeddingHost.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/funknown.cpp>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <dlfcn.h>

namespace Kesh::Testing::Embedding
{
namespace
{
using namespace Steinberg;

// Makes the component, asks it for its controller's class, connects the two and attaches the
// controller's view to the parent window. The view gets a Frame, where it registers file handlers
// and timers; the host's loop polls the files from watchedFiles and passes the ready ones to
// dispatch, which calls their handlers and then the timers that are due. Nothing here locks, so
// registration and dispatch have to happen on one thread. The application and frame objects are
// not reference counted, so Vst3Editor owns them and lets go of the view, controller and component
// first.
template <typename Interface>
Interface* queryFrom(FUnknown* object)
{
    void* found = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid, &found) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(found);
}

// The objects here live as long as the host; their counts do not decide that.
#define EMBEDDING_HOST_NO_COUNTING                 \
    uint32 PLUGIN_API addRef() override { return 1; } \
    uint32 PLUGIN_API release() override { return 1; }

class HostApplication final : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        // The array includes its terminating zero: 15 units of two bytes, 30 bytes in all, inside
        // the 128 units of String128.
        const char16_t text[] = u"Embedding host";
        std::memcpy(name, text, sizeof(text));
        return kResultOk;
    }

    tresult PLUGIN_API createInstance(TUID, TUID, void** object) override
    {
        *object = nullptr;
        // This host makes no objects for the plug-in, such as VST3 messages; the null pointer and
        // the result both say so.
        return kNotImplemented;
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IHostApplication::iid))
        {
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    EMBEDDING_HOST_NO_COUNTING
};

class Frame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    Frame(XDisplay* displayToUse, XWindow parentToUse) : display(displayToUse), parent(parentToUse) {}

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override
    {
        // The parent is resized before the view is told its new size. The request is flushed at
        // once, since no event loop runs on this connection that would send it later.
        XResizeWindow(display, parent, (unsigned int) size->getWidth(), (unsigned int) size->getHeight());
        XFlush(display);
        return view->onSize(size);
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.push_back({ handler, fd });
        return kResultOk;
    }

    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        // Takes out every entry of the handler: one registered for files 7 and 9 loses both.
        removeAll(handlers, handler);
        return kResultOk;
    }

    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        // Counting starts at registration, so the first call comes one interval later at the
        // earliest.
        timers.push_back({ handler, std::chrono::milliseconds(milliseconds), std::chrono::steady_clock::now() });
        return kResultOk;
    }

    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        removeAll(timers, handler);
        return kResultOk;
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        // Both bases derive from FUnknown, so the cast has to pick one of them; a query for
        // FUnknown gets the IPlugFrame side.
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugFrame::iid))
        {
            *object = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        // The run loop is a second base at its own address, so the pointer must be cast before it
        // becomes a void pointer; a plain this would lead the caller to the wrong functions.
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        {
            *object = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    EMBEDDING_HOST_NO_COUNTING

    std::vector<int> files() const
    {
        std::vector<int> result;
        for (const auto& entry : handlers)
            result.push_back(entry.fd);
        return result;
    }

    void run(const std::vector<int>& readable)
    {
        // Copies: a handler may unregister itself or another while it runs.
        for (const auto fd : readable)
            for (auto entry : std::vector(handlers))
                if (entry.fd == fd)
                    entry.handler->onFDIsSet(fd);

        const auto now = std::chrono::steady_clock::now();
        for (auto& timer : timers)
            if (now - timer.last >= timer.interval)
            {
                // Set to now, not moved on by one interval, so missed ticks are dropped: a 10 ms
                // timer looked at after 35 ms is called once, and next after another 10 ms.
                timer.last = now;
                timer.handler->onTimer();
            }
    }

private:
    template <typename Entries, typename Handler>
    static void removeAll(Entries& entries, Handler* handler)
    {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [handler](const auto& entry) { return entry.handler == handler; }),
                      entries.end());
    }

    struct Handler
    {
        Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer
    {
        Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point last;
    };

    XDisplay* display;
    XWindow parent;
    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};

class Vst3Editor final : public EmbeddedEditor
{
public:
    explicit Vst3Editor(XWindow parentToUse) : parent(parentToUse) {}

    ~Vst3Editor() override
    {
        // The view goes first: it may unregister its handlers and timers while it is removed, and
        // the frame it calls for that is a member, alive until this body has ended.
        if (view != nullptr)
        {
            view->removed();
            view->release();
        }
        // The two sides are disconnected before either is terminated, so that neither keeps a
        // pointer to one already shut down.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
        // Closed after the view, since a resize request from the view goes through the frame to
        // this connection.
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool open()
    {
        const std::string bundle = VELORIN_VST3_BUNDLE;
        auto* library = loadBinaryIn(bundle + "/Contents/x86_64-linux");
        if (library == nullptr)
            return false;

        using Entry = bool (*)(void*);
        using GetFactory = IPluginFactory* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(library, "ModuleEntry"));
        const auto getFactory = reinterpret_cast<GetFactory>(dlsym(library, "GetPluginFactory"));
        if (entry == nullptr || getFactory == nullptr || ! entry(library))
            return fail("the VST3 binary does not start");
        auto* factory = getFactory();
        if (factory == nullptr)
            return fail("the VST3 binary has no factory");

        // Stops at the first class of the audio effect category that could be created; classes of
        // other categories, such as the controller's, are passed over.
        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info {};
            if (factory->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
                factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
        }
        if (component == nullptr || component->initialize(&application) != kResultOk)
            return fail("the VST3 component did not start");

        // The component names its controller's class, and the same factory makes it. Both are
        // initialized with the one application object.
        TUID controllerId {};
        if (component->getControllerClassId(controllerId) != kResultOk
            || factory->createInstance(controllerId, Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) != kResultOk
            || controller == nullptr || controller->initialize(&application) != kResultOk)
            return fail("the VST3 controller did not start");

        // These are counted references of their own, next to component and controller, and the
        // destructor releases them separately.
        componentPoint = queryFrom<Vst::IConnectionPoint>(component);
        controllerPoint = queryFrom<Vst::IConnectionPoint>(controller);
        if (componentPoint == nullptr || controllerPoint == nullptr)
            return fail("the VST3 component and controller cannot be connected");
        // Each side has to be told of the other, as one connect call works one way.
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);

        view = controller->createView(Vst::ViewType::kEditor);
        if (view == nullptr || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return fail("the VST3 controller has no X11 editor");

        // The frame resizes the host's window on its own connection.
        display = XOpenDisplay(nullptr);
        frame = std::make_unique<Frame>(display, parent);
        // Set before attaching, so that the view can already ask the frame for its run loop while
        // it attaches; without one its events and timers would not run.
        view->setFrame(frame.get());
        // The window id itself is passed in the pointer, as the X11 platform type expects.
        if (view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) != kResultOk)
            return fail("the VST3 editor did not attach to the host's window");
        // Brings the parent to the size the view reports, whatever size the host made it, and
        // confirms that size to the view through onSize.
        ViewRect size {};
        if (view->getSize(&size) == kResultOk)
            frame->resizeView(view, &size);
        return true;
    }

    // Relies on frame being set, which holds for each editor that makeVst3Editor gives out.
    std::vector<int> watchedFiles() const override { return frame->files(); }

    void dispatch(const std::vector<int>& readable) override { frame->run(readable); }

private:
    XWindow parent;
    XDisplay* display = nullptr;
    HostApplication application;
    std::unique_ptr<Frame> frame;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    IPlugView* view = nullptr;
};
} // namespace

std::unique_ptr<EmbeddedEditor> makeVst3Editor(XWindow parent)
{
    // When open fails, the editor is destroyed on return, and its destructor tests each pointer
    // because open may have stopped at any step.
    auto editor = std::make_unique<Vst3Editor>(parent);
    return editor->open() ? std::move(editor) : nullptr;
}
} // namespace Kesh::Testing::Embedding
