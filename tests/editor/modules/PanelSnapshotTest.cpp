// Headless pictures of the panels at the places their parents give them in a 500 x 500 editor:
// every picture they name exists, they draw, and their overlays dim what lies under them.
// With KESH_SNAPSHOT_DIR set, each picture is also written there as a PNG to be looked at.
#include "editor/modules/ArpParamModule.h"
#include "editor/modules/BottomModuleHolder.h"
#include "editor/modules/BrushModule.h"
#include "editor/modules/MIDILinkModule.h"
#include "editor/modules/MidiPlayerArea.h"
#include "editor/modules/OctaveRange.h"
#include "editor/modules/RetriggerWidget.h"
#include "editor/modules/SoundModule.h"
#include "engine/product/state/State.h"
#include "tests/editor/support/PanelHost.h"

#include <memory>
#include <set>
#include <vector>

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using ArpState = Audio::Plugins::VelorinArp::State;

// The distinct colours of an image, as a measure of how much was drawn.
int colourCount(const juce::Image& image)
{
    // Every second pixel in both directions is sampled, a quarter of the image, which is enough
    // for a lower bound: a 500 x 165 picture gives 250 x 83 samples. Alpha is part of the value,
    // so the same colour at two opacities counts twice.
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return (int) colours.size();
}

float brightness(const juce::Image& image, juce::Rectangle<int> area)
{
    // The mean over the area, which must be in the image's own coordinates. An empty area gives 0
    // rather than a division by zero, so callers that compare two brightnesses first assert that
    // their area isn't empty.
    double sum = 0.0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++count)
            sum += image.getPixelAt(x, y).getPerceivedBrightness();
    return count > 0 ? (float) (sum / count) : 0.0f;
}

