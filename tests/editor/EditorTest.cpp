/*
 * Opens the complete product editor inside a test host and checks it from outside: layout,
 * stacking, kept pictures, keys, window limits, popups and what survives a reopening. A
 * ProductEditorHost owns the state and the window that holds the editor, so a test can change
 * parameters or flags and then look at the components, even across a close and a reopening. Most
 * changes to the state are followed by waitTicks before the components are read, because the
 * editor picks them up on a tick; where a test skips the wait, it demands that the effect is there
 * at once. Pictures are judged by painting the shell into an image and comparing pixels.
 */
#include "editor/lookandfeel/PopupLnf.h"
#include "editor/popups/OutOfDate.h"
#include "editor/pianoroll/PianoRoll.h"
#include "gui/fonts/StaticFontMap.h"
#include "gui/tooltips/ValueLabel.h"
#include "online/versions/Server.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/online/support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Edition = ProductEditorHost::Edition;
namespace VelorinArp = Kesh::GUI::Plugins::VelorinArp;

// A rectangle of the layout in pixels of a square editor of `size`.
juce::Rectangle<int> pixels(int size, float x, float y, float width, float height)
{
    // The arguments are fractions of the side. With size 1000 the preview's 0.017, 0.08, 0.97 and
    // 0.08 become x 17, y 80, width 970 and height 80.
    const auto s = (float) size;
    return juce::Rectangle<float>(x * s, y * s, width * s, height * s).toNearestInt();
}

::testing::AssertionResult near(juce::Rectangle<int> actual, juce::Rectangle<int> expected)
{
    // Each of the four numbers may be off by one pixel, since a layout can round another way. At
    // 500 the editing area starts at 0.243 * 500 = 121.5, so both 121 and 122 have to pass.
    const auto close = [](int a, int b) { return std::abs(a - b) <= 1; };
    if (close(actual.getX(), expected.getX()) && close(actual.getY(), expected.getY())
        && close(actual.getWidth(), expected.getWidth()) && close(actual.getHeight(), expected.getHeight()))
        return ::testing::AssertionSuccess();
    // EXPECT_TRUE prints this text, so a failed layout check shows both rectangles instead of a
    // bare false.
    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

// Bounds are relative to the direct parent, so the conversion starts from the parent and not from
// the component itself. That lets modules at different depths be compared with fractions of the
// whole editor.
juce::Rectangle<int> inEditor(juce::Component& component, VelorinArp::Editor& editor)
{
    return editor.getLocalArea(component.getParentComponent(), component.getBounds());
}

TEST(ProductEditor, OpensWithEveryModuleAtItsLayoutPlaceAndNoWarning)
{
    // Created before the host, so it is already collecting while the editor is built and still
    // exists when the host goes away.
    WarningCollector warnings;
    ProductEditorHost host;
    auto& editor = host.editor();
    auto& main = host.main();

    // The editing area has its piano roll before any pattern change.
    EXPECT_NE(dynamic_cast<VelorinArp::PianoRoll*>(main.arpEditing.pianoRollHolder.getContent()), nullptr);

    // Two sizes tell a proportional layout from one with fixed pixels, which could match at one
    // size but not at both.
    for (int size : { 500, 1000 })
    {
        SCOPED_TRACE(size);
        host.shell->setSize(size, size);
        // Every rectangle below is measured in the editor, so the test stops here if the editor
        // does not fill the window.
        ASSERT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, size, size));
        EXPECT_EQ(editor.getReferenceBounds(), juce::Rectangle<int>(0, 0, size, size));

        // Neighbours overlap on purpose of the expected numbers: the header ends at 0.07 while the
        // preview background runs from 0.05 to 0.17, and the brush module already starts at 0.165.
        // This is why the stacking order is checked further down.
        EXPECT_TRUE(near(inEditor(main.header, editor), pixels(size, 0.0f, 0.0f, 1.0f, 0.07f)));
        EXPECT_TRUE(near(inEditor(main.previewBackground, editor), pixels(size, 0.0f, 0.05f, 1.0f, 0.12f)));
        EXPECT_TRUE(near(inEditor(main.preview, editor), pixels(size, 0.017f, 0.08f, 0.97f, 0.08f)));
        EXPECT_TRUE(near(inEditor(main.brushModule, editor), pixels(size, 0.0f, 0.165f, 1.0f, 0.075f)));
        EXPECT_TRUE(near(inEditor(main.arpEditing, editor), pixels(size, 0.0f, 0.243f, 1.0f, 0.427f)));
        EXPECT_TRUE(near(inEditor(main.bottom, editor), pixels(size, 0.0f, 0.67f, 1.0f, 0.33f)));
        // The piano roll starts at 4.7 % of the area's width; the pitch column takes the first 45/953
        // of the piano roll's.
        EXPECT_TRUE(near(inEditor(main.arpEditing.pianoRollHolder, editor), pixels(size, 0.047f, 0.243f, 0.953f, 0.427f)));
        // At 1000 the column is 45 / 953 * 1000, about 47 pixels wide, and the piano roll starts
        // at 47, so the two meet without a gap.
        EXPECT_TRUE(near(inEditor(main.arpEditing.pitchMap, editor), pixels(size, 0.0f, 0.243f, 45.0f / 953.0f, 0.427f)));
        // The corner reaches past the window: 0.962 + 0.05 is 1.012, which at 1000 leaves 12
        // pixels beyond the right and bottom edges.
        EXPECT_TRUE(near(inEditor(editor.resizer, editor), pixels(size, 0.962f, 0.962f, 0.05f, 0.05f)));
        EXPECT_TRUE(near(inEditor(editor.noticeHolder, editor), pixels(size, 0.25f, 0.25f, 0.5f, 0.5f)));
        // The keyswitch picture lies outside the window.
        EXPECT_GE(inEditor(main.keyswitch, editor).getX(), size);
    }

    // Main's modules from back to front.
    const std::vector<juce::Component*> stack { &main.previewBackground, &main.header, &main.arpEditing, &main.preview,
                                                &main.brushModule, &main.bottom, &main.keyswitch };
    // Comparing whole lists pins the number of children as well as their order, so a module added
    // to Main has to be added to the list too.
    EXPECT_EQ(std::vector<juce::Component*>(main.getChildren().begin(), main.getChildren().end()), stack);

    // From back to front: background, content, corner, notice.
    ASSERT_EQ(editor.getNumChildComponents(), 4);
    // Later children are drawn over earlier ones and are asked first for the mouse. The corner
    // must therefore follow the content, and the notice must follow both.
    EXPECT_EQ(editor.getChildComponent(0), &editor.background);
    EXPECT_EQ(editor.getChildComponent(1), &editor.mainHolder);
    EXPECT_EQ(editor.getChildComponent(2), &editor.resizer);
    EXPECT_EQ(editor.getChildComponent(3), &editor.noticeHolder);

    // The image itself is dropped. Painting is what counts, because it can raise warnings that
    // building the editor does not.
    pumpMessages(50);
    snapshot(*host.shell);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(warnings.messages.empty()) << warnings.messages.front();
}

