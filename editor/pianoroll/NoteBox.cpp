/*
 * Draws the boxes of single pulses: a plain rectangle for the read-only box, and a rounded shape
 * with hover, selection and play-position looks for the editable one. Both look their pulse up by
 * index each time they need it, so an edit in place needs only a repaint. The editable box
 * compares its flags with the controller at each announcement and passes lasso crossings on to it.
 * Still looks are painted through the shared image cache, while a box that holds the play position
 * is painted directly.
 */
#include "editor/pianoroll/NoteBox.h"

#include "editor/pianoroll/PianoRollStyle.h"
#include "editor/pianoroll/SeqController.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
NoteBoxDisplay::NoteBoxDisplay(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencerToUse, int indexToUse)
    : sequencer(sequencerToUse), index(indexToUse)
{
}

const Pulse* NoteBoxDisplay::getPulse() const
{
    // The result points into the sequencer's own list, so callers fetch it anew on each use
    // instead of keeping it.
    if (index < 0 || static_cast<std::size_t>(index) >= sequencer.pulses.size())
        return nullptr;
    return &sequencer.pulses[static_cast<std::size_t>(index)];
}

void NoteBoxDisplay::refresh()
{
    const auto* pulse = getPulse();
    // Before the first paint shownVelocity is NaN, which equals nothing, so the box then asks for
    // a repaint.
    if (pulse != nullptr && ! (pulse->event.velocity == shownVelocity))
        repaint();
}

int NoteBoxDisplay::getDragMode(const juce::MouseEvent&) const
{
    return PulseDrags::body;
}

void NoteBoxDisplay::paint(juce::Graphics& g)
{
    const auto* pulse = getPulse();
    if (pulse == nullptr)
        return;

    shownVelocity = pulse->event.velocity;
    g.setColour(Style::noteFill.withAlpha(Style::noteAlpha(pulse->event.velocity)));
    g.fillAll();
    // Same colour as the fill: when it is translucent, this second layer makes the one-pixel edge
    // denser than the inside.
    g.drawRect(getLocalBounds(), 1);
}

NoteBox::NoteBox(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencerToUse, int indexToUse,
                 SeqController& controllerToUse, NoteImageCache& imagesToUse)
    : NoteBoxDisplay(sequencerToUse, indexToUse),
      controller(controllerToUse),
      images(imagesToUse),
      playHeadListener(sequencerToUse, indexToUse, *this)
{
    inLasso = false;
    addAndMakeVisible(leftHandle);
    addAndMakeVisible(rightHandle);

    controllerListener.callback = [this] { controllerChanged(); };
    controller.changeBroadcaster.add(controllerListener);
    // Takes over the present hover and selection; a box built after the last announcement would
    // otherwise show neither until the next one.
    controllerChanged();
}

void NoteBox::resized()
{
    leftHandle.setBounds(0, 0, Style::handleWidth, getHeight());
    // On a box narrower than a handle this x is negative, so the right handle still covers the
    // whole box.
    rightHandle.setBounds(getWidth() - Style::handleWidth, 0, Style::handleWidth, getHeight());
}

int NoteBox::getDragMode(const juce::MouseEvent& event) const
{
    // The event belongs to the component that received the mouse, so its position is converted
    // into this box's space, where the handles' bounds lie.
    const auto position = getLocalPoint(event.eventComponent, event.getPosition());
    if (leftHandle.getBounds().contains(position))
        return PulseDrags::leftHandle;
    if (rightHandle.getBounds().contains(position))
        return PulseDrags::rightHandle;
    return PulseDrags::body;
}

void NoteBox::lassoChanged()
{
    // inLasso is read as the new state. isSelected is left alone here, because controllerChanged
    // takes it from the controller.
    if (inLasso)
        controller.select(index);
    else
        controller.deselect(index);
    repaint();
}

void NoteBox::controllerChanged()
{
    const auto hovered = index == controller.hoveredIndex;
    const auto selected = controller.isSelected(index);
    // Each box hears every announcement; this return limits the repaints to boxes whose own flags
    // flipped.
    if (hovered == isHovered && selected == isSelected)
        return;
    isHovered = hovered;
    isSelected = selected;
    repaint();
}

void NoteBox::paintShape(juce::Graphics& g, juce::Colour outline, float cornerRadius) const
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // The inset turns a width of 10 into 8; the maximum keeps a width of 1 from becoming -1.
    const juce::Rectangle<float> area { 1.0f, 1.0f, std::max(0.0f, width - 2.0f), std::max(0.0f, height - 2.0f) };
    g.fillRoundedRectangle(area, cornerRadius);
    // Replaces the caller's brush, so the fill has to come first.
    g.setColour(outline);
    Style::drawOutline(g, area, cornerRadius, 2.0f);
}

void NoteBox::paint(juce::Graphics& g)
{
    const auto* pulse = getPulse();
    if (pulse == nullptr)
        return;

    shownVelocity = pulse->event.velocity;
    const auto alpha = Style::noteAlpha(pulse->event.velocity);
    const auto radius = Style::cornerRadius(*this);
    const auto outline = isSelected ? Style::noteOutlineSelected : Style::noteOutline;

    const auto& time = pulse->time;
    if (const auto position = playHeadListener.getPositionInside())
    {
        // A glow at the play position that fades towards the top left; it moves on every tick, so
        // it is drawn directly.
        const auto width = static_cast<float>(getWidth());
        // How far through the note the position is: start 0.25, length 0.5 and position 0.5 give
        // 0.5, the middle of the box. The length is above zero here, since an empty span holds no
        // position.
        const auto q = static_cast<float>((*position - time.start) / time.length);
        g.setGradientFill(juce::ColourGradient(Style::playingHighlight.withAlpha(alpha), q * width,
                                               0.5f * static_cast<float>(getHeight()), Style::noteFill.withAlpha(alpha),
                                               q * width - 25.0f, -100.0f, true));
        paintShape(g, outline, radius);
        return;
    }

    const auto fill = (isHovered ? Style::noteFillHovered : Style::noteFill).withAlpha(alpha);
    // The image gets one pixel per physical pixel: a box 40 wide at scale 1.5 needs an image 60
    // wide.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Velocity enters the look through the fill's alpha, hover and selection through the two
    // colours. Anything else that changes the drawing must be added to the look, or boxes would
    // share a wrong image.
    const NoteImageCache::Look look { juce::roundToInt(static_cast<float>(getWidth()) * scale),
                                      juce::roundToInt(static_cast<float>(getHeight()) * scale),
                                      fill.getARGB(),
                                      outline.getARGB(),
                                      radius,
                                      scale };
    images.draw(g, look,
                [&](juce::Graphics& imageGraphics)
                {
                    imageGraphics.setColour(fill);
                    paintShape(imageGraphics, outline, radius);
                });
}
} // namespace Kesh::GUI::Plugins::VelorinArp
