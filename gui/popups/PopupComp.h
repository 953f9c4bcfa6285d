#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/events/TimerCallback.h"
#include "gui/popups/DummyClickComp.h"
#include "plugin/editor/OptionalComp.h"

#include <functional>
#include <memory>

namespace Kesh::GUI
{
class PopupContainer;

// Content that must show above the whole editor. The popup is made inside the widget that owns it;
// once it has content it moves itself over the nearest PopupContainer, on a click-catching backdrop
// that fills the container, retrying 30 times a second until it finds one. A click on the backdrop
// closes it (when canClose agrees); otherwise only the owner closes it, by emptying the content.
// Message thread only.
class PopupComp : public OptionalComp
{
public:
    // The owner decides where the popup goes: its resized runs after every attach and close.
    explicit PopupComp(juce::Component& owner);
    ~PopupComp() override;

    // Shows new content (attaching the popup again on top, with a fresh backdrop), or closes the
    // popup when the content is empty. A pending attach is cancelled by a close.
    void compChanged() override;
    void resized() override;

    // The container the last attach found; null before one did.
    PopupContainer* getContainer() const { return container; }
    DummyClickComp* getBackdrop() const { return backdrop.get(); }
    bool isAttachPending() const { return attachTimer != nullptr; }

    // Asked before a backdrop click closes the popup.
    std::function<bool()> canClose = [] { return true; };
    // Run every time the content has been removed.
    CallbackFunc onClose;
    juce::Colour backdropColour { 0x80000000 };

private:
    void addComp();
    // Stops the attach timer now and deletes it from a posted call: it may be the very timer whose
    // callback is running.
    void retireAttachTimer();

    juce::Component& owner;
    PopupContainer* container = nullptr;
    std::unique_ptr<DummyClickComp> backdrop;
    std::unique_ptr<Events::TimerCallback> attachTimer;
    // Counts content changes, so that the deferred stop of one attach leaves a later one alone.
    int attachRound = 0;
};
} // namespace Kesh::GUI
