/*
 * Implements the two tick lists on a shared base. TickList turns clicks and the return key into
 * toggle calls and draws the tick boxes and the empty message; ChannelSelector and MidiSelector
 * supply the rows and say what a toggle does. Neither stores its ticks: painting and toggling both
 * ask the device manager, so only the row names are cached and need a refresh when devices change.
 */
#include "standalone/settings/ChannelLists.h"

#include "standalone/settings/SettingsTexts.h"

namespace Kesh::GUI::Standalone::Settings
{
namespace
{
const juce::Colour emptyMessageColour { 0xff808080 };
} // namespace

void drawRowText(juce::Graphics& g, juce::Component& owner, const juce::String& text, juce::Rectangle<int> bounds, bool ticked)
{
    // Font and dimming follow from the row: a 20 pixel row gets 12 pixel text, and an unticked one
    // keeps 60 percent of the colour's alpha.
    auto colour = owner.findColour(juce::ListBox::textColourId, true);
    colour = colour.withMultipliedAlpha(ticked ? 1.0f : 0.6f);

    juce::AttributedString attributed;
    attributed.append(text, juce::Font((float) bounds.getHeight() * 0.6f), colour);
    attributed.setJustification(juce::Justification::centredLeft);
    attributed.setWordWrap(juce::AttributedString::none);

    juce::TextLayout layout;
    layout.createLayout(attributed, (float) bounds.getWidth(), (float) bounds.getHeight());
    layout.draw(g, bounds.toFloat());
}

//==================================================================================================
TickList::TickList(const juce::String& message) : juce::ListBox({}, nullptr), emptyMessage(message)
{
}

void TickList::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ListBox::backgroundColourId));
    // With rows present, they cover the background, so the message is drawn only for an empty
    // list.
    if (getNumRows() > 0)
        return;
    g.setColour(emptyMessageColour);
    g.setFont((float) getRowHeight() * 0.5f);
    g.drawText(emptyMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
}

void TickList::colourChanged()
{
    juce::ListBox::colourChanged();
    // The list box makes its viewport as opaque as its background, yet the viewport paints
    // nothing: the clip left for paint would then exclude the whole inside, message and background
    // alike. The list itself stays opaque; its rows draw over what paint leaves.
    getViewport()->setOpaque(false);
}

void TickList::paintTick(juce::Graphics& g, int height, bool ticked)
{
    // The box ends at x = height and is three quarters of the height wide. In a 20 pixel row it is
    // 15 wide, from x 5 to 20, with 2.5 above and below; the row text starts 5 further on, at 25.
    const auto x = height;
    const auto t = (float) height * 0.75f;
    getLookAndFeel().drawTickBox(g, *this, (float) x - t, ((float) height - t) * 0.5f, t, t, ticked, true, true, false);
}

void TickList::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    selectRow(row);
    // The tick column is as wide as a row is high, matching paintTick. Clicks further right only
    // select.
    if (event.x < getRowHeight())
        toggle(row);
}

void TickList::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    toggle(row);
}

void TickList::returnKeyPressed(int row)
{
    toggle(row);
}

//==================================================================================================
ChannelSelector::ChannelSelector(const AudioDeviceSetupDetails& setupToUse, int kindToShow, const juce::String& message)
    : TickList(message), setup(setupToUse), kind(kindToShow)
{
    refreshChannels();
    // The base is built with no model because the row methods belong to this class; the model is
    // set here, once the items exist.
    setModel(this);
    setOutlineThickness(1);
}

void ChannelSelector::refreshChannels()
{
    items.clear();
    // With no device open the list stays empty and shows its message.
    if (auto* device = setup.manager->getCurrentAudioDevice())
        items = channelRows(kind == inputChannels ? device->getInputChannelNames() : device->getOutputChannelNames(), setup.stereoPairs);
    updateContent();
    repaint();
}

int ChannelSelector::bestHeight(int preferredHeight)
{
    // Whole rows only, and at least two. With 22 pixel rows, ten items and 100 preferred, 100 / 22
    // gives 4 rows, so 88 plus the outline of 2 makes 90; an empty list gets 46.
    const auto rows = items.size() < 2 ? 2 : juce::jmin(juce::jmax(2, preferredHeight / getRowHeight()), items.size());
    return getRowHeight() * rows + 2 * getOutlineThickness();
}

