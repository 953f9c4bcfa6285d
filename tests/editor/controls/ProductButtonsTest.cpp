// The product's picture buttons: the picture each class shows for every value and mouse state,
// the brush radio group, the settings function, and the click areas of the composite buttons.
#include "editor/controls/Arrows.h"
#include "editor/controls/ProductButtons.h"
#include "engine/product/ui/UIState.h"
#include "framework/appfunctions/Manager.h"
#include "tests/editor/support/PanelHost.h"

#include <functional>
#include <memory>

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using Gui::leftButton;
using Gui::mouseAt;

// A built button with the surface that takes its mouse and the display that shows its picture.
struct Probe
{
    // Owns the button; the two pointers below lead into it and are valid only as long as it lives.
    // Moving a Probe keeps them valid, since the button stays where it is on the heap.
    std::unique_ptr<juce::Component> owner;
    GUI::Buttons::TransparentToggle* toggle;
    GUI::Buttons::ImageToggleDisplay* display;
};

// For classes that wrap an inner button. Both pointers are taken before the move, because the
// unique_ptr is empty afterwards.
template <typename T>
Probe probeOf(std::unique_ptr<T> button)
{
    auto* toggle = &button->button.toggle;
    auto* display = &button->button.display;
    return { std::move(button), toggle, display };
}

// For classes that hold the toggle and the display themselves, without an inner button.
template <typename T>
Probe probeOfParts(std::unique_ptr<T> button)
{
    auto* toggle = &button->toggle;
    auto* display = &button->display;
    return { std::move(button), toggle, display };
}

using Bound = std::function<Probe(const Parameters::Connector&)>;
using Callback = std::function<Probe(const CallbackFunc&)>;

// Hides the concrete class behind a function, so that one table can list classes that share no
// constructor signature. The button is built only when a test calls the function with its
// connector.
template <typename T>
Bound bound()
{
    return [](const Parameters::Connector& c) { return probeOf(std::make_unique<T>(c)); };
}

// The counterpart of bound for buttons that are built from a function to call instead of a value.
template <typename T>
Callback callback()
{
    return [](const CallbackFunc& f) { return probeOf(std::make_unique<T>(f)); };
}

// An arrow on an integer of its own; the callback is the arrow's step.
template <typename T>
Callback arrow()
{
    return [](const CallbackFunc&) {
        // Static because the arrow refers to it after this function has returned. Each arrow class
        // has its own, and the value carries over from one built arrow to the next.
        static int index = 0;
        return probeOfParts(std::make_unique<T>(
            Parameters::Connector(std::make_shared<Parameters::IntRef<int>>(index, juce::Range<float>(0, 4)))));
    };
}

// What shows when idle, hovered and pressed.
struct Pictures
{
    const char* idle;
    const char* hover;
    const char* pressed;
};

// One row for each button bound to a value, with separate pictures for the value being true and
// false.
struct BoundCase
{
    const char* name;
    Bound make;
    Pictures on;
    Pictures off;
};

// There are no pictures for an on state, because these buttons hold no value and must never show
// one.
struct CallbackCase
{
    const char* name;
    Callback make;
    Pictures off;
};

// Turns the display's current index into the file name set for it, so a failure names the picture.
// An index outside the six states gives "?", which matches no expected name.
juce::String shownPicture(const GUI::Buttons::ImageToggleDisplay& display)
{
    using D = GUI::Buttons::ImageToggleDisplay;
    const auto& set = display.getImages();
    switch (display.getCurrentIndex())
    {
        case D::onNormalIndex: return set.onNormal.fileName;
        case D::offNormalIndex: return set.offNormal.fileName;
        case D::onDownIndex: return set.onDown.fileName;
        case D::offDownIndex: return set.offDown.fileName;
        case D::onHoverIndex: return set.onHover.fileName;
        case D::offHoverIndex: return set.offHover.fileName;
        default: return "?";
    }
}

