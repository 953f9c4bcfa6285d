/*
 * Keeps a lowest and a highest octave at least one apart when either is edited, and publishes them
 * to the audio thread as one shifted pair. Each control is a limit parameter wrapped in two
 * connectors; a change through the outer one ends in the callback that moves the opposite limit if
 * needed and publishes. Loading goes around the controls: it clamps the values and publishes
 * directly.
 */
#include "engine/product/ui/OctaveRange.h"

#include "framework/parameters/IntLike.h"
#include "framework/reflection/Reflector.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
ConnectedIntParam::ConnectedIntParam(const Parameters::Connector& target, const CallbackFunc& onSetToUse)
    : UpdatingConnector(target, onSetToUse), onSet(onSetToUse)
{
}

void ConnectedIntParam::setFromText(const juce::String& text)
{
    UpdatingConnector::setFromText(text);
    onSet();
}

namespace
{
// One limit, whose default is the limit of a new state.
class OctaveLimit : public Parameters::IntRef<int>
{
public:
    OctaveLimit(int& value, int lowest, int highest, int defaultOctaveToUse)
        : IntRef<int>(value, juce::Range<float>((float) lowest, (float) highest)), defaultOctave(defaultOctaveToUse)
    {
    }

    float getDefaultValue() const override { return getRange().convertTo0to1((float) defaultOctave); }

    // Every octave of the range, the upper end included, each entry's text its value; the
    // integers' default menu lists only the indices 0 to (end - start - 1).
    MenuItems::Item getMenuChoices() override
    {
        MenuItems::Item menu { juce::String() };
        const auto lowest = (int) range.getStart();
        const auto highest = (int) range.getEnd();
        for (int octave = lowest; octave <= highest; ++octave)
        {
            MenuItems::Item item;
            item.name = juce::String(octave);
            // The entries capture this limit by plain pointer, so the menu must not be used after
            // the limit is gone.
            item.isSelected = [this, octave] { return getInt() == octave; };
            item.func = [this, octave] {
                beginGesture();
                setInt(octave);
                endGesture();
            };
            menu.subItems.push_back(std::move(item));
        }
        return menu;
    }

private:
    int defaultOctave;
};

Parameters::Connector makeControl(int& value, int lowest, int highest, int defaultOctave, const CallbackFunc& onSet)
{
    const Parameters::Connector target(
        std::shared_ptr<Parameters::Parameter>(std::make_shared<OctaveLimit>(value, lowest, highest, defaultOctave)));
    return Parameters::Connector(std::shared_ptr<Parameters::Parameter>(std::make_shared<ConnectedIntParam>(target, onSet)));
}
} // namespace

Parameters::Connector OctaveRange::getMinParam()
{
    // The callback holds a plain pointer to this object, which must outlive the connector.
    return makeControl(min, lowestMin, highestMin, lowestMin, [this] { minChanged(); });
}

Parameters::Connector OctaveRange::getMaxParam()
{
    return makeControl(max, lowestMax, highestMax, highestMax, [this] { maxChanged(); });
}

void OctaveRange::minChanged()
{
    // With min set to 4 and max at 2, max becomes 5. As the control keeps min at 5 or below, this
    // can't lift max past 6.
    max = std::max(max, min + 1);
    publishRange();
}

void OctaveRange::maxChanged()
{
    // Setting max to 0 with min at 3 pulls min down to -1, its lowest value.
    min = std::min(min, max - 1);
    publishRange();
}

void OctaveRange::publishRange()
{
    // A loaded min of 3 with a max of 1 gives {5, 5}, so high never falls below low.
    range.exchange(Pair { min + 2, std::max(max + 2, min + 2) });
}

void OctaveRange::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "Min", min);
    Reflector::addValue(reflector, "Max", max);
    if (! reflector.isLoading())
        return;

    min = std::clamp(min, lowestMin, highestMin);
    max = std::clamp(max, lowestMax, highestMax);
    publishRange();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