// Brings up the mapping popup, the about popup and the update notice in turn for both editions,
// with one collector for all of it.
TEST(ProductEditor, NoPictureOfEitherEditionOrOfItsPopupsIsMissing)
{
    WarningCollector warnings;
    for (const auto edition : { Edition::plugin, Edition::standalone })
    {
        ProductEditorHost host(edition);
        auto& state = host.state();
        state.uiState.mappingShown = true;
        // The flag has to stay set over a tick. Set and cleared in one go, it would be false again
        // before the editor looked at it.
        waitTicks();
        state.uiState.mappingShown = false;
        state.params.aboutShown = true;
        waitTicks();
        // The entry is found by product through a static lookup and not through the host. Setting
        // a high version and calling the broadcaster makes the notice appear at once, without a
        // tick.
        auto& versions = Kesh::Versions::Servers::get(VelorinArp::OutOfDate::product);
        versions.latest = Kesh::Version { 9, 0, 0 };
        versions.broadcaster();
        ASSERT_NE(host.editor().getNotice(), nullptr);
        snapshot(*host.shell);
        // The entry does not belong to this host, so it is emptied again before the other edition
        // opens; otherwise that editor would start with a newer version already known.
        versions.latest = {};
        versions.broadcaster();
    }
    EXPECT_TRUE(warnings.messages.empty()) << warnings.messages.front();
}

