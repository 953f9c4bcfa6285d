// The MIDI-file player area inside the whole product editor: a file dragged over any part of it is
// found by the window's own drag-and-drop dispatch (headless through the peer's dispatch, and on a
// private X server through a real XDND drop), and the file's name keeps to the space left of the
// arrows at every editor size.
#include "editor/modules/MidiPlayerArea.h"
#include "engine/midiplayer/ChoiceParam.h"
#include "tests/editor/modules/XdndSource.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/engine/midiplayer/MidiBytes.h"
#include "tests/gui/popups/HeadlessWindow.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using Edition = ProductEditorHost::Edition;

juce::MemoryBlock song()
{
    return midiBytes({ { fileOn(0.0, 60), fileOff(1.0, 60) } });
}

// The product editor with its player area and two user files: one to drop and one loaded before.
struct PlayerInEditor
{
    explicit PlayerInEditor(Edition edition) : host(edition)
    {
        host.shell->setSize(1000, 1000);
        waitTicks();
        for (auto* file : { &dropped, &loadedBefore })
        {
            const auto bytes = song();
            file->replaceWithData(bytes.getData(), bytes.getSize());
        }
    }

    MidiPlayer::Area& area() const { return host.main().bottom.arpParamModule.midiPlayer; }
    Sequencer::MidiPlayer::State& player() const { return host.state().midiPlayer; }
    bool loaded(const juce::File& file) const
    {
        return player().resource.type == Resources::SharedBinary && player().resource.name == file.getFullPathName();
    }

    // The built-in list, or a user's file with its close button; the screen dimmed or not.
    void show(bool userFile, bool active)
    {
        Sequencer::MidiPlayer::ChoiceParam::createConnector(player()).setIndex(0);
        if (userFile)
            area().loadFile(loadedBefore);
        player().active = active;
        // The area follows the state on its timer, late on a busy machine.
        const auto shown = [this, userFile] {
            auto* content = area().choiceHolder.getContent();
            return userFile ? dynamic_cast<MidiPlayer::ChoiceLabelAndCloseButton*>(content) != nullptr
                            : dynamic_cast<MidiPlayer::FileChoice*>(content) != nullptr;
        };
        EXPECT_TRUE(pumpUntil(shown)) << "the area never showed the " << (userFile ? "user's file" : "built-in list");
        waitTicks();
    }

    juce::Point<int> inEditor(juce::Point<int> inArea) const { return host.shell->getLocalPoint(&area(), inArea); }
    juce::Colour pixel(juce::Point<int> inArea) const
    {
        const auto p = inEditor(inArea);
        return snapshot(*host.shell).getPixelAt(p.x, p.y);
    }

    juce::Rectangle<int> inEditor(juce::Component& component) const
    {
        return host.shell->getLocalArea(&component, component.getLocalBounds());
    }
    // Where a component's pixels lie in the editor: what changes when it is hidden.
    juce::Rectangle<int> pixelsOf(juce::Component& component) const;

    juce::ComponentPeer::DragInfo drag(juce::Point<int> inArea) const
    {
        juce::ComponentPeer::DragInfo info;
        info.files = { dropped.getFullPathName() };
        info.position = inEditor(inArea);
        return info;
    }

    TempFolder temp;
    juce::File dropped = temp / "Dropped.mid";
    juce::File loadedBefore = temp / "Before.mid";
    ProductEditorHost host;
};

// The bounds of the pixels that differ between two pictures of the same size; empty when none do.
// A component drawn through a transform leaves differences of a level or two along its edges:
// those do not count.
juce::Rectangle<int> differingPixels(const juce::Image& a, const juce::Image& b)
{
    const auto differs = [](juce::Colour p, juce::Colour q) {
        return std::abs(p.getRed() - q.getRed()) > 8 || std::abs(p.getGreen() - q.getGreen()) > 8
               || std::abs(p.getBlue() - q.getBlue()) > 8;
    };
    juce::Rectangle<int> found;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (differs(a.getPixelAt(x, y), b.getPixelAt(x, y)))
                found = found.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : found.getUnion({ x, y, 1, 1 });
    return found;
}

