/*
 * Supplies the default behaviour behind the common parameter interface, together with the number
 * parsing it relies on. Writes fall through a chain, setIndex to setPlainValue to setValue to
 * setValueNotifyingHost, with setFromText joining at the plain value and setBool going straight to
 * the end. Reads of the index and current text go through getPlainValue to getValue. Plain and
 * normalised values are therefore the same until a kind overrides the plain pair.
 */
#include "framework/parameters/Parameter.h"

#include "framework/reflection/Reflector.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Kesh::Parameters
{
juce::String numberText(double value)
{
    return juce::String(value);
}

double leadingNumber(const juce::String& text)
{
    // Not JUCE's reader: it adds up a long exponent in an int past its range. Leading blanks and a
    // plus sign are passed over as it does; past the range the number is infinite or zero.
    const auto utf8 = text.toStdString();
    const auto* begin = utf8.data();
    const auto* end = begin + utf8.size();
    while (begin != end && juce::CharacterFunctions::isWhitespace(*begin))
        ++begin;
    // from_chars rejects a leading plus, so it is skipped here. In "+-5" it is kept, which makes
    // the text read as 0 instead of -5.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-')
        ++begin;

    double value = 0.0;
    const auto [last, error] = std::from_chars(begin, end, value);
    if (error == std::errc::result_out_of_range)
    {
        // from_chars leaves value unset when out of range, so the result is chosen from the
        // matched text: "1e-999" gives 0 and "-1e999" gives minus infinity.
        const auto* exponent = std::find_if(begin, last, [](char c) { return c == 'e' || c == 'E'; });
        const auto tiny = exponent != last && exponent + 1 != last && exponent[1] == '-';
        const auto negative = *begin == '-';
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    // Text after the number is ignored, so "-6 dB" gives -6.
    return error == std::errc() ? value : 0.0;
}

void Parameter::setValue(float value)
{
    setValueNotifyingHost(value);
}

void Parameter::setPlainValue(float value)
{
    setValue(value);
}

void Parameter::setBool(bool value)
{
    setValueNotifyingHost(value ? 1.0f : 0.0f);
}

void Parameter::reflect(Reflector& reflector)
{
    if (reflector.isLoading())
    {
        juce::String text;
        Reflector::addValue(reflector, "value", text);
        setFromText(text);
    }
    else
    {
        auto text = getCurrentText();
        Reflector::addValue(reflector, "value", text);
    }
}

juce::String Parameter::getName() const
{
    return {};
}

juce::String Parameter::getText(float value) const
{
    return numberText(value);
}

juce::String Parameter::getCurrentText() const
{
    return numberText(getPlainValue());
}

juce::String Parameter::getTextForIndex(int index) const
{
    if (! isDiscrete())
        return {};
    // With 4 steps, index 1 asks for the text of 0.25.
    return getText((float) index / (float) getNumSteps());
}

void Parameter::setFromText(const juce::String& text)
{
    setPlainValue((float) leadingNumber(text));
}

void Parameter::setIndex(int index)
{
    setPlainValue((float) index);
}

MenuItems::Item Parameter::getMenuChoices()
{
    MenuItems::Item menu { juce::String() };
    // Without this return the loop below would count up to continuousSteps, the largest int.
    if (! isDiscrete())
        return menu;

    // The step count is asked again before every entry: a kind may change it while listing.
    for (int i = 0; i < getNumSteps(); ++i)
    {
        MenuItems::Item item;
        item.name = getTextForIndex(i);
        // Both lambdas capture this, so the parameter must outlive the menu.
        item.isSelected = [this, i] { return getIndex() == i; };
        item.func = [this, i] {
            beginGesture();
            setIndex(i);
            endGesture();
        };
        menu.subItems.push_back(std::move(item));
    }
    return menu;
}

float Parameter::getPlainValue() const
{
    return getValue();
}

int Parameter::getIndex() const
{
    // Truncates towards zero, so a plain value of 2.9 is index 2.
    return (int) getPlainValue();
}

bool Parameter::getBool() const
{
    return getValue() > 0.5f;
}

bool Parameter::isHostParameter() const
{
    return false;
}

bool Parameter::isDiscrete() const
{
    return false;
}

int Parameter::getNumSteps() const
{
    return continuousSteps;
}

float Parameter::getDefaultValue() const
{
    return 0.0f;
}
} // namespace Kesh::Parameters
