#include "plugin/presets/Param.h"

#include "plugin/presets/Base.h"
#include "plugin/presets/PresetList.h"

#include <cmath>

namespace Kesh::Presets
{
Param::Param(Base& presetToUse) : preset(presetToUse)
{
}

float Param::getValue() const
{
    const auto& list = preset.getList();
    const auto n = (int) list.entries.size();
    const auto current = list.findCurrent();
    if (n == 0 || current < 0)
        return -1.0f;
    if (n == 1)
        return 0.0f;
    return (float) current / (float) (n - 1);
}

juce::String Param::getCurrentText() const
{
    return preset.dirty ? preset.name + "*" : preset.name;
}

void Param::setValueNotifyingHost(float value)
{
    const auto& list = preset.getList();
    const auto n = (int) list.entries.size();
    if (n == 0)
        return;

    // The integer part of n * value, taken modulo n in floating point so that no value overflows;
    // a negative value (or NaN) selects the last entry.
    const auto scaled = std::trunc((double) n * (double) value);
    int k = n - 1;
    if (value != 1.0f && scaled >= 0.0)
        k = (int) std::fmod(scaled, (double) n);
    const auto file = list.entries[(size_t) k].file;
    preset.loadFromFile(file);
}

void Param::step(int offset)
{
    const auto& list = preset.getList();
    const auto n = (int) list.entries.size();
    if (n == 0)
        return;

    const auto target = list.findCurrent() + offset;
    const auto file = list.entries[(size_t) (target < 0 ? n - 1 : target % n)].file;
    preset.loadFromFile(file);
}
} // namespace Kesh::Presets