juce::Rectangle<int> PlayerInEditor::pixelsOf(juce::Component& component) const
{
    const auto with = snapshot(*host.shell);
    component.setVisible(false);
    const auto without = snapshot(*host.shell);
    component.setVisible(true);
    return differingPixels(with, without);
}

// The part of the area that the module it lies in shows (the area reaches beyond the module).
juce::Rectangle<int> visiblePart(MidiPlayer::Area& area)
{
    auto* module = area.getParentComponent();
    return area.getLocalArea(module, module->getLocalBounds()).getIntersection(area.getLocalBounds());
}

juce::Point<int> screenBelowName(MidiPlayer::Area& a)
{
    return { a.screen.getX() + a.screen.getWidth() / 10, (a.choiceHolder.getBottom() + a.screen.getBottom()) / 2 };
}

struct DropPoint
{
    const char* name;
    bool userFile;
    bool active;
    std::function<juce::Point<int>(MidiPlayer::Area&)> where;
};

// Where a drop found no target before: over the pictures and the name, between the controls and
// under the overlay; and over a control, where it always worked.
const DropPoint dropPoints[] {
    { "the screen below the name, under the overlay", false, false, screenBelowName },
    { "the screen, not dimmed", false, true, screenBelowName },
    { "a user's file's name", true, false,
      [](MidiPlayer::Area& a) {
          auto& view = dynamic_cast<MidiPlayer::ChoiceLabelAndCloseButton&>(*a.choiceHolder.getContent());
          return a.getLocalArea(&view.label.label, view.label.label.getLocalBounds()).getCentre();
      } },
    { "between the next arrow and the load button", false, false,
      [](MidiPlayer::Area& a) {
          return juce::Point<int>((a.nextHolder.getRight() + a.loadButton.getX()) / 2,
                                  a.nextHolder.getBounds().getCentreY());
      } },
    { "beside the screen, inside the panel", false, true,
      [](MidiPlayer::Area& a) {
          return juce::Point<int>((a.screen.getRight() + visiblePart(a).getRight()) / 2,
                                  a.screen.getBounds().getCentreY());
      } },
    { "the play button", false, false, [](MidiPlayer::Area& a) { return a.playButton.getBounds().getCentre(); } },
};

struct DropOnThePlayer : ::testing::TestWithParam<Edition>
{
};

// Bug: JUCE looks for the drop target upwards from the deepest component under the pointer that
// takes clicks; the area and its pictures took none, so only drops over its controls found it.
TEST_P(DropOnThePlayer, ADragAnywhereOnTheAreaHighlightsItAndTheDropLoadsTheFile)
{
    PlayerInEditor editor(GetParam());
    // A peer without a display: only its drag-and-drop dispatch (JUCE's own, which picks the
    // target under the pointer) is used, over the editor it is made for.
    HeadlessPeer peer(*editor.host.shell, 0);
    auto& area = editor.area();

    for (const auto& point : dropPoints)
    {
        SCOPED_TRACE(point.name);
        editor.show(point.userFile, point.active);
        const auto at = point.where(area);
        ASSERT_TRUE(visiblePart(area).contains(at)) << at.toString();
        const auto before = editor.pixel(at);

        const auto info = editor.drag(at);
        EXPECT_TRUE(peer.handleDragMove(info)) << "a target under the pointer";
        EXPECT_TRUE(area.isDragging);
        EXPECT_GT(editor.pixel(at).getPerceivedBrightness(), before.getPerceivedBrightness() + 0.2f) << "highlighted";

        EXPECT_TRUE(peer.handleDragDrop(info));
        // JUCE hands the drop over in a posted call.
        EXPECT_TRUE(pumpUntil([&] { return editor.loaded(editor.dropped); }, 2000));
        EXPECT_FALSE(area.isDragging) << "the highlight ends";
        waitTicks();
        auto* view = dynamic_cast<MidiPlayer::ChoiceLabelAndCloseButton*>(area.choiceHolder.getContent());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->label.label.getText(), "Dropped");
    }
}

