#pragma once

// A window without a display: a component on the desktop whose peer draws nothing and talks to no
// window system, so that mouse and key input goes through JUCE's own dispatch (the peer's mouse
// source with its double-click counting, the focus change of a click, the component under the
// pointer and its mouse listeners, the focused component's key handling) in a test process that has
// no X server.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::Testing
{
// The first component of that type in the tree under `root` (itself included), depth first; what
// a test clicks on or reads.
template <typename Wanted>
Wanted* findInside(juce::Component& root)
{
    if (auto* found = dynamic_cast<Wanted*>(&root))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findInside<Wanted>(*child))
            return found;
    return nullptr;
}

class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer(juce::Component& component, int styleFlags) : juce::ComponentPeer(component, styleFlags) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal(juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal(juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised(bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    bool contains(juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains(p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return false; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    // The window manager has given the window the focus.
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void repaint(const juce::Rectangle<int>& area) override { repaints.add(area); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha(float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}

    // What the components asked to have drawn again, in the window's coordinates.
    juce::RectangleList<int> repaints;

private:
    juce::Rectangle<int> bounds;
};

// The window: holds the content (which may go before it) at its top-left corner and hands it the
// user's input as the window system would, one event at a time with its own clock (events of one
// gesture 60 ms apart, separate gestures a second apart, so that only the clicks meant as a
// double-click count as one).
class HeadlessWindow : public juce::Component
{
public:
    explicit HeadlessWindow(juce::Component& contentToShow) : content(&contentToShow)
    {
        setBounds(contentToShow.getBounds().withZeroOrigin());
        addAndMakeVisible(contentToShow);
        contentToShow.setTopLeftPosition(0, 0);
        setVisible(true);
        addToDesktop(0);
    }

    ~HeadlessWindow() override
    {
        removeFromDesktop();
        // The content may have gone first (an editor closed while its window stays).
        if (content != nullptr)
            removeChildComponent(content.getComponent());
    }

    juce::ComponentPeer* createNewPeer(int styleFlags, void*) override { return new HeadlessPeer(*this, styleFlags); }

    // The point of `component` at `local` (its own coordinates), in the window.
    juce::Point<float> at(juce::Component& component, juce::Point<float> local) const
    {
        return getLocalPoint(&component, local);
    }
    juce::Point<float> centreOf(juce::Component& component) const
    {
        return at(component, component.getLocalBounds().toFloat().getCentre());
    }

    void move(juce::Point<float> position) { send(position, {}); }

    void press(juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        send(position, buttons);
    }
    void release(juce::Point<float> position) { send(position, {}); }

    void click(juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        newGesture();
        move(position);
        press(position, buttons);
        release(position);
    }

    void doubleClick(juce::Point<float> position)
    {
        newGesture();
        move(position);
        for (int i = 0; i < 2; ++i)
        {
            press(position);
            release(position);
        }
    }

    // A press at `from`, the pointer moved to `to` in a few steps with the button held, a release.
    void drag(juce::Point<float> from, juce::Point<float> to)
    {
        newGesture();
        move(from);
        press(from);
        for (int step = 1; step <= 4; ++step)
            press(from + (to - from) * (float) step / 4.0f);
        release(to);
    }

    // Printable characters as the keyboard types them, to the component with the focus: each key
    // goes down, is pressed and comes up again.
    void type(const juce::String& text)
    {
        for (auto c : text)
            stroke(juce::KeyPress((int) c, {}, c));
    }
    void key(int keyCode, juce::ModifierKeys modifiers = {}) { stroke(juce::KeyPress(keyCode, modifiers, 0)); }

    // Told of each key going down (true) and up (false), for code that asks the keyboard which keys
    // are held rather than waiting for the press.
    std::function<void(int keyCode, bool down)> onKeyHeld = [](int, bool) {};

    void newGesture() { time += 1000; }

    // Whether a component asked for any part of `area` of `component` to be drawn again since the
    // last forget.
    bool wasRepainted(juce::Component& component, juce::Rectangle<int> area) const
    {
        return peer().repaints.intersects(getLocalArea(&component, area));
    }
    void forgetRepaints() { peer().repaints.clear(); }

private:
    HeadlessPeer& peer() const { return *static_cast<HeadlessPeer*>(getPeer()); }

    void stroke(const juce::KeyPress& key)
    {
        onKeyHeld(key.getKeyCode(), true);
        peer().handleKeyUpOrDown(true);
        peer().handleKeyPress(key);
        onKeyHeld(key.getKeyCode(), false);
        peer().handleKeyUpOrDown(false);
    }

    void send(juce::Point<float> position, juce::ModifierKeys buttons)
    {
        time += 60;
        auto& modifiers = juce::ModifierKeys::currentModifiers;
        modifiers = modifiers.withoutMouseButtons().withFlags(buttons.getRawFlags());
        peer().handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    juce::Component::SafePointer<juce::Component> content;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace Kesh::Testing
