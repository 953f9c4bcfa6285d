// The plug-in's link panel and the tool bar's undo area.
#include "editor/modules/MIDILinkModule.h"
#include "editor/modules/UndoComp.h"
#include "editor/modules/UndoRedoWidget.h"
#include "framework/links/CurrentBrowserInfo.h"
#include "online/links/WebAddresses.h"
#include "tests/editor/support/PanelHost.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using Gui::leftButton;
using Gui::mouseAt;

TEST(MIDILinkModule, LaysOutItsPicturesAndOpensTheWebSiteOnEveryClick)
{
    // Declared first, so it is in place before the first click and stays until the panel and the
    // host are gone.
    SilentOpener opener;
    Gui::NoState state;
    PanelHost<Gui::NoState> host(state, 1000);
    Modules::MIDILinkModule panel;
    host.show(panel);
    panel.setBounds(0, 0, 470, 330);

    EXPECT_EQ(panel.background.getBounds(), panel.getLocalBounds());
    // "MIDIVersionText" counts in "Plugin" units (1000 x 1000), the button in "BottomModuleHolder"
    // units (1000 x 330).
    EXPECT_EQ(panel.versionText.getBounds(), juce::Rectangle<int>(120, 33, 235, 203));
    EXPECT_EQ(panel.website.getBounds(), juce::Rectangle<int>(186, 260, 103, 40));

    // This is a single shared instance, so it may still hold an address from earlier use.
    auto& browser = GeneralUtils::CurrentBrowserInfo::getInstance();
    for (int i = 0; i < 2; ++i)
    {
        // The address is cleared before each click. Otherwise the second round would pass on what
        // the first click had left.
        browser.url = juce::URL();
        click(panel.website.button.toggle);
        EXPECT_EQ(browser.url.toString(false), Links::getWebsiteAddress()) << "click " << i;
    }
}

TEST(UndoArea, StaysEmptyOutsideAnUndoHolderAndUndoesThroughTheHoldersHistory)
{
    // A parent that is no undo holder. The area is put here first to show that merely having a
    // parent does not fill it.
    juce::Component plain;
    GUI::UndoComp<UndoRedoWidget> area;
    plain.addAndMakeVisible(area);
    EXPECT_EQ(area.content.getContent(), nullptr) << "no undo holder above";

    Gui::NoState state;
    PanelHost<Gui::NoState> host(state);
    // Showing the area in the host moves it out of the plain parent. The new chain of parents
    // includes an undo holder, and the widget appears.
    host.show(area);
    area.setBounds(0, 0, 110, 28);
    auto* widget = dynamic_cast<UndoRedoWidget*>(area.content.getContent());
    ASSERT_NE(widget, nullptr);
    // Compared by address: the widget has to use the host's own history and not one of its own.
    EXPECT_EQ(&widget->undo, &host.undo);
    EXPECT_EQ(widget->getBounds(), area.getLocalBounds());
    // "Undo" at x 0 and "Redo" at x 400 of 1000, each 200 wide, full height.
    EXPECT_EQ(widget->undoButton.getBounds(), juce::Rectangle<int>(0, 0, 22, 28));
    // With the area 110 wide, x is 400 / 1000 x 110 = 44 and the width 200 / 1000 x 110 = 22.
    EXPECT_EQ(widget->redoButton.getBounds(), juce::Rectangle<int>(44, 0, 22, 28));

    // Waits before it looks, because the buttons follow the history on a tick. It can therefore be
    // called straight after a change.
    const auto showing = [](BoundButton& b) {
        waitTicks();
        return b.button.display.getCurrentIndex() == GUI::Buttons::ImageToggleDisplay::onNormalIndex;
    };
    EXPECT_FALSE(showing(widget->undoButton));
    // Makes one history entry by hand, with a marked change between begin and end, so the test
    // needs no real edit.
    host.undo.beginTransaction();
    host.undo.markChanged();
    host.undo.endTransaction("Piano Roll");
    EXPECT_TRUE(showing(widget->undoButton)) << "something to undo";
    EXPECT_FALSE(showing(widget->redoButton));

    click(widget->undoButton.button.toggle);
    // Index 0 is the state before the step. The entry itself stays in the history, which now holds
    // two, and that is what leaves something to redo.
    EXPECT_EQ(host.undo.index, 0);
    EXPECT_EQ(host.undo.history.size(), 2u) << "the click itself records nothing";
    EXPECT_FALSE(showing(widget->undoButton));
    EXPECT_TRUE(showing(widget->redoButton));

    click(widget->redoButton.button.toggle);
    EXPECT_EQ(host.undo.index, 1);
}
} // namespace
} // namespace Kesh::Testing