TEST_P(DropOnThePlayer, ADragMovingAcrossTheAreaStaysOneHighlightAndEndsWhenItLeaves)
{
    PlayerInEditor editor(GetParam());
    HeadlessPeer peer(*editor.host.shell, 0);
    auto& area = editor.area();
    editor.show(false, false);
    int enters = 0;
    const auto repaint = area.onEnter;
    area.onEnter = [&] {
        ++enters;
        repaint();
    };

    for (const auto& point : dropPoints)
        if (! point.userFile)
        {
            SCOPED_TRACE(point.name);
            EXPECT_TRUE(peer.handleDragMove(editor.drag(point.where(area))));
            EXPECT_TRUE(area.isDragging);
        }
    EXPECT_EQ(enters, 1) << "one drag from the screen over the controls and back";

    // Off the area, over the piano roll above it.
    const auto above = juce::Point<int>(area.getWidth() / 10, -area.getHeight());
    peer.handleDragMove(editor.drag(above));
    EXPECT_FALSE(area.isDragging);
    peer.handleDragExit(editor.drag(above));
    pumpMessages(20);
    EXPECT_EQ(editor.player().resource.type, Resources::Binary) << "nothing loaded";
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DropOnThePlayer, ::testing::Values(Edition::plugin, Edition::standalone),
                         [](const auto& info) { return info.param == Edition::plugin ? "Plugin" : "Standalone"; });

// The editor in a real window on a private X server, and the files dragged to it by an X client of
// its own over XDND, as from a file manager.
struct DropOnThePlayerUnderX : ::testing::Test
{
    void SetUp() override
    {
        if (! Gui::hasScreen())
            GTEST_SKIP() << "no display";
        editor = std::make_unique<PlayerInEditor>(Edition::plugin);
        auto& shell = *editor->host.shell;
        shell.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        shell.setTopLeftPosition(20, 10);
        shell.setVisible(true);
        ASSERT_TRUE(pumpUntil([&] { return shell.getPeer() != nullptr && shell.isShowing(); }));
        pumpMessages(100);
        window = (unsigned long) (juce::pointer_sized_uint) shell.getPeer()->getNativeHandle();
        ASSERT_TRUE(source.isOpen());
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->host.shell->removeFromDesktop();
    }

    // Where the point of the area lies on the screen.
    juce::Point<int> onScreen(juce::Point<int> inArea) const { return editor->area().localPointToGlobal(inArea); }

    // Runs both ends of the drag until the condition holds.
    bool serveUntil(const std::function<bool()>& condition)
    {
        return pumpUntil([&] {
            source.serve();
            return condition();
        });
    }

    std::unique_ptr<PlayerInEditor> editor;
    XdndSource source;
    unsigned long window = 0;
};

TEST_F(DropOnThePlayerUnderX, AFileDraggedOverTheScreenAndTheNameHighlightsTheAreaAndDropsIntoThePlayer)
{
    auto& area = editor->area();
    // The screen under the overlay and a user's file's name: neither takes clicks.
    for (const auto* point : { &dropPoints[0], &dropPoints[2] })
    {
        SCOPED_TRACE(point->name);
        editor->show(point->userFile, point->active);
        source.finished = false;
        source.requestsAnswered = 0;
        source.offer({ editor->dropped.getFullPathName().toStdString() });
        const auto at = onScreen(point->where(area));

        source.enter(window);
        ASSERT_TRUE(serveUntil([&] { return source.requestsAnswered > 0; })) << "the window asked for the files";
        // The files reach the window before this, on the same connection.
        source.position(window, at.x, at.y);
        ASSERT_TRUE(serveUntil([&] { return area.isDragging; })) << "highlighted";
        EXPECT_TRUE(source.lastStatusAccepts);

        source.drop(window);
        EXPECT_TRUE(serveUntil([&] { return source.finished && editor->loaded(editor->dropped); }));
        EXPECT_FALSE(area.isDragging);
    }
}

TEST_F(DropOnThePlayerUnderX, ADragThatLeavesTheWindowEndsTheHighlightAndLoadsNothing)
{
    auto& area = editor->area();
    editor->show(false, false);
    source.offer({ editor->dropped.getFullPathName().toStdString() });
    const auto at = onScreen(dropPoints[0].where(area));

    source.enter(window);
    ASSERT_TRUE(serveUntil([&] { return source.requestsAnswered > 0; }));
    source.position(window, at.x, at.y);
    ASSERT_TRUE(serveUntil([&] { return area.isDragging; }));

    source.leave(window);
    EXPECT_TRUE(serveUntil([&] { return ! area.isDragging; }));
    pumpMessages(30);
    EXPECT_EQ(editor->player().resource.type, Resources::Binary);
}

