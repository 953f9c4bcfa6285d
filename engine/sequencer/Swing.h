#pragma once

#include "engine/sequencer/NoteEvents.h"

namespace Kesh::Sequencer
{
// How compilation warps time: the middle of every swing period moves to `amount` (0..1 of the
// period); the period boundaries stay. An amount of 0.5 leaves every time bit-for-bit unchanged.
struct SwingSettings
{
    double amount = 0.5;
    // Beats.
    double period = 1.0;

    // From the normalised "Swing" value (0 is -200 %, 0.5 is 0 %, 1 is +200 %) and the index of
    // the "SwingRef" choice (0 "1/8", 1 "1/4", 2 "1/2"). The amount is kept well inside (0, 1)
    // so that the warp curve never degenerates.
    static SwingSettings fromParameters(float normalisedSwing, float referenceIndex);
};

// Warps the start and the end of every note, play-head entry and marker by the swing curve, each
// inside its own period; lengths are measured between the warped points and never go below 0.
void applySwingWarp(NoteEvents& events, const SwingSettings& swing);
} // namespace Kesh::Sequencer
