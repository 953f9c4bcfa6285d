/*
 * Ties a bar's numerator and denominator parameters to one callback each, which notifies listeners
 * and then reports the old and new bar.
 */
#include "engine/sequencer/modifiers/BarParams.h"

namespace Kesh::Sequencer::Modifiers
{
// `previous` is declared first, so it is already set when both callbacks copy the pointer.
BarParams::BarParams(MusicalTime& time, Bar& bar)
    : previous(std::make_shared<Bar>(bar)),
      num(bar.num, makeCallback(time, bar, previous)),
      denum(bar.denum, makeCallback(time, bar, previous))
{
}

CallbackFunc BarParams::makeCallback(MusicalTime& time, Bar& bar, const std::shared_ptr<Bar>& previous)
{
    return [&time, &bar, previous]
    {
        time.barsEdited.call();
        time.changed.call();

        // Matched by address, since several bars may hold equal values.
        int index = -1;
        for (std::size_t i = 0; i < time.bars.size(); ++i)
            if (&time.bars[i] == &bar)
                index = static_cast<int>(i);

        const Bar current = bar;
        time.onBarChange(index, *previous, current);
        *previous = current;
    };
}
} // namespace Kesh::Sequencer::Modifiers