// Takes one snapshot with the kept pictures and one without them, then compares the two pixel by
// pixel.
TEST(ProductEditor, PanelsOnWholePixelsAreKeptAsPicturesThatLookTheSame)
{
    ProductEditorHost host;
    auto& main = host.main();
    const std::initializer_list<juce::Component*> panels { &main.bottom, &main.header, &main.brushModule };

    // At 1000 the three panels start and end on whole pixels: the header is 70 high, the brush
    // module starts at 165 and is 75 high, and the bottom starts at 670 and is 330 high.
    host.shell->setSize(1000, 1000);
    for (auto* panel : panels)
        EXPECT_NE(panel->getCachedComponentImage(), nullptr);
    const auto kept = snapshot(*host.shell);
    // Drops the kept pictures, so the next snapshot has to draw each panel directly.
    for (auto* panel : panels)
        panel->setBufferedToImage(false);
    const auto drawn = snapshot(*host.shell);
    // The same but for the rounding of translucent layers kept with their alpha.
    int differing = 0;
    // Counting first and checking once gives a single failure with the extent of the difference,
    // instead of up to a million messages.
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            differing += isClose(kept.getPixelAt(x, y), drawn.getPixelAt(x, y)) ? 0 : 1;
    EXPECT_EQ(differing, 0);

    // At 750 the tool bar starts at 123.75 pixels and the header is 52.5 high: both are drawn as
    // they are.
    host.shell->setSize(750, 750);
    // The loop above took the pictures away, so null here means that the resize did not give these
    // panels new ones.
    EXPECT_EQ(main.brushModule.getCachedComponentImage(), nullptr);
    EXPECT_EQ(main.header.getCachedComponentImage(), nullptr);
}

TEST(ProductEditor, F1OpensTheManualAndF2ReturnsTheWindowToItsDefaultSize)
{
    RecordingOpener opener;
    ProductEditorHost host;
    auto& keys = host.main().stateConnector.handler;

    host.shell->setSize(800, 800);
    ASSERT_EQ(host.shell->getWidth(), 800);
    {
        // The key counts as held only inside this block, so it has been let go by the time
        // evaluateAll runs.
        HeldLetters held({ juce::KeyPress::F2Key });
        EXPECT_TRUE(keys.keyPressed(juce::KeyPress(juce::KeyPress::F2Key), &host.main()));
    }
    keys.evaluateAll();
    // The window takes its new size on a later tick, not within the key press.
    waitTicks();
    EXPECT_EQ(host.shell->getWidth(), 500);
    EXPECT_EQ(host.shell->getHeight(), 500);
    // The stored width must follow the window from 800 back to 500, not only the component on
    // screen.
    EXPECT_EQ(host.state().screen->dimensions.width, 500);

    {
        HeldLetters held({ juce::KeyPress::F1Key });
        EXPECT_TRUE(keys.keyPressed(juce::KeyPress(juce::KeyPress::F1Key), &host.main()));
    }
    keys.evaluateAll();
    // The expected address comes from the LinksManager, so the check follows whatever the product
    // links to.
    EXPECT_EQ(opener.opened(1), juce::StringArray { VelorinArp::LinksManager::get()->getManualURL() });
}

TEST(ProductEditor, TheWindowStaysSquareAndAtLeast250)
{
    ProductEditorHost host;
    // Square requests keep their size above the minimum; others become a square within them.
    const juce::Rectangle<int> cases[] = { { 0, 0, 700, 700 }, { 0, 0, 300, 200 }, { 0, 0, 900, 600 },
                                           { 0, 0, 100, 100 }, { 0, 0, 240, 1200 } };
    // Exact sides are demanded of square requests only: 700 stays 700 and 100 becomes 250. For the
    // others, such as 900 by 600, it is enough that the result is square and at least 250.
    for (const auto& requested : cases)
    {
        SCOPED_TRACE(requested.toString());
        host.shell->setBounds(requested);
        const auto side = host.shell->getWidth();
        EXPECT_EQ(host.shell->getHeight(), side);
        EXPECT_GE(side, 250);
        if (requested.getWidth() == requested.getHeight())
            EXPECT_EQ(side, juce::jmax(250, requested.getWidth()));
        // Editor and stored width are read straight after setBounds, so both must follow the
        // window without waiting for a tick.
        EXPECT_EQ(host.editor().getBounds(), host.shell->getLocalBounds());
        EXPECT_EQ(host.state().screen->dimensions.width, side);
    }
}

