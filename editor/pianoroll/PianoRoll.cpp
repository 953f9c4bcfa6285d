/*
 * Turns mouse and key input into edits of the sequencer's pulses. A press opens an undo
 * transaction and, for the cursor and velocity brushes, settles the selection and copies the
 * pulses. Drags then work out each selected pulse from that copy and the whole distance since the
 * press, while the pencil edits cell by cell. Release and brush changes both end in finishGesture,
 * which tidies the pattern and closes the transaction. The flags gestureOpen and dragged carry the
 * state between these handlers.
 */
#include "editor/pianoroll/PianoRoll.h"

#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/PulseDrags.h"
#include "editor/pianoroll/SeqController.h"
#include "engine/product/ui/UpdateContainer.h"
#include "framework/binaries/Registry.h"
#include "framework/undo/Interface.h"
#include "gui/utils/Warning.h"
#include "plugin/editor/Utils.h"

#include <cfloat>
#include <cmath>

namespace Kesh::GUI::Plugins::VelorinArp
{
namespace
{
using Audio::Plugins::VelorinArp::UIState;

// Fills the caller's optional on first use and returns a reference into it. The fallback is stored
// as well, so a missing image warns once per cursor, not on each mouse move.
const juce::MouseCursor& getImageCursor(std::optional<juce::MouseCursor>& cursor, const juce::String& fileName)
{
    if (cursor.has_value())
        return *cursor;

    const auto info = Binaries::getResource(fileName);
    const auto image = info.data != nullptr && info.size > 0 ? juce::ImageCache::getFromMemory(info.data, info.size)
                                                             : juce::Image();
    if (! image.isValid())
    {
        Helpers::showWarning("Missing image " + fileName);
        return cursor.emplace(juce::MouseCursor::NormalCursor);
    }
    // The two numbers are the hot spot, the pixel of the image that does the pointing.
    return cursor.emplace(image, 5, 5);
}

// Compares only count, starts and lengths; a difference in pitch or velocity goes unnoticed.
bool sameSpans(const PulseList& a, const PulseList& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].time != b[i].time)
            return false;
    return true;
}
} // namespace

PianoRoll::PianoRoll(SeqController& controllerToUse, Keyboard::Map& keyMap)
    : controller(controllerToUse),
      sequencer(controller.getSequencer()),
      uiState(controller.getUIState()),
      brush(uiState.brush),
      snap(uiState.snap),
      dragMode(PulseDrags::body),
      notesDisplay(sequencer, &controller),
      grid(controller),
      keyListener(keyMap),
      brushListener(uiState.brush, [this] { setMouseCursor(getBrushCursor()); }, true)
{
    addAndMakeVisible(grid);
    addAndMakeVisible(lasso);
    addAndMakeVisible(notesDisplay);
    // The roll takes the mouse itself and its children get none, which is why notes and handles
    // are looked up by position.
    setInterceptsMouseClicks(true, false);
    registerKeys();
}

PianoRoll::~PianoRoll()
{
    // Only a press that has not been released yet leaves work to do here.
    if (! gestureOpen)
        return;

    // The controller (and its drag copy) may be gone already: only the pattern is cleaned up.
    if (dragged)
    {
        // Same order as on release: pulses outside go, overlaps are cleared, then the change is
        // announced and committed, all before the transaction closes.
        sequencer.removePulsesOutside({ 0.0, 1.0 });
        Kesh::Sequencer::Modifiers::StepPulseSequencer::clearOverlaps(sequencer.pulses);
        sequencer.broadcaster.call();
        Helpers::commitEdit(*this, "Clear Overlaps");
    }
    closeGesture();
}

