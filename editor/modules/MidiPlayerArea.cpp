#include "editor/modules/MidiPlayerArea.h"

#include "editor/controls/Arrows.h"
#include "engine/midiplayer/ChoiceParam.h"
#include "gui/files/FileBrowser.h"
#include "gui/files/FileDragHelpers.h"
#include "gui/fonts/StaticFontMap.h"
#include "gui/popups/PopupContainer.h"
#include "gui/scheme/SolidFill.h"
#include "gui/utils/FillChildren.h"
#include "gui/utils/Geometry.h"
#include "gui/utils/TextLine.h"

#include <algorithm>

namespace Kesh::GUI::Plugins::VelorinArp::MidiPlayer
{
using Sequencer::MidiPlayer::ChoiceParam;

ChoiceLabel::ChoiceLabel(PlayerState& state)
    : label(ChoiceParam::createConnector(state)), nameListener(state.resource.name, [this] { label.refresh(); })
{
    label.font = Binaries::StaticFontMap::getFont("Orbitron-Regular.ttf");
    label.getDefaultTextFunc = [this](const juce::String& name) { return fitted(name); };
    setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
}

void ChoiceLabel::resized()
{
    Utils::setRelativeBounds(label, { space.getStart(), 0.0f, space.getLength(), 1.0f });
    // The fit depends on the width and on the editor's size: cut the name again.
    label.refresh();
}

void ChoiceLabel::keepClearOf(juce::Component* left, juce::Component& right)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto start = left != nullptr ? std::max(0.0f, Utils::getAreaRelativeTo(left, this).getRight()) : 0.0f;
    const auto end = std::clamp(Utils::getAreaRelativeTo(&right, this).getX(), start, 1.0f);
    space = juce::Range<float>(start, end);
    resized();
}

juce::String ChoiceLabel::fitted(const juce::String& name) const
{
    const auto width = (float) label.getWidth();
    if (width <= 0.0f)
        return name;
    // The font as the label draws it: its height follows the editor's.
    const auto font = label.font.withHeight((float) Utils::getReferenceHeight(label) * label.fontHeight);
    if (font.getStringWidthFloat(name) <= width)
        return name;
    const juce::String ellipsis("...");
    for (auto length = name.length() - 1; length > 0; --length)
    {
        const auto cut = name.substring(0, length).trimEnd() + ellipsis;
        if (font.getStringWidthFloat(cut) <= width)
            return cut;
    }
    return font.getStringWidthFloat(ellipsis) <= width ? ellipsis : juce::String();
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
    fitName();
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
    fitName();
}

void Area::fitName()
{
    // The arrows' place counts also while they are hidden: a user's file's name ends where a
    // built-in one's does, clear of the load button.
    if (auto* list = dynamic_cast<FileChoice*>(choiceHolder.getContent()))
        list->label.keepClearOf(nullptr, previousHolder);
    else if (auto* file = dynamic_cast<ChoiceLabelAndCloseButton*>(choiceHolder.getContent()))
        file->label.keepClearOf(&file->closeButton, previousHolder);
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