// Idle, then hovered, then pressed (the press is never released, so nothing is clicked).
void expectPictures(const Probe& probe, const Pictures& expected)
{
    auto& toggle = *probe.toggle;
    const auto centre = toggle.getLocalBounds().getCentre().toFloat();
    // The order matters: each event builds on the state left by the one before, so the pressed
    // picture is checked with the mouse still over the button.
    EXPECT_EQ(shownPicture(*probe.display), expected.idle) << "idle";
    toggle.mouseEnter(mouseAt(toggle, centre));
    EXPECT_EQ(shownPicture(*probe.display), expected.hover) << "hover";
    toggle.mouseDown(mouseAt(toggle, centre, leftButton));
    EXPECT_EQ(shownPicture(*probe.display), expected.pressed) << "pressed";
    // Leaves with the button still down, so the hover ends but no click is made.
    toggle.mouseExit(mouseAt(toggle, { -5.0f, -5.0f }, leftButton));
}

// Shared by all button tests. The recorder comes first, so it exists before any button can name a
// picture and lasts until the host is gone.
struct ButtonFixture : ::testing::Test
{
    void show(Probe& probe)
    {
        host.show(*probe.owner);
        probe.owner->setBounds(0, 0, 100, 40);
    }

    // Every picture a button names is one of the factory pictures.
    void TearDown() override
    {
        // Gives warnings that arise on a tick time to arrive before the list is checked.
        waitTicks();
        EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.joinIntoString("; ");
    }

    WarningRecorder warnings;
    Gui::NoState state;
    PanelHost<Gui::NoState> host { state };
};

// The rows record what is shown for the value, which need not match the word in the file name:
// InputToggle and SynthSwitch show their "Off" files when true. Some buttons, like BypassButton
// and Toggle, show the other value's picture while pressed; others, like PencilBrush when on, look
// the same in all three states.
const BoundCase boundCases[] {
    { "PencilBrush", bound<PencilBrush>(), { "PencilOn.svg", "PencilOn.svg", "PencilOn.svg" },
      { "PencilOff.svg", "PencilHover.svg", "PencilOff.svg" } },
    { "CursorBrush", bound<CursorBrush>(), { "CursorOn.svg", "CursorOn.svg", "CursorOn.svg" },
      { "CursorOff.svg", "CursorHover.svg", "CursorOff.svg" } },
    { "VelocityBrush", bound<VelocityBrush>(),
      { "VelocityBrushOn.svg", "VelocityBrushOn.svg", "VelocityBrushOn.svg" },
      { "VelocityBrushOff.svg", "VelocityBrushHover.svg", "VelocityBrushOff.svg" } },
    { "BypassButton", bound<BypassButton>(), { "BypassButtonOn.svg", "BypassButtonHoverOn.svg", "BypassButtonOff.svg" },
      { "BypassButtonOff.svg", "BypassButtonHoverOff.svg", "BypassButtonOn.svg" } },
    { "UndoButton", bound<UndoButton>(), { "ArpUndoOn.svg", "ArpUndoOn.svg", "ArpUndoPressed.svg" },
      { "ArpUndoOff.svg", "ArpUndoOn.svg", "ArpUndoPressed.svg" } },
    { "RedoButton", bound<RedoButton>(), { "ArpRedoOn.svg", "ArpRedoOn.svg", "ArpRedoPressed.svg" },
      { "ArpRedoOff.svg", "ArpRedoOn.svg", "ArpRedoPressed.svg" } },
    { "DivisionButton", bound<DivisionButton>(), { "DivisionOn.svg", "DivisionOnHover.svg", "DivisionOn.svg" },
      { "DivisionOff.svg", "DivisionOffHover.svg", "DivisionOff.svg" } },
    { "RetriggerButton", bound<RetriggerButton>(), { "RetriggerOn.svg", "RetriggerOnHover.svg", "RetriggerOn.svg" },
      { "RetriggerOff.svg", "RetriggerOffHover.svg", "RetriggerOff.svg" } },
    { "InputToggle", bound<InputToggle>(), { "InputOff.svg", "InputOffHover.svg", "InputOff.svg" },
      { "InputOn.svg", "InputOnHover.svg", "InputOn.svg" } },
    { "MomentaryToggle", bound<MomentaryToggle>(), { "MomentaryOn.svg", "MomentaryHoverOn.svg", "MomentaryOn.svg" },
      { "MomentaryOff.svg", "MomentaryHoverOff.svg", "MomentaryOff.svg" } },
    { "PlayButton", bound<PlayButton>(), { "PlayOn.svg", "PlayHoverOn.svg", "PlayOn.svg" },
      { "PlayOff.svg", "PlayHover.svg", "PlayOff.svg" } },
    { "SynthSwitch", bound<SynthSwitch>(), { "SynthSwitchOff.svg", "SynthSwitchOnHover.svg", "SynthSwitchOffHover.svg" },
      { "SynthSwitchOn.svg", "SynthSwitchOffHover.svg", "SynthSwitchOnHover.svg" } },
    { "Toggle", bound<Toggle>(), { "ToggleOn.svg", "ToggleHoverOn.svg", "ToggleOff.svg" },
      { "ToggleOff.svg", "ToggleHover.svg", "ToggleOn.svg" } },
    { "ToggleParam", [](const Parameters::Connector& c) { return probeOfParts(std::make_unique<ToggleParam>(c)); },
      { "ToggleOn.svg", "ToggleHoverOn.svg", "ToggleOff.svg" }, { "ToggleOff.svg", "ToggleHover.svg", "ToggleOn.svg" } },
    { "LabledToggle",
      [](const Parameters::Connector& c) {
          // Here the toggle and display sit one level deeper, inside the inner toggle, so neither
          // probe helper fits. The pointers are again taken before the button is moved.
          auto button = std::make_unique<LabledToggle>(c, "HOLD");
          auto* toggle = &button->toggle.toggle;
          auto* display = &button->toggle.display;
          return Probe { std::move(button), toggle, display };
      },
      { "ToggleOn.svg", "ToggleHoverOn.svg", "ToggleOff.svg" }, { "ToggleOff.svg", "ToggleHover.svg", "ToggleOn.svg" } },
    { "TimeSyncButton", bound<TimeSyncButton>(),
      { "DelayTimeModeFree.svg", "DelayTimeModeHoverFree.svg", "DelayTimeModeFree.svg" },
      { "DelayTimeModeSync.svg", "DelayTimeModeHoverSync.svg", "DelayTimeModeSync.svg" } },
    { "MapButton", bound<MapButton>(), { "MapButtonOn.svg", "MapButtonHoverOff.svg", "MapButtonOn.svg" },
      { "MapButtonOff.svg", "MapButtonHoverOff.svg", "MapButtonOn.svg" } },
    { "TarnwellLogoButton", bound<TarnwellLogoButton>(),
      { "TarnwellLogoOff.png", "TarnwellLogoHoverOff.png", "TarnwellLogoOff.png" },
      { "TarnwellLogoOff.png", "TarnwellLogoHoverOff.png", "TarnwellLogoOff.png" } },
    { "LearnButton", bound<LearnButton>(), { "LearnOn.svg", "LearnHoverOn.svg", "LearnOff.svg" },
      { "LearnOff.svg", "LearnHoverOff.svg", "LearnOn.svg" } },
};