TEST(ProductEditor, PressesOfCAndVAloneAreClaimedAndChangeNothing)
{
    ProductEditorHost host;
    auto& keys = host.main().stateConnector.handler;
    // Without keyboard focus the component would get no key presses from the window, and the
    // handler would have nothing to claim.
    EXPECT_TRUE(host.main().getWantsKeyboardFocus());

    for (const char letter : { 'c', 'v' })
    {
        HeldLetters held({ letter });
        // True tells JUCE that the key is used up, which keeps it from travelling further. Both
        // letters are claimed even when pressed without a modifier.
        EXPECT_TRUE(keys.keyPressed(juce::KeyPress(letter, {}, (juce::juce_wchar) letter), &host.main())) << letter;
    }
    keys.evaluateAll();
    // A key the editor does not know travels on to the host.
    EXPECT_FALSE(keys.keyPressed(juce::KeyPress('x', {}, 'x'), &host.main()));

    // The ticks give a delayed reaction time to happen; only then do an empty undo list and an
    // unchanged slot request mean something.
    waitTicks();
    EXPECT_TRUE(host.steps().empty());
    EXPECT_EQ(host.state().requestedSlot.load(), -1);
}

TEST(ProductEditor, EveryCommittedEditRebuildsTheSlotsAndThePluginKeepsTheSynthOff)
{
    for (const auto edition : { Edition::plugin, Edition::standalone })
    {
        SCOPED_TRACE(edition == Edition::plugin ? "plug-in" : "standalone");
        ProductEditorHost host(edition);
        auto& state = host.state();
        juce::AudioProcessorParameter& synth = *state.synthPreset.params.synthEnable.parameter;
        // The synth is switched on first in both editions, so an off value at the end can only
        // come from the commit.
        synth.setValueNotifyingHost(1.0f);

        int rebuilds = 0;
        Kesh::Events::Listener rebuilt;
        rebuilt.callback = [&] { ++rebuilds; };
        // Added after the synth was switched on, so only rebuilds from here on are counted. The
        // listener is declared after the host and therefore goes away before it.
        state.livePatterns.broadcaster.add(rebuilt);

        Kesh::GUI::Helpers::commitEdit(host.main().header, "Edit");
        // Read without a tick: one commit must rebuild exactly once and before commitEdit returns.
        EXPECT_EQ(rebuilds, 1);
        EXPECT_EQ(host.steps(), std::vector<std::string> { "Edit" });
        EXPECT_EQ(synth.getValue() > 0.5f, edition == Edition::standalone);
    }
}

TEST(ProductEditor, ValueBubblesShowTheValueInOrbitronBoldOverTheBubblePicture)
{
    ProductEditorHost host;
    auto& swing = host.state().livePatterns.live.transport.swing;
    // The test owns the bubble, which is never added to the editor, so only its make-up is checked
    // and not its place.
    std::unique_ptr<juce::Component> made(host.editor().createToolTip(Kesh::Parameters::Connector(swing)));
    auto* bubble = dynamic_cast<Kesh::GUI::ToolTips::ValueLabelWithBackground*>(made.get());
    ASSERT_NE(bubble, nullptr);
    // The name is compared with that of the font loaded from the map, so falling back to another
    // typeface would fail.
    EXPECT_EQ(bubble->valueText.font.getTypefaceName(),
              Kesh::Binaries::StaticFontMap::getFont("Orbitron-Bold.ttf").getTypefaceName());
    EXPECT_FLOAT_EQ(bubble->valueText.fontHeight, 0.017f);
    // Child 0 is the rearmost one, which puts the picture behind the text.
    EXPECT_EQ(bubble->getChildComponent(0), &bubble->background);
    EXPECT_EQ(bubble->valueText.getText(), swing.get()->getCurrentValueAsText());
}

TEST(ProductEditor, EveryEditorOfTheProcessSharesThePopupLookAndFeel)
{
    ProductEditorHost first;
    ProductEditorHost second;
    // Both editors are open at once, so equal addresses prove one shared object and not two equal
    // ones.
    auto& look = first.editor().getPopupLookAndFeel();
    EXPECT_EQ(&look, &second.editor().getPopupLookAndFeel());
    EXPECT_NE(dynamic_cast<VelorinArp::PopupLnf*>(&look), nullptr);
}

