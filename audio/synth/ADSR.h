#pragma once

#include <cstdint>

namespace Kesh::Audio
{
// Attack-hold-decay-sustain-release amplitude envelope, stepped once per sample. A stage time of 0
// or less skips that stage. The sustain stage lasts at least the hold time; with holdOnly set it
// ends after the hold time even while the note is held.
//
// Everything but construction runs on the audio thread; nothing allocates.
class ADSR
{
public:
    enum State : int32_t
    {
        idle = 0,
        attackState = 1,
        decayState = 2,
        sustainState = 3,
        releaseState = 4
    };

    ADSR(float attackSeconds = 0.01f,
         float holdSeconds = 0.0f,
         float decaySeconds = 1.0f,
         float sustainLevel = 1.0f,
         float releaseSeconds = 0.1f,
         bool holdOnlyToUse = false,
         double sampleRateToUse = 44100.0) noexcept;

    // Sets the stage times and levels; call recalculateRates afterwards.
    void setParameters(float attackSeconds,
                       float holdSeconds,
                       float decaySeconds,
                       float sustainLevel,
                       float releaseSeconds,
                       bool holdOnlyToUse) noexcept;

    // Stores the rate only; recalculateRates makes it take effect.
    void setSampleRate(double newRate) noexcept { sampleRate = newRate; }

    // Turns the stage times into per-sample steps and leaves any stage that can no longer run.
    // Safe to call every block: a release in progress keeps the length it was given from the level
    // at which it started.
    void recalculateRates() noexcept;

    void noteOn() noexcept;
    void noteOff() noexcept;

    float getNextSample() noexcept;

    // Whether the next samples all stay at the sustain level until a note event or a parameter
    // change: the sustain stage while the note is held (and the stage does not end by itself).
    bool isSustaining() const noexcept { return state == sustainState && noteHeld && ! holdOnly; }
    // While sustaining: what n calls of getNextSample would do (each returns `sustain`).
    void skipSustain(int numSamples) noexcept
    {
        holdCounter += numSamples;
        level = sustain;
    }

    bool isIdle() const noexcept { return state == idle; }
    State getState() const noexcept { return (State) state; }
    float getLevel() const noexcept { return level; }
    bool isNoteHeld() const noexcept { return noteHeld; }
    double getSampleRate() const noexcept { return sampleRate; }

    float getAttackRate() const noexcept { return attackRate; }
    float getDecayRate() const noexcept { return decayRate; }
    float getReleaseRate() const noexcept { return releaseRate; }

    int32_t state = idle;
    float attack;
    float hold;
    float decay;
    float sustain;
    float release;
    bool holdOnly;
    bool noteHeld = false;
    double sampleRate;
    int32_t holdSamples = 0;
    int32_t holdCounter = 0;
    float level = 0.0f;
    float attackRate = -1.0f;
    float decayRate = -1.0f;
    float releaseRate = -1.0f;

private:
    // The level a release (running or about to run from the sustain stage) falls from; its rate is
    // always this level over the release time, so the release lasts the release time.
    float releaseStartLevel = 0.0f;

    float rateFrom(double distance, float seconds) const noexcept;
    void startRelease(float fromLevel) noexcept;
    void becomeIdle() noexcept;
};
// Inline: the voices call it for every sample of every stage but the sustain.
inline float ADSR::getNextSample() noexcept
{
    switch (state)
    {
        case attackState:
            level += attackRate;

            if (level >= 1.0f)
            {
                level = 1.0f;
                state = decayRate > 0.0f ? decayState : sustainState;
                return 1.0f;
            }

            return level;

        case decayState:
            level -= decayRate;

            if (level <= sustain)
            {
                level = sustain;
                state = sustainState;
                return sustain;
            }

            return level;

        case sustainState:
            ++holdCounter;
            level = sustain;

            if ((noteHeld && ! holdOnly) || holdCounter < holdSamples)
                return sustain;

            noteHeld = false;

            if (rateFrom((double) sustain, release) > 0.0f)
            {
                startRelease(sustain);
                return sustain;
            }

            becomeIdle();
            return 0.0f;

        case releaseState:
            level -= releaseRate;

            if (level > 0.0f)
                return level;

            becomeIdle();
            return 0.0f;

        default:
            return 0.0f;
    }
}
} // namespace Kesh::Audio