// Rows with a lambda of their own are buttons that do not fit the helper: SettingsButton takes no
// function, RectangleButton also needs a caption, and LoadButton and DeleteButton hold their parts
// directly.
const CallbackCase callbackCases[] {
    { "ClearAll", callback<ClearAll>(), { "ClearAllOff.svg", "ClearAllHoverOff.svg", "ClearAllPressedOn.svg" } },
    { "QuantizeButton", callback<QuantizeButton>(), { "QuantizeOff.svg", "QuantizeHover.svg", "QuantizePressed.svg" } },
    { "WebsiteButton", callback<WebsiteButton>(),
      { "WebsiteButtonOff.png", "WebsiteButtonHoverOff.png", "WebsiteButtonOff.png" } },
    { "ClearMappingsButton", callback<ClearMappingsButton>(),
      { "MapClearAllOff.svg", "MapClearAllHoverOff.svg", "MapClearAllOn.svg" } },
    { "ResetAllButton", callback<ResetAllButton>(), { "ResetAllOff.svg", "ResetAllHoverOff.svg", "ResetAllPressedOn.svg" } },
    { "SettingsButton", [](const CallbackFunc&) { return probeOf(std::make_unique<SettingsButton>()); },
      { "SettingsButtonOff.svg", "SettingsButtonHover.svg", "SettingsButtonOff.svg" } },
    { "RectangleButton", [](const CallbackFunc& f) { return probeOf(std::make_unique<RectangleButton>(f, "OK")); },
      { "RectangleButtonOff.svg", "RectangleButtonHover.svg", "RectangleButtonPressed.svg" } },
    { "LoadButton", [](const CallbackFunc& f) { return probeOfParts(std::make_unique<LoadButton>(f)); },
      { "FolderButtonOff.svg", "FolderButtonHover.svg", "FolderButtonOn.svg" } },
    { "DeleteButton", [](const CallbackFunc& f) { return probeOfParts(std::make_unique<DeleteButton>(f)); },
      { "DeleteButtonOff.svg", "DeleteButtonHover.svg", "DeleteButtonHover.svg" } },
    { "NextArrowGeneric", arrow<NextArrowGeneric>(), { "ArpNextArrowOff.svg", "ArpNextArrowHover.svg", "ArpNextArrowPressed.svg" } },
    { "PreviousArrowGeneric", arrow<PreviousArrowGeneric>(),
      { "ArpPrevArrowOff.svg", "ArpPrevArrowHover.svg", "ArpPrevArrowPressed.svg" } },
};

