/*
 * Ties each storable node type to its key, one addPoly call per type. Saving and loading run
 * through the same calls in the same order, so moving a line changes which key wins when a file
 * holds several. A further node type needs a call of its own here to be stored.
 */
#include "engine/sequencer/modifiers/Holder.h"

#include "engine/sequencer/modifiers/LoopFitter.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/Pattern.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "engine/sequencer/modifiers/TimedSteps.h"
#include "framework/serializing/AddPoly.h"

namespace Kesh::Sequencer::Modifiers
{
void Holder::reflect(Reflector& reflector)
{
    // On loading, the last of these keys present wins.
    Serializing::addPoly<StepPulseSequencer>(reflector, "StepPulseSeq", *this);
    Serializing::addPoly<LoopFitter>(reflector, "LoopFitter", *this);
    Serializing::addPoly<TimedSteps>(reflector, "TimedSteps", *this);
    Serializing::addPoly<Pattern>(reflector, "Pattern", *this);
    Serializing::addPoly<NoteList>(reflector, "NoteList", *this);
}
} // namespace Kesh::Sequencer::Modifiers
