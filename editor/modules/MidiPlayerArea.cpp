#include "editor/modules/MidiPlayerArea.h"

#include "editor/controls/Arrows.h"
#include "engine/midiplayer/ChoiceParam.h"
#include "gui/files/FileBrowser.h"
#include "gui/files/FileDragHelpers.h"
#include "gui/fonts/StaticFontMap.h"
#include "gui/popups/PopupContainer.h"
#include "gui/scheme/SolidFill.h"
#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::Plugins::VelorinArp::MidiPlayer
{
using Sequencer::MidiPlayer::ChoiceParam;

ChoiceLabel::ChoiceLabel(PlayerState& state)
    : label(ChoiceParam::createConnector(state)), nameListener(state.resource.name, [this] { label.refresh(); })
{
    label.font = Binaries::StaticFontMap::getFont("Orbitron-Regular.ttf");
    setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
}

void ChoiceLabel::resized()
{
    Utils::fillWithChildren(*this);
}

FileChoice::FileChoice(PlayerState& stateToUse)
    : state(stateToUse), label(state), menu(ChoiceParam::createConnector(state))
{
    addAndMakeVisible(label);
    addAndMakeVisible(menu);
}

void FileChoice::resized()
{
    Utils::fillWithChildren(*this);
}

ChoiceLabelAndCloseButton::ChoiceLabelAndCloseButton(PlayerState& stateToUse)
    : state(stateToUse), label(state), closeButton([this] { flushFile(); })
{
    addAndMakeVisible(label);
    addAndMakeVisible(closeButton);
}

void ChoiceLabelAndCloseButton::resized()
{
    placeElement(label, "MidiPlayerImport");
    placeElement(closeButton, "FlushFile");
}

void ChoiceLabelAndCloseButton::flushFile()
{
    // The area replaces this view on the next tick, not now: the button is still on the stack.
    ChoiceParam::createConnector(state).setIndex(0);
}

Area::Area(PlayerState& stateToUse)
    : state(stateToUse),
      fileChoice(ChoiceParam::createConnector(state)),
      screen("MidiPlayerScreen.png"),
      playButton(Parameters::Connector(state.playing)),
      loadButton([this] { loadMidiClicked(); }),
      midiPlayerToggleListener(Parameters::Connector(state.active), [this] { activeChanged(); }, true)
{
    // JUCE looks for a drop target upwards from the deepest component under the pointer that takes
    // clicks. Taking them here makes a drop anywhere on the area find it, not only one over a
    // control; the screen, the overlay and the name still take none, so clicks on them reach the
    // controls, and a click that ends here does nothing.
    setInterceptsMouseClicks(true, true);
    FileDragHelpers::initDefault(this, [this] { loadFile(FileDragHelpers::getFirstFile(*this)); });

    typeListener = std::make_unique<Events::ValueListenerDetails::Listener<Resources::Type>>(
        state.resource.type, [this] { typeChanged(); }, true);
    arrowListener = std::make_unique<Events::ValueListenerDetails::Listener<Resources::Type>>(
        state.resource.type, [this] { arrowsChanged(); }, true);

    for (auto* child : std::initializer_list<juce::Component*> { &screen, &choiceHolder, &playButton, &loadButton,
                                                                 &overlayHolder, &nextHolder, &previousHolder })
        addAndMakeVisible(child);
}

Area::~Area() = default;

void Area::resized()
{
    placeElement(screen, "MidiPlayerScreen");
    placeElement(choiceHolder, "MidiPlayerChoice");
    placeElement(playButton, "MidiPlayerPlay");
    placeElement(loadButton, "LoadMidi");
    placeElement(overlayHolder, "MidiPlayerScreen");
    placeElement(nextHolder, "NextFile");
    placeElement(previousHolder, "PrevFile");
}

void Area::paintOverChildren(juce::Graphics& g)
{
    Widget::paintOverChildren(g);
    if (isDragging)
        g.fillAll(juce::Colour(dropHighlight));
}

void Area::typeChanged()
{
    if (state.resource.type == Resources::Binary)
        choiceHolder.setContent(std::make_unique<FileChoice>(state));
    else
        choiceHolder.setContent(std::make_unique<ChoiceLabelAndCloseButton>(state));
}

void Area::arrowsChanged()
{
    if (state.resource.type == Resources::Binary)
    {
        nextHolder.setContent(std::make_unique<NextArrowGeneric>(fileChoice));
        previousHolder.setContent(std::make_unique<PreviousArrowGeneric>(fileChoice));
        return;
    }
    nextHolder.setContent(nullptr);
    previousHolder.setContent(nullptr);
}

void Area::activeChanged()
{
    if (state.active.load())
    {
        overlayHolder.setContent(nullptr);
        return;
    }
    // A plain fill takes no clicks: the controls under the overlay keep working.
    overlayHolder.setContent(std::make_unique<Generic::SolidFill>("MidiPlayerOverlay"));
}

void Area::loadMidiClicked()
{
    auto* container = PopupContainer::find(this);
    const auto downloads = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Downloads");
    Helpers::launchFileBrowser(
        Helpers::FileCallback([this, safe = juce::Component::SafePointer<Area>(this)](const juce::File& chosen) {
            if (safe != nullptr)
                loadFile(chosen);
        }),
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        container != nullptr ? container : static_cast<juce::Component*>(this), chooserTitle, downloads,
        chooserPatterns);
}

void Area::loadFile(const juce::File& file)
{
    state.loadExternalFile(file);
}
} // namespace Kesh::GUI::Plugins::VelorinArp::MidiPlayer