// Builds every row twice, once for each value, and goes through idle, hover and press each time.
TEST_F(ButtonFixture, EveryBoundButtonShowsItsPictureForEachValueAndMouseState)
{
    for (const auto& c : boundCases)
    {
        for (const bool value : { true, false })
        {
            SCOPED_TRACE(juce::String(c.name) + (value ? " on" : " off"));
            // Starts at the opposite value, so the right picture can only appear if the button
            // notices the change. For the "on" round the flag is false while the button is built
            // and true before the ticks. It is declared before the probe because the connector
            // refers to it.
            bool flag = ! value;
            auto probe = c.make(Parameters::Connector(flag));
            show(probe);
            flag = value; // seen by the button's poll, as a change from the host would be
            waitTicks();
            expectPictures(probe, value ? c.on : c.off);
        }
    }
}

// Goes through the three mouse states and then makes a complete click, as a toggle that kept a
// value would turn on at the release.
TEST_F(ButtonFixture, CallbackButtonsOnlyEverShowTheirOffPictures)
{
    for (const auto& c : callbackCases)
    {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        auto probe = c.make([&clicks] { ++clicks; });
        show(probe);
        expectPictures(probe, c.off);

        // A whole click leaves the button off.
        auto& toggle = *probe.toggle;
        const auto centre = toggle.getLocalBounds().getCentre().toFloat();
        toggle.mouseEnter(mouseAt(toggle, centre));
        toggle.mouseDown(mouseAt(toggle, centre, leftButton));
        toggle.mouseUp(mouseAt(toggle, centre));
        // The mouse is still over the button after the release, so the off hover picture is
        // expected and not the idle one.
        EXPECT_EQ(shownPicture(*probe.display), c.off.hover);
    }
}

TEST_F(ButtonFixture, BrushButtonsActAsOneRadioGroup)
{
    Audio::Plugins::VelorinArp::UIState ui;
    using Brush = Audio::Plugins::VelorinArp::BrushParam;
    // The three connectors share ui.brush and differ in the brush they stand for. A button is on
    // while the shared value equals its own, so choosing one turns the others off without the
    // buttons knowing each other.
    CursorBrush cursor(Brush::createConnector(&ui.brush, ui.cursorBrush));
    PencilBrush pencil(Brush::createConnector(&ui.brush, ui.pencilBrush));
    VelocityBrush velocity(Brush::createConnector(&ui.brush, ui.velocityBrush));
    BoundButton* buttons[] { &cursor, &pencil, &velocity };
    for (auto* b : buttons)
    {
        host.show(*b);
        b->setBounds(0, 0, 30, 30);
    }

    // Ends with the mouse outside. Otherwise the picture checks at the end would find hover
    // pictures in place of the plain ones.
    const auto click = [](BoundButton& b) {
        auto& toggle = b.button.toggle;
        toggle.mouseDown(mouseAt(toggle, { 5.0f, 5.0f }, leftButton));
        toggle.mouseUp(mouseAt(toggle, { 5.0f, 5.0f }));
        toggle.mouseExit(mouseAt(toggle, { -5.0f, -5.0f }));
    };
    // Waits for the buttons to read the shared value, then lists those that are on: 0 for the
    // cursor, 1 for the pencil, 2 for the velocity brush. A list also shows when two are on
    // together or none is.
    const auto onButtons = [&] {
        waitTicks();
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (buttons[i]->button.toggle.getValue())
                on.push_back(i);
        return on;
    };

    EXPECT_EQ(onButtons(), std::vector<int> { 0 });
    click(pencil);
    click(pencil); // two quick clicks leave the pencil selected
    // Read before any tick: the click writes the brush directly, and only the buttons' own display
    // follows later.
    EXPECT_EQ(ui.brush, ui.pencilBrush);
    EXPECT_EQ(onButtons(), std::vector<int> { 1 });
    click(velocity);
    EXPECT_EQ(onButtons(), std::vector<int> { 2 });
    EXPECT_EQ(shownPicture(velocity.button.display), "VelocityBrushOn.svg");
    EXPECT_EQ(shownPicture(pencil.button.display), "PencilOff.svg");
    EXPECT_TRUE(host.steps().empty()) << "brush changes record no undo step";
}