void PianoRoll::registerKeys()
{
    const auto key = [this](int code, const CallbackFunc& action)
    { keyListener.add(juce::KeyPress(code), action, {}); };

    key(juce::KeyPress::backspaceKey, [this] { controller.removeSelected(); });
    key(juce::KeyPress::upKey, [this] { controller.transposeSelection(1); });
    key(juce::KeyPress::downKey, [this] { controller.transposeSelection(-1); });
    key(juce::KeyPress::leftKey, [this] { controller.moveSelection(-1); });
    key(juce::KeyPress::rightKey, [this] { controller.moveSelection(1); });
    // The brush keys go through setBrush rather than writing uiState.brush, so that a running
    // gesture is finished first.
    key('1', [this] { setBrush(UIState::cursorBrush); });
    key('2', [this] { setBrush(UIState::pencilBrush); });
    key('3', [this] { setBrush(UIState::velocityBrush); });
    key('q', [this] { controller.quantize(true, false); });
    key('w', [this] { controller.quantize(false, true); });
    key('e', [this] { controller.quantize(true, true); });
    key('a', [this] { controller.selectAll(); });
}

void PianoRoll::setBrush(int newBrush)
{
    // Choosing the current brush again must not end a gesture in progress.
    if (getEffectiveBrush() == newBrush)
        return;
    // The pencil draws over a clean slate.
    if (newBrush == UIState::pencilBrush)
        controller.clearSelection();
    // Has to run before the new value is stored: finishGesture asks for the current brush to
    // decide whether there is a drag to release.
    endBrushEdit();
    uiState.brush = newBrush;
}

int PianoRoll::getEffectiveBrush() const
{
    return brush.getInt();
}

bool PianoRoll::isPencilStroke() const
{
    return getEffectiveBrush() == UIState::pencilBrush;
}

juce::MouseCursor PianoRoll::getBrushCursor() const
{
    if (getEffectiveBrush() == UIState::velocityBrush)
        return getImageCursor(velocityCursor, "VelocityBrush.png");
    if (uiState.brush == UIState::pencilBrush)
        return getImageCursor(pencilCursor, "PencilBrush.png");
    // Both resize handles share this cursor.
    if (uiState.brush == UIState::cursorBrush && dragMode != PulseDrags::body)
        return juce::MouseCursor::LeftEdgeResizeCursor;
    return juce::MouseCursor::NormalCursor;
}

