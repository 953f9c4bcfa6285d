#include "editor/pianoroll/Grid.h"

#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/PianoRollStyle.h"
#include "editor/pianoroll/SeqController.h"
#include "engine/product/ui/UpdateContainer.h"
#include "gui/utils/FlexLayout.h"
#include "gui/utils/TextLine.h"
#include "plugin/editor/Utils.h"

#include <algorithm>
#include <cmath>

namespace Kesh::GUI::Plugins::VelorinArp
{
void GridBox::resized()
{
    const auto referenceWidth = static_cast<float>(Utils::getReferenceWidth(*this));
    if (referenceWidth <= 0.0f)
        return;

    const auto relative = static_cast<float>(getWidth()) / referenceWidth;
    const auto* name = relative >= 0.04f ? "DefaultStroke" : relative >= 0.02f ? "ThinStroke" : "ThinnerStroke";
    stroke = static_cast<float>(scheme.getConstant(name)) * referenceWidth;
}

void GridBox::paint(juce::Graphics& g)
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    g.setColour(scheme.getColour("GridColor"));
    const juce::Rectangle<float> area { stroke / 2.0f, stroke / 2.0f, std::max(0.0f, width - stroke),
                                        std::max(0.0f, height - stroke) };
    Style::drawOutline(g, area, Style::cornerRadius(*this), stroke);
}

// The cells drawn once into an image and, on each repaint of the piano roll, copied back only
// where they draw: a repaint of the notes then costs a copy of the outlines instead of hundreds of
// rounded outlines (or a copy of the whole, mostly transparent, image). Any repaint of the grid or a
// cell draws the image again.
class Grid::CachedCells : public juce::CachedComponentImage
{
public:
    explicit CachedCells(Grid& ownerToUse) : owner(ownerToUse) {}

    void paint(juce::Graphics& g) override
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto bounds = owner.getLocalBounds();
        const auto imageBounds = bounds * scale;
        if (! valid || image.getBounds() != imageBounds)
        {
            image = juce::Image(juce::Image::ARGB, std::max(1, imageBounds.getWidth()),
                                std::max(1, imageBounds.getHeight()), true);
            juce::Graphics imageGraphics(image);
            imageGraphics.addTransform(juce::AffineTransform::scale(scale));
            owner.paintEntireComponent(imageGraphics, true);
            valid = true;
        }

        // Band by band: a clip of many rectangles would make JUCE intersect every image row with
        // all of them.
        const auto opacity = juce::Colours::black.withAlpha(owner.getAlpha());
        g.setColour(opacity);
        for (const auto& band : owner.outlineRegion)
        {
            const auto source = band * scale;
            g.drawImage(image, band.getX(), band.getY(), band.getWidth(), band.getHeight(), source.getX(),
                        source.getY(), source.getWidth(), source.getHeight());
        }
    }

    bool invalidateAll() override
    {
        valid = false;
        return true;
    }

    bool invalidate(const juce::Rectangle<int>&) override
    {
        valid = false;
        return true;
    }

    void releaseResources() override { image = {}; }

private:
    Grid& owner;
    juce::Image image;
    bool valid = false;
};

Grid::Grid(SeqController& controllerToUse)
    : controller(controllerToUse),
      sequencer(controller.getSequencer()),
      gridListener(sequencer.grid, [this] { rebuildCells(); }, true)
{
    setInterceptsMouseClicks(false, false);
    setCachedComponentImage(new CachedCells(*this));
}

Grid::~Grid()
{
    setCachedComponentImage(nullptr);
}

void Grid::rebuildCells()
{
    const auto count = static_cast<std::size_t>(Coordinates::numRows * std::max(0, sequencer.grid));
    if (cells.size() > count)
        cells.resize(count);
    while (cells.size() < count)
        cells.push_back(std::make_unique<GridBox>());
    for (auto& cell : cells)
        addAndMakeVisible(*cell);
    resized();
}

void Grid::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto columns = cells.size() / Coordinates::numRows;
    Utils::FlexLayout layout(nullptr, nullptr);
    layout.box.flexDirection = juce::FlexBox::Direction::column;
    std::vector<juce::Component*> row(columns);
    for (std::size_t k = 0; k < static_cast<std::size_t>(Coordinates::numRows); ++k)
    {
        for (std::size_t column = 0; column < columns; ++column)
            row[column] = cells[k * columns + column].get();
        const Utils::FlexLayout rowLayout(row.data(), row.data() + row.size());
        layout.addNested(rowLayout.box, 1.0f / static_cast<float>(Coordinates::numRows));
    }
    layout.box.performLayout(getLocalBounds().toFloat());
    Utils::applyFlexBounds(layout.box);
    updateOutlineRegion();
    repaint();
}

void Grid::updateOutlineRegion()
{
    outlineRegion.clear();
    const auto columns = cells.size() / Coordinates::numRows;
    if (columns == 0)
        return;

    // An outline reaches the stroke's width in from the cell's edges, and its rounded corners about
    // 0.3 of the radius further; one more pixel for the antialiasing.
    auto stroke = 0.0f;
    for (const auto& cell : cells)
        stroke = std::max(stroke, cell->stroke);
    const auto margin = static_cast<int>(std::ceil(stroke + 0.3f * Style::cornerRadius(*this))) + 1;

    // Every row has the same columns and every column the same rows, so the outlines lie in one
    // band along each row edge and one along each column edge.
    const auto bounds = getLocalBounds();
    const auto addRowEdge = [&](int y) { outlineRegion.add(bounds.withY(y - margin).withHeight(2 * margin)); };
    const auto addColumnEdge = [&](int x) { outlineRegion.add(bounds.withX(x - margin).withWidth(2 * margin)); };
    for (std::size_t k = 0; k < static_cast<std::size_t>(Coordinates::numRows); ++k)
    {
        const auto area = cells[k * columns]->getBoundsInParent();
        addRowEdge(area.getY());
        addRowEdge(area.getBottom());
    }
    for (std::size_t column = 0; column < columns; ++column)
    {
        const auto area = cells[column]->getBoundsInParent();
        addColumnEdge(area.getX());
        addColumnEdge(area.getRight());
    }
    outlineRegion.clipTo(bounds);
    outlineRegion.consolidate();
}

bool Grid::removeCovering()
{
    const auto row = Coordinates::rowOfCell(cellArea);
    const auto centre = cellArea.getCentreX();
    return controller.removePulses([&](std::size_t, const auto& pulse)
                                   { return pulse.event.noteNum == row && Coordinates::covers(pulse, centre); });
}

bool Grid::removeNoteAt()
{
    if (cellArea.getWidth() <= 0.0 || cellArea.getHeight() <= 0.0)
        return false;
    if (! removeCovering())
        return false;

    sequencer.broadcaster.call();
    Helpers::commitEdit(*this, "Remove");
    return true;
}

void Grid::createNoteAt()
{
    if (cellArea.getWidth() <= 0.0 || cellArea.getHeight() <= 0.0)
        return;

    if (removeCovering())
        sequencer.broadcaster.call();
    const auto row = Coordinates::rowOfCell(cellArea);
    sequencer.pulses.add(Coordinates::makePulse(cellArea.getX(), cellArea.getWidth(), row));
    sequencer.broadcaster.call();
    Helpers::commitEdit(*this, "Create");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