void keep(const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable("KESH_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        return;
    auto file = juce::File(folder).getChildFile(name + ".png");
    // A FileOutputStream appends to an existing file, so the picture of an earlier run has to go
    // first or the new PNG would land behind the old one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

struct SnapshotFixture : ::testing::Test
{
    // A frame at each element of the chain, nested as the editor nests the panels; the panel goes
    // into the innermost one at the last element.
    void place(juce::Component& panel, std::initializer_list<const char*> chain)
    {
        // A chain of n names makes n - 1 frames. { "BottomModuleHolder", "ArpParamModule",
        // "MidiPlayer" } makes two, and the panel takes the place "MidiPlayer" inside the second.
        GUI::Widget* parent = nullptr;
        const std::vector<const char*> elements(chain);
        for (size_t i = 0; i + 1 < elements.size(); ++i)
        {
            // The frames are held by pointer because the component tree and the parent variable
            // keep their addresses while the vector grows.
            frames.push_back(std::make_unique<GUI::Widget>());
            auto& frame = *frames.back();
            if (parent == nullptr)
                host.addAndMakeVisible(frame);
            else
                parent->addAndMakeVisible(frame);
            frame.setBounds(0, 0, 1, 1);
            // The outermost frame has no frame around it to place it, so it looks up its own entry
            // and scales the relative bounds to the 500 pixel editor. The inner frames are placed
            // by their parent.
            if (parent == nullptr)
                frame.setBounds((frame.scheme.getEntry(elements[i]).getRelativeBounds() * 500.0f).toNearestInt());
            else
                parent->placeElement(frame, elements[i]);
            parent = &frame;
        }
        // With a single name the loop made no frame. The panel then sits directly on the host,
        // with its bounds taken from the host's table.
        if (parent == nullptr)
        {
            host.addAndMakeVisible(panel);
            panel.setBounds((host.base.dims.table.get(elements.back()).getRelativeBounds() * 500.0f).toNearestInt());
            return;
        }
        parent->addAndMakeVisible(panel);
        parent->placeElement(panel, elements.back());
    }

    juce::Image picture(juce::Component& panel, const juce::String& name)
    {
        // State changes made just before the call reach the components on a tick, so without this
        // wait the picture could still show the previous state.
        waitTicks();
        auto image = snapshot(panel);
        keep(image, name);
        return image;
    }

    void TearDown() override
    {
        // This runs after the test body, when its panels are already destroyed. The check covers
        // warnings from the whole test, including those raised while panels were being built.
        waitTicks();
        EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.joinIntoString("; ");
    }

    // The order of these members matters: the recorder comes first so that it already exists while
    // the state and host are built, and the frames come last so that they are destroyed before the
    // host they were added to.
    WarningRecorder warnings;
    ArpState state;
    PanelHost<ArpState> host { state, 500 };
    std::vector<std::unique_ptr<GUI::Widget>> frames;
};

TEST_F(SnapshotFixture, ToolBarDrawsWithOneBrushLit)
{
    // The owner needs a component to refer to, but it isn't part of the picture, so it is added
    // without being made visible. It is declared before the owner and so outlives it.
    juce::Component main;
    host.addChildComponent(main);
    SeqControllerOwner owner(state, main);
    Modules::BrushModule toolBar(state, owner);
    place(toolBar, { "BrushModule" });
    ASSERT_EQ(toolBar.getWidth(), 500);
    const auto image = picture(toolBar, "ToolBar");
    EXPECT_GT(colourCount(image), 20);

    // The lit brush is brighter than the other two.
    const auto lit = brightness(image, toolBar.cursor.getBounds());
    EXPECT_GT(lit, brightness(image, toolBar.pencil.getBounds()));
    EXPECT_GT(lit, brightness(image, toolBar.velocity.getBounds()));
}

TEST_F(SnapshotFixture, BottomPanelDrawsAndDimsTheSoundPanelWhileTheSynthesiserIsOff)
{
    Modules::BottomModuleHolder holder(state);
    place(holder, { "BottomModuleHolder" });
    ASSERT_EQ(holder.getWidth(), 500);
    // Only the part of the sound panel that lies under the overlay can be dimmed, so only that
    // part is measured.
    const auto sound = holder.soundModule.getBounds().getIntersection(holder.synthOverlay.getBounds());
    ASSERT_FALSE(sound.isEmpty());

    const auto on = picture(holder, "BottomPanelSynthOn");
    // The value is normalised, so 0 is off. The picture above was taken first, while the
    // synthesiser was still on as in a new state.
    state.synthPreset.params.synthEnable.parameter->setValueNotifyingHost(0.0f);
    const auto off = picture(holder, "BottomPanelSynthOff");
    EXPECT_GT(colourCount(on), 50);
    // The overlay has to take away more than half the light: an area at 0.4 must fall below 0.2.
    EXPECT_LT(brightness(off, sound), brightness(on, sound) * 0.5f);
}

TEST_F(SnapshotFixture, ArpParameterModuleDraws)
{
    Modules::ArpParamModule module(state);
    place(module, { "BottomModuleHolder", "ArpParamModule" });
    EXPECT_GT(colourCount(picture(module, "ArpParamModule")), 30);
}

TEST_F(SnapshotFixture, SoundModulePagesDraw)
{
    Modules::SoundModule sound(state.params, state.synthPreset.params);
    place(sound, { "BottomModuleHolder", "SoundModule" });
    ASSERT_FALSE(sound.getBounds().isEmpty());
    EXPECT_GT(colourCount(picture(sound, "SoundModuleOscillators")), 20);
    // The flag alone selects the page; the exchange happens during the ticks that the next picture
    // waits for.
    state.params.synthSwitch = false;
    EXPECT_GT(colourCount(picture(sound, "SoundModuleAmpFx")), 20);
}

TEST_F(SnapshotFixture, MidiPlayerAreaDrawsAndItsOverlayDimsTheScreen)
{
    MidiPlayer::Area area(state.midiPlayer);
    place(area, { "BottomModuleHolder", "ArpParamModule", "MidiPlayer" });
    ASSERT_FALSE(area.getBounds().isEmpty());
    const auto screen = area.screen.getBounds();

    state.midiPlayer.active = true;
    const auto bright = picture(area, "MidiPlayerActive");
    state.midiPlayer.active = false;
    const auto dimmed = picture(area, "MidiPlayerDimmed");
    EXPECT_GT(colourCount(bright), 10);
    // A milder limit than for the synthesiser's overlay: a tenth less light is enough here.
    EXPECT_LT(brightness(dimmed, screen), brightness(bright, screen) * 0.9f);
}

TEST_F(SnapshotFixture, OctaveRangeRetriggerAndLinkPanelsDraw)
{
    Modules::OctaveRange octaves(state.octaveRange.getMinParam(), state.octaveRange.getMaxParam());
    // Each call builds its own frames, so the three panels exist side by side on one host, and
    // each picture is taken of one panel alone.
    place(octaves, { "BottomModuleHolder", "ArpParamModule", "OctaveRange" });
    Modules::RetriggerWidget retrigger(state);
    place(retrigger, { "BottomModuleHolder", "ArpParamModule", "RetriggerWidget" });
    Modules::MIDILinkModule links;
    place(links, { "BottomModuleHolder", "MIDILinksModule" });

    EXPECT_GT(colourCount(picture(octaves, "OctaveRange")), 10);
    EXPECT_GT(colourCount(picture(retrigger, "Retrigger")), 10);
    EXPECT_GT(colourCount(picture(links, "MIDILinkModule")), 10);
}
TEST(PluginSnapshot, BottomPanelOfThePluginEditionShowsTheLinkPanel)
{
    // Outside the fixture, because the state here belongs to a processor. The processor is
    // declared before the host and holder so that it outlives them, and the warnings are checked
    // by hand at the end.
    WarningRecorder warnings;
    const auto processor = makePluginProcessor();
    auto& state = processor->getStateRef();
    PanelHost<ArpState> host(state, 500);
    Modules::BottomModuleHolder holder(state);
    host.show(holder);
    // The bottom strip of the 500 x 500 editor: 335 + 165 = 500.
    holder.setBounds(0, 335, 500, 165);
    waitTicks();
    const auto image = snapshot(holder);
    keep(image, "BottomPanelPlugin");
    EXPECT_GT(colourCount(image), 50);
    // An absolute floor, as there is no second picture to compare with: the sound panel must not
    // come out almost black.
    EXPECT_GT(brightness(image, holder.soundModule.getBounds()), 0.05f);
    EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.joinIntoString("; ");
}
} // namespace
} // namespace Kesh::Testing