// Chooses the built-in file whose name shows longest or shortest.
void chooseBuiltIn(Sequencer::MidiPlayer::State& player, bool longest)
{
    const auto names = Sequencer::MidiPlayer::ChoiceParam(player).getNames();
    const auto shown = [](const juce::String& name) {
        Resources::Resource resource;
        resource.type = Resources::Binary;
        resource.name = name;
        return Resources::getDisplayText(resource).length();
    };
    const auto found = std::max_element(names.begin(), names.end(), [&](const auto& a, const auto& b) {
        return longest ? shown(a) < shown(b) : shown(a) > shown(b);
    });
    Sequencer::MidiPlayer::ChoiceParam::createConnector(player).setIndex((int) (found - names.begin()));
}

// Bug: the name was laid out wider than the panel showed it: a built-in name ran up to the arrows
// and a user's file's name was clipped mid-letter, never cut with an ellipsis.
TEST(PlayerName, TheNameKeepsLeftOfTheArrowsAndRightOfTheCloseButtonAndALongOneEndsInAnEllipsis)
{
    PlayerInEditor editor(Edition::plugin);
    auto& area = editor.area();
    auto& player = editor.player();
    const auto longFile = editor.temp / "A user's groove with a name far too long for the little screen.mid";
    const auto shortFile = editor.temp / "Riff.mid";
    for (const auto& file : { longFile, shortFile })
    {
        const auto bytes = song();
        file.replaceWithData(bytes.getData(), bytes.getSize());
    }

    struct Case
    {
        const char* name;
        std::function<void()> choose;
        bool cut;
    };
    const Case cases[] {
        { "the longest built-in name", [&] { chooseBuiltIn(player, true); }, true },
        { "the shortest built-in name", [&] { chooseBuiltIn(player, false); }, false },
        { "a user's file with a long name", [&] { area.loadFile(longFile); }, true },
        { "a user's file with a short name", [&] { area.loadFile(shortFile); }, false },
    };

    for (int size : { 250, 500, 1000 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.name) + " at " + juce::String(size));
            editor.host.shell->setSize(size, size);
            c.choose();
            waitTicks();

            MidiPlayer::ChoiceLabel* name = nullptr;
            juce::Component* closeButton = nullptr;
            if (auto* list = dynamic_cast<MidiPlayer::FileChoice*>(area.choiceHolder.getContent()))
                name = &list->label;
            else if (auto* file = dynamic_cast<MidiPlayer::ChoiceLabelAndCloseButton*>(area.choiceHolder.getContent()))
            {
                name = &file->label;
                closeButton = &file->closeButton;
            }
            ASSERT_NE(name, nullptr);

            const auto& full = name->label.getText();
            const auto& shown = name->label.getShownText();
            if (c.cut)
            {
                EXPECT_TRUE(shown.endsWith("...")) << shown;
                EXPECT_TRUE(full.startsWith(shown.dropLastCharacters(3).trimEnd())) << shown;
            }
            else
                EXPECT_EQ(shown, full);

            const auto text = editor.pixelsOf(name->label);
            ASSERT_FALSE(text.isEmpty()) << "the name is drawn";
            const auto arrows = editor.inEditor(area.previousHolder);
            EXPECT_LE(text.getRight(), arrows.getX())
                << text.toString() << " reaches the arrows at " << arrows.toString();
            EXPECT_GE(text.getX(), editor.inEditor(area.screen).getX()) << "on the screen";
            if (closeButton != nullptr)
            {
                const auto cross = editor.pixelsOf(*closeButton);
                EXPECT_GE(text.getX(), cross.getRight()) << text.toString() << " runs under the close button at "
                                                         << cross.toString();
            }
            if (c.cut)
                EXPECT_GT(text.getRight(), arrows.getX() - arrows.getWidth())
                    << "a cut name uses the space up to the arrows";
        }
}
} // namespace
} // namespace Kesh::Testing