// The dimming overlay over the editing area, as a pixel in the middle of the piano roll shows it.
juce::Colour editingAreaPixel(ProductEditorHost& host)
{
    // The area is in editor coordinates and is used on an image of the shell; this works because
    // the editor fills the shell from its origin. The pixel lies three in from the area's left
    // edge and three below its middle height.
    const auto image = snapshot(*host.shell);
    const auto area = inEditor(host.main().arpEditing, host.editor());
    return image.getPixelAt(area.getX() + 3, area.getCentreY() + 3);
}

void setArp(ProductEditorHost& host, bool on)
{
    // Goes through the parameter with its normalised value, the way a host's automation does, so
    // the editor is not told directly.
    host.state().params.arpActive.parameter->setValueNotifyingHost(on ? 1.0f : 0.0f);
}

TEST(ProductEditor, SwitchingTheArpOffDimsTheEditingAreaWithinATickAndLeavesItEditable)
{
    ProductEditorHost host;
    auto& editing = host.main().arpEditing;
    // A new state has the arp on, so there is no overlay yet and the pixel read next is the
    // undimmed reference.
    ASSERT_EQ(editing.overlayHolder.getContent(), nullptr);
    const auto lit = editingAreaPixel(host);

    setArp(host, false);
    waitTicks();
    // The cast gives null both for an empty holder and for content of another type, so one check
    // covers both.
    auto* overlay = dynamic_cast<Kesh::GUI::Generic::SolidFill*>(editing.overlayHolder.getContent());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->colourName, "SynthOverlay");
    EXPECT_EQ(overlay->getBounds(), editing.getLocalBounds());
    const auto dimmed = editingAreaPixel(host);
    // Less than half the brightness is required, which leaves the overlay's exact colour free but
    // rules out a barely visible one.
    EXPECT_LT(dimmed.getBrightness(), lit.getBrightness() * 0.5f) << dimmed.toString() << " " << lit.toString();

    // Clicks pass the overlay: the piano roll under it is still what a click finds.
    auto* roll = editing.pianoRollHolder.getContent();
    const auto inRoll = roll->getLocalBounds().getCentre();
    // getComponentAt leaves out components that let the mouse through. The overlay covers the
    // whole area, so it would be found here if it took clicks.
    const auto hit = host.editor().getComponentAt(host.editor().getLocalPoint(roll, inRoll));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == roll || roll->isParentOf(hit)) << hit->getName();

    setArp(host, true);
    waitTicks();
    EXPECT_EQ(editing.overlayHolder.getContent(), nullptr);
    EXPECT_TRUE(isClose(editingAreaPixel(host), lit));
}

// The parameter belongs to the state and can change while no editor exists. There is no tick after
// open, so the overlay has to come from reading the parameter during construction.
TEST(ProductEditor, OpenedWhileTheArpIsOffItShowsTheOverlayAtOnce)
{
    ProductEditorHost host;
    host.close();
    setArp(host, false);
    host.open();
    EXPECT_NE(host.main().arpEditing.overlayHolder.getContent(), nullptr);
}

TEST(ProductEditor, AReopenedEditorReadsTheStateAgain)
{
    ProductEditorHost host;
    auto& state = host.state();
    state.uiState.mappingShown = true;
    state.params.aboutShown = true;
    waitTicks();
    ASSERT_NE(host.main().header.mappingPopup.getContent(), nullptr);
    ASSERT_NE(host.main().header.aboutPopup.getContent(), nullptr);

    host.close();
    // Both popups cleared their flags as they went.
    EXPECT_FALSE(state.uiState.mappingShown);
    EXPECT_FALSE(state.params.aboutShown);

    // The slot changes while nobody is listening. The new editor gets no message about it and has
    // to read slot 4 from the state itself.
    state.livePatterns.loadCurrentSlot(4);
    host.open();
    // Gives a popup whose flag had stayed set time to come back, so that the two null checks mean
    // something.
    waitTicks();
    EXPECT_EQ(host.main().header.mappingPopup.getContent(), nullptr);
    EXPECT_EQ(host.main().header.aboutPopup.getContent(), nullptr);
    // Two separate readers of the current slot, the preview box and the slot controller, must
    // agree on it.
    EXPECT_TRUE(host.main().preview.getBox(4).active);
    EXPECT_EQ(host.main().seqControllerOwner.getSlot(), 4);
}
} // namespace
