#pragma once

#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/MusicalTimeParam.h"

#include <memory>

namespace Kesh::Sequencer::Modifiers
{
// The editor's parameters for one bar of a MusicalTime. After either parameter writes the bar it
// calls `barsEdited`, then `changed`, then the owner's `onBarChange` with the bar's index (-1 when
// it is no longer in the list), its value before the edit and its value now. The bar and the time
// must outlive this object. Message thread only.
class BarParams
{
public:
    BarParams(MusicalTime& time, Bar& bar);

    BarParams(const BarParams&) = delete;
    BarParams& operator=(const BarParams&) = delete;

    // The bar's last known value, shared by both parameters' callbacks, so that a numerator edit
    // followed by a denominator edit reports the new numerator in the second `previous`.
    std::shared_ptr<Bar> previous;
    NumParam num;
    DenumParam denum;

private:
    static CallbackFunc makeCallback(MusicalTime& time, Bar& bar, const std::shared_ptr<Bar>& previous);
};
} // namespace Kesh::Sequencer::Modifiers