TEST_F(ButtonFixture, SettingsButtonRunsTheRegisteredFunctionAndNothingWithoutOne)
{
    SettingsButton button;
    host.show(button);
    const auto click = [&] {
        auto& toggle = button.button.toggle;
        toggle.mouseDown(mouseAt(toggle, { 2.0f, 2.0f }, leftButton));
        toggle.mouseUp(mouseAt(toggle, { 2.0f, 2.0f }));
    };
    click(); // nothing registered: a no-op

    int opened = 0;
    // Registered after the button was built, so the button has to look the function up at the
    // click and not when it is constructed.
    AppFunctions::Manager::getInstance()[SettingsButton::settingsFunction] = [&opened] { ++opened; };
    click();
    EXPECT_EQ(opened, 1);
    // The manager outlives the test while the function above refers to a local counter, so an
    // empty function takes its place before the counter goes away.
    AppFunctions::Manager::getInstance()[SettingsButton::settingsFunction] = [] {};
}

// The toggle fills the whole square, while the display covers only the part from 30 to 60 in both
// directions.
TEST_F(ButtonFixture, DeleteButtonTakesClicksAnywhereInItsSquareAndShowsTheCrossInTheMiddle)
{
    int clicks = 0;
    DeleteButton button([&clicks] { ++clicks; });
    host.show(button);
    button.setBounds(0, 0, 100, 100);
    EXPECT_EQ(button.display.getBounds(), juce::Rectangle<int>(30, 30, 30, 30));

    // A click at the square's corner, far from the cross, as the host's mouse would deliver it.
    auto* target = host.getComponentAt(2, 2);
    // Stops here if something else, or nothing, lies at that point, since the target is used
    // through its pointer next.
    ASSERT_EQ(target, &button.toggle);
    target->mouseDown(mouseAt(*target, { 2.0f, 2.0f }, leftButton));
    target->mouseUp(mouseAt(*target, { 2.0f, 2.0f }));
    EXPECT_EQ(clicks, 1);
}

// Both captions are laid over or beside the part that takes the click, so they must not catch the
// mouse themselves.
TEST_F(ButtonFixture, CaptionsOfRectangleButtonAndLabledToggleLetClicksThrough)
{
    RectangleButton rectangle([] {}, "Download Update");
    host.show(rectangle);
    rectangle.setBounds(0, 0, 200, 40);
    EXPECT_EQ(rectangle.caption.getBounds(), rectangle.getLocalBounds());
    // The caption covers the entire button, so this point lies inside it; finding the toggle
    // proves that the caption is passed over.
    EXPECT_EQ(host.getComponentAt(100, 20), &rectangle.button.toggle);
    EXPECT_EQ(rectangle.caption.getText(), "Download Update");
    EXPECT_FLOAT_EQ(rectangle.caption.fontHeight, 0.02f);

    bool flag = false;
    LabledToggle hold(Parameters::Connector(flag), "HOLD");
    host.show(hold);
    hold.setBounds(0, 0, 100, 100);
    // In a 100 by 100 button the caption takes the top fifth, and the toggle is a 40 pixel square
    // from 25, 55 to 65, 95, so the two do not touch.
    EXPECT_EQ(hold.caption.getBounds(), juce::Rectangle<int>(0, 0, 100, 20));
    EXPECT_EQ(hold.toggle.getBounds(), juce::Rectangle<int>(25, 55, 40, 40));
    EXPECT_NE(host.getComponentAt(10, 10), &hold.caption) << "the caption takes no click";
}
} // namespace
} // namespace Kesh::Testing
