/*
 * Runs a selection rectangle over the parent. start anchors it at the mouse, each drag of the
 * parent stretches it and calls update, and the release ends the gesture through stop. The inLasso
 * flags then stay as the last update left them.
 */
#include "gui/lasso/Lasso.h"

namespace Kesh::GUI::Lasso
{
void Rect::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour(juce::Colour(fillColour));
    g.fillRect(area);
    g.setColour(juce::Colour(outlineColour));
    g.drawRect(area, outlineThickness);
}

Display::Display()
{
    addAndMakeVisible(holder);
    update = [this] { updateSelection(); };
}

Display::~Display()
{
    if (listening)
        if (auto* parent = getParentComponent())
            parent->removeMouseListener(this);
}

void Display::start()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // Calling start during a gesture keeps the one registration and just renews the rectangle and
    // the anchor.
    if (! listening)
        parent->addMouseListener(this, false);
    listening = true;
    holder.setContent(std::make_unique<Rect>());
    // The mouse position is in screen coordinates and is converted to the display's own.
    anchor = getLocalPoint(nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition()).roundToInt();
    holder.setBounds(0, 0, 0, 0);
}

void Display::stop()
{
    if (listening)
        if (auto* parent = getParentComponent())
            parent->removeMouseListener(this);
    listening = false;
    if (holder.getContent() != nullptr)
        holder.setContent(nullptr);
}

void Display::mouseDrag(const juce::MouseEvent& event)
{
    // Only the parent's events reach here, in the parent's coordinates, which are the display's.
    if (! listening || event.eventComponent != getParentComponent())
        return;

    const auto p = event.getPosition();
    // The two corners may come in any order: anchor (50, 40) and p (20, 60) give x 20, y 40, width
    // 30, height 20.
    holder.setBounds(juce::Rectangle<int>(anchor, p));
    update();
}

void Display::mouseUp(const juce::MouseEvent& event)
{
    if (listening && event.eventComponent == getParentComponent())
        stop();
}

void Display::updateSelection()
{
    if (auto* parent = getParentComponent())
        for (auto* child : parent->getChildren())
            visit(*child, child->getLocalArea(parent, holder.getBounds().toFloat()));
}

// area is in the component's own coordinates, so it is converted again at each level of the
// recursion.
void Display::visit(juce::Component& component, juce::Rectangle<float> area)
{
    if (auto* selectable = dynamic_cast<Interface*>(&component))
    {
        const auto width = (float) component.getWidth();
        const auto height = (float) component.getHeight();
        // Strict comparisons make touching edges no overlap: for a component 100 wide, an area
        // starting at x 100 is outside. An area without width or height selects nothing.
        const auto inside = area.getWidth() > 0.0f && area.getHeight() > 0.0f && width > 0.0f && height > 0.0f
                            && area.getX() < width && area.getY() < height && area.getRight() > 0.0f
                            && area.getBottom() > 0.0f;
        if (inside != selectable->inLasso)
        {
            selectable->inLasso = inside;
            selectable->lassoChanged();
        }
        return;
    }

    for (auto* child : component.getChildren())
        visit(*child, child->getLocalArea(&component, area));
}
} // namespace Kesh::GUI::Lasso
