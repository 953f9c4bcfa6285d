/*
 * Turns stage times into per-sample level steps and moves the envelope between stages on note
 * events and parameter changes. Note events pick the stage and starting level; getNextSample then
 * walks the level by the rates computed here. A rate of 0 or less marks a stage to skip, and
 * transitions test for that before entering one. The hold is counted only while sustaining, so
 * attack and decay time does not use it up.
 */
#include "audio/synth/ADSR.h"

namespace Kesh::Audio
{
ADSR::ADSR(float attackSeconds,
           float holdSeconds,
           float decaySeconds,
           float sustainLevel,
           float releaseSeconds,
           bool holdOnlyToUse,
           double sampleRateToUse) noexcept
    : attack(attackSeconds),
      hold(holdSeconds),
      decay(decaySeconds),
      sustain(sustainLevel),
      release(releaseSeconds),
      holdOnly(holdOnlyToUse),
      sampleRate(sampleRateToUse)
{
    recalculateRates();
}

void ADSR::setParameters(float attackSeconds,
                         float holdSeconds,
                         float decaySeconds,
                         float sustainLevel,
                         float releaseSeconds,
                         bool holdOnlyToUse) noexcept
{
    // The sustain stage reads its level directly, so a new one is heard there at once, while the
    // rates stay old until recalculateRates.
    attack = attackSeconds;
    hold = holdSeconds;
    decay = decaySeconds;
    sustain = sustainLevel;
    release = releaseSeconds;
    holdOnly = holdOnlyToUse;
}

float ADSR::rateFrom(double distance, float seconds) const noexcept
{
    // The negative result also covers an unset sample rate, so no division by zero occurs.
    if (seconds <= 0.0f || sampleRate <= 0.0)
        return -1.0f;

    // A distance of 1 over 0.01 s at 44100 Hz is 441 steps of about 0.00227. A distance of 0 gives
    // rate 0, so a sustain level of 1 skips the decay.
    return (float) (distance / ((double) seconds * sampleRate));
}

void ADSR::recalculateRates() noexcept
{
    attackRate = rateFrom(1.0, attack);
    decayRate = rateFrom(1.0 - (double) sustain, decay);

    // Recomputing a running release from the sustain level would make a note released during its
    // attack or decay (above or below the sustain level) take a different time than the release time.
    releaseRate = rateFrom(state == releaseState ? (double) releaseStartLevel : (double) sustain, release);
    holdSamples = (int32_t) (sampleRate * (double) hold);

    // A stage whose rate has just become -1 must be left here: an attack stepped by it would fall
    // on each sample and never reach 1.
    switch (state)
    {
        case attackState:
            if (attackRate <= 0.0f)
                state = decayRate > 0.0f ? decayState : sustainState;
            break;

        case decayState:
            // A sustain level raised to or above the falling level ends the decay early.
            if (decayRate <= 0.0f || level <= sustain)
                state = sustainState;
            break;

        case sustainState:
            // A released note waiting out its hold ends here if the hold was shortened below the
            // count reached.
            if (! noteHeld && holdCounter >= holdSamples)
            {
                if (releaseRate > 0.0f)
                    startRelease(sustain);
                else
                    becomeIdle();
            }
            break;

        case releaseState:
            if (releaseRate <= 0.0f)
                becomeIdle();
            break;

        default:
            break;
    }
}

void ADSR::startRelease(float fromLevel) noexcept
{
    // Remembered so that recalculateRates derives the same slope in mid-release.
    releaseStartLevel = fromLevel;
    releaseRate = rateFrom((double) fromLevel, release);
    state = releaseState;
}

void ADSR::becomeIdle() noexcept
{
    state = idle;
    holdCounter = 0;
    level = 0.0f;
    noteHeld = false;
}

void ADSR::noteOn() noexcept
{
    if (noteHeld && state != idle && ! holdOnly)
    {
        if (release > 0.0f)
            releaseRate = rateFrom((double) level, release);
        else if (holdCounter >= holdSamples)
            level = 0.0f;
    }

    noteHeld = true;
    holdCounter = 0;

    // The level is not reset, so a retrigger at 0.5 climbs from there and peaks in half the attack
    // time.
    if (attackRate > 0.0f)
    {
        state = attackState;
    }
    else if (decayRate > 0.0f)
    {
        level = 1.0f;
        state = decayState;
    }
    else
    {
        level = sustain;
        state = sustainState;
    }
}

void ADSR::noteOff() noexcept
{
    // With holdOnly the key release does not cut the envelope short; the hold count ends it.
    if (state != idle && noteHeld && ! holdOnly)
    {
        if (holdCounter < holdSamples)
        {
            // The rest of the hold time plays at the sustain level, then the release starts from there.
            state = sustainState;
            releaseRate = rateFrom((double) level, release);
        }
        else if (release <= 0.0f)
        {
            becomeIdle();
        }
        else
        {
            startRelease(level);
        }
    }

    noteHeld = false;
}

} // namespace Kesh::Audio