bool ChannelSelector::isTicked(int row) const
{
    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& channels = kind == inputChannels ? config.inputChannels : config.outputChannels;
    // Row 1 stands for channels 2 and 3, and one of them being on is enough. Bits beyond the
    // highest set one read as off, so a last row with a single channel works too.
    if (setup.stereoPairs)
        return channels[2 * row] || channels[2 * row + 1];
    return channels[row];
}

void ChannelSelector::toggle(int row)
{
    if (! juce::isPositiveAndBelow(row, items.size()))
        return;

    // This is a copy: nothing reaches the device until setAudioDeviceSetup is called below.
    auto config = setup.manager->getAudioDeviceSetup();
    auto& channels = kind == inputChannels ? config.inputChannels : config.outputChannels;
    const auto minNumber = kind == inputChannels ? setup.minInputs : setup.minOutputs;
    const auto maxNumber = kind == inputChannels ? setup.maxInputs : setup.maxOutputs;

    // With the default flag left on, the manager would choose the channels itself and ignore the
    // edited bits. Only the flag for this list's direction is cleared.
    if (kind == inputChannels)
        config.useDefaultInputChannels = false;
    else
        config.useDefaultOutputChannels = false;

    if (setup.stereoPairs)
        flipPair(channels, row, minNumber, maxNumber);
    else
        flipBit(channels, row, minNumber, maxNumber);

    setup.manager->setAudioDeviceSetup(config, true);
}

int ChannelSelector::getNumRows()
{
    return items.size();
}

void ChannelSelector::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool)
{
    // A list box may ask for rows past the last item to fill its area.
    if (! juce::isPositiveAndBelow(row, items.size()))
        return;
    g.fillAll(findColour(juce::ListBox::backgroundColourId));
    const auto ticked = isTicked(row);
    paintTick(g, height, ticked);
    const auto x = height;
    drawRowText(g, *this, items[row], { x + 5, 0, width - x - 5, height }, ticked);
}

//==================================================================================================
MidiSelector::MidiSelector(juce::AudioDeviceManager& manager, const juce::String& message)
    : TickList(message), deviceManager(manager)
{
    refreshInputs();
    setModel(this);
    setOutlineThickness(1);
}

void MidiSelector::refreshInputs()
{
    // The constructor runs this before a replacement can be assigned, so it lists the system's
    // inputs; a replacement counts from the next call. The caller must update the list's content
    // afterwards.
    items = availableInputs ? availableInputs() : juce::MidiInput::getAvailableDevices();
}

int MidiSelector::bestHeight(int preferredHeight)
{
    const auto rh = getRowHeight();
    const auto o = getOutlineThickness();
    // At least two rows, otherwise the full list up to the preferred height. With 22 pixel rows
    // and 192 preferred, no items give 46, three give 68 and ten give 192, which may cut a row.
    return juce::jmax(rh * 2 + 2 * o, juce::jmin(rh * items.size() + 2 * o, preferredHeight));
}

void MidiSelector::toggle(int row)
{
    if (! juce::isPositiveAndBelow(row, items.size()))
        return;
    // Copied, so the identifier stays valid even if the callback leads to items being replaced.
    const auto identifier = items.getReference(row).identifier;
    const auto enabled = ! deviceManager.isMidiInputDeviceEnabled(identifier);
    deviceManager.setMidiInputDeviceEnabled(identifier, enabled);
    if (onToggle)
        onToggle(identifier, enabled);
    repaint();
}

int MidiSelector::getNumRows()
{
    return items.size();
}

void MidiSelector::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow(row, items.size()))
        return;
    if (selected)
        g.fillAll(findColour(juce::TextEditor::highlightColourId).withMultipliedAlpha(0.3f));
    const auto& item = items.getReference(row);
    const auto ticked = deviceManager.isMidiInputDeviceEnabled(item.identifier);
    paintTick(g, height, ticked);
    const auto x = height;
    drawRowText(g, *this, item.name, { x + 5, 0, width - x - 5, height }, ticked);
}

} // namespace Kesh::GUI::Standalone::Settings