void PianoRoll::resized()
{
    Utils::setRelativeBounds(lasso, { 0.0f, 0.0f, 1.0f, 1.0f });
    Utils::setRelativeBounds(notesDisplay, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(grid, "Grid");
}

NoteDisplayArea* PianoRoll::findNoteAt(juce::Point<int> position) const
{
    // Where notes overlap, the one with the lowest index wins.
    for (const auto& area : notesDisplay.getAreas())
        if (getLocalArea(area.get(), area->getLocalBounds()).contains(position))
            return area.get();
    return nullptr;
}

void PianoRoll::updateHover(const juce::MouseEvent& event)
{
    hovered = nullptr;
    // Brushes other than the cursor keep the body mode. Dragging does not call this method, so the
    // mode found at the press holds for the whole drag.
    dragMode = PulseDrags::body;
    if (auto* area = findNoteAt(event.getPosition()))
    {
        hovered = area;
        if (getEffectiveBrush() == UIState::cursorBrush)
            dragMode = area->getBox().getDragMode(event);
    }
}

void PianoRoll::mouseMove(const juce::MouseEvent& event)
{
    // Goes first, since the cursor choice reads the drag mode set here.
    updateHover(event);
    setMouseCursor(getBrushCursor());
    controller.setHoveredIndex(hovered != nullptr ? hovered->getBox().index : -1);
}

void PianoRoll::mouseEnter(const juce::MouseEvent& event)
{
    mouseMove(event);
}

void PianoRoll::mouseExit(const juce::MouseEvent&)
{
    hovered = nullptr;
    controller.setHoveredIndex(-1);
}

void PianoRoll::mouseDown(const juce::MouseEvent& event)
{
    // Starts false, so a plain click does not lead to clearing overlaps on release.
    dragged = false;
    // Opened before any edit, so that the pencil's first cell already belongs to the transaction.
    Undo::Interface::find(*this).beginTransaction();
    gestureOpen = true;

    updateHover(event);

    if (isPencilStroke())
    {
        pencilStep(event);
        return;
    }
    if (uiState.brush < UIState::cursorBrush || uiState.brush > UIState::velocityBrush)
        return;

    if (hovered == nullptr)
    {
        controller.clearSelection();
        // The boxes keep the flags of the last lasso; one still set would never report being
        // crossed again.
        for (const auto& area : notesDisplay.getAreas())
            if (auto* box = dynamic_cast<NoteBox*>(&area->getBox()))
                box->inLasso = false;
        lasso.start();
    }
    else
    {
        const auto index = hovered->getBox().index;
        if (event.mods.isShiftDown())
        {
            // Shift toggles: the note is selected only if there was nothing to deselect.
            if (! controller.deselect(index))
                controller.select(index);
        }
        else if (! controller.isSelected(index))
        {
            // Reached only for an unselected note. Pressing a selected one keeps the selection, so
            // the whole group can be dragged.
            controller.selection = { index };
            controller.changeBroadcaster.call();
        }
    }
    // Drags measure from this copy and not from the previous drag event, so distances do not add
    // up and rounding errors do not build up.
    controller.dragCopy = sequencer.pulses;
}

void PianoRoll::pencilStep(const juce::MouseEvent& event)
{
    controller.clearSelection();

    grid.cellArea = Coordinates::cellAt(event.getPosition(), { getWidth(), getHeight() }, sequencer.grid);
    switch (grid.pencilMode)
    {
        case Grid::draw: grid.createNoteAt(); break;
        case Grid::erase: grid.removeNoteAt(); break;
        default:
            // A stroke that begins outside every cell stays undecided until it reaches one.
            if (grid.cellArea.isEmpty())
                break;
            // The first cell of a stroke decides whether the whole stroke erases or draws.
            if (grid.removeNoteAt())
                grid.pencilMode = Grid::erase;
            else
            {
                grid.createNoteAt();
                grid.pencilMode = Grid::draw;
            }
    }
}

void PianoRoll::mouseDrag(const juce::MouseEvent& event)
{
    // The size checks protect the divisions below.
    if (lasso.holder.getContent() != nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto fx = event.getDistanceFromDragStartX() / static_cast<double>(getWidth());
    // Screen y grows downwards, so the sign is turned: 50 pixels up on a height of 200 gives 0.25.
    const auto fy = -event.getDistanceFromDragStartY() / static_cast<double>(getHeight());

    if (getEffectiveBrush() == UIState::velocityBrush)
        velocityDrag(fy);
    else if (uiState.brush == UIState::pencilBrush)
        pencilStep(event);
    else if (uiState.brush == UIState::cursorBrush && ! controller.dragCopy.empty())
        cursorDrag(fx, fy);
}

void PianoRoll::velocityDrag(double fy)
{
    auto& pulses = sequencer.pulses;
    auto changed = false;
    for (const auto index : controller.getSelectedPulses())
    {
        const auto i = static_cast<std::size_t>(index);
        // Skips pulses added since the press, which have no starting value in the copy.
        if (i >= controller.dragCopy.size())
            continue;
        auto& velocity = pulses[i].event.velocity;
        const auto v = PulseDrags::dragVelocity(controller.dragCopy[i].event.velocity, fy);
        if (std::abs(v - velocity) >= FLT_EPSILON)
        {
            velocity = v;
            changed = true;
        }
    }

    if (! changed)
        return;
    // Leaves dragged false: a velocity change moves no span, so it gives release no reason to
    // clear overlaps.
    controller.repaintBroadcaster.call();
    // Announced like every other edit: the pattern previews draw velocities too.
    controller.commit("Piano Roll");
}

void PianoRoll::duplicateSelection()
{
    // Appending keeps the selected indices valid, and the copies land past the end of dragCopy,
    // where the drag loop skips them.
    auto& pulses = sequencer.pulses;
    for (const auto index : controller.getSelectedPulses())
        pulses.add(pulses[static_cast<std::size_t>(index)]);
}

void PianoRoll::cursorDrag(double fx, double fy)
{
    // Alt is tested on every drag event, so it may also be pressed midway; the duplicated flag
    // allows one set of copies until the release.
    auto changed = false;
    if (dragMode == PulseDrags::body && ! controller.duplicated
        && Audio::Plugins::VelorinArp::KeyboardState::get().getModifiers().isAltDown())
    {
        // Copies stay behind at the end of the list; the selected pulses move on.
        controller.duplicated = true;
        duplicateSelection();
        // The copies alone are a change to commit, even if no note has moved yet.
        changed = true;
    }

    const PulseDrags::Drag drag { fx, fy, snap.getBool(), sequencer.grid };
    auto& pulses = sequencer.pulses;
    for (const auto index : controller.getSelectedPulses())
    {
        const auto i = static_cast<std::size_t>(index);
        if (i >= controller.dragCopy.size())
            continue;

        // Worked out from the copy and the total distance, so the result does not depend on the
        // path the pointer took.
        const auto placed = PulseDrags::apply(dragMode, controller.dragCopy[i], drag);
        auto& pulse = pulses[i];
        // Events that leave every note where it is commit nothing.
        if (placed.row != pulse.event.noteNum || std::abs(placed.time.start - pulse.time.start) >= DBL_EPSILON
            || std::abs(placed.time.length - pulse.time.length) >= DBL_EPSILON)
        {
            pulse.time = placed.time;
            pulse.event.noteNum = placed.row;
            changed = true;
        }
    }

    if (! changed)
        return;
    controller.commit("Piano Roll");
    // Tells finishGesture that spans or rows may have changed and overlaps need clearing.
    dragged = true;
}

bool PianoRoll::releaseDrag()
{
    controller.duplicated = false;
    // Done on release only: removing a pulse during the drag would shift the indices that pair the
    // list with dragCopy.
    const auto removed = controller.removePulsesOutside({ 0.0, 1.0 });
    // With the copy empty, further cursor and velocity drags change nothing until a press fills it
    // again, for instance after a brush change with the button held.
    controller.dragCopy.clear();
    return removed;
}

bool PianoRoll::clearOverlaps()
{
    // The comparison with this copy tells whether clearing did anything: a shortened or removed
    // pulse shows as a different span or count.
    const auto before = sequencer.pulses;
    controller.clearOverlaps();
    return ! sameSpans(before, sequencer.pulses);
}

void PianoRoll::closeGesture()
{
    // A brush key or a double click can arrive with no gesture open; there is no transaction to
    // end then.
    if (! gestureOpen)
        return;
    gestureOpen = false;
    Undo::Interface::find(*this).endTransaction("Piano Roll");
}

void PianoRoll::finishGesture(bool clearOverlapsAnyway)
{
    grid.pencilMode = Grid::undecided;

    auto changed = false;
    // The pencil takes no drag copy on a press, so it has nothing to release.
    if (! isPencilStroke())
        changed = releaseDrag();
    // clearOverlaps stands on the left of the || on purpose: the other way round it would be
    // skipped whenever releaseDrag had already changed something.
    if (dragged || clearOverlapsAnyway)
        changed = clearOverlaps() || changed;
    // An unchanged pattern records nothing, also outside a gesture.
    if (changed)
    {
        // Comes before closeGesture, so the tidying joins the transaction of the edit that caused
        // it.
        sequencer.broadcaster.call();
        Helpers::commitEdit(controller.getOwner(), "Clear Overlaps");
    }

    closeGesture();
}

void PianoRoll::mouseUp(const juce::MouseEvent&)
{
    finishGesture(false);
}

void PianoRoll::mouseDoubleClick(const juce::MouseEvent& event)
{
    // The pencil is left out, as its presses have already drawn or erased.
    const auto effective = getEffectiveBrush();
    if (effective == UIState::cursorBrush || effective == UIState::velocityBrush)
    {
        if (hovered != nullptr)
            controller.removePulse(hovered->getBox().index);
        else
        {
            controller.clearSelection();
            const juce::Point<int> size { getWidth(), getHeight() };
            sequencer.pulses.add(Coordinates::newPulseAt(event.getPosition(), size, sequencer.grid));
        }
        controller.commit("Piano Roll");
    }
    closeGesture();
}

void PianoRoll::endBrushEdit()
{
    // The lasso stops first, then overlaps are cleared even if nothing was dragged, so a brush
    // change also tidies the pattern without a press.
    lasso.stop();
    finishGesture(true);
}
} // namespace Kesh::GUI::Plugins::VelorinArp
