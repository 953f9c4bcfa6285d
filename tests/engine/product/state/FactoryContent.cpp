/*
 * Builds the factory presets and sounds from tables in code and packs them into zip archives. For
 * a preset, the run, mask and stabs helpers turn short descriptions into pulses, which are written
 * into a new State; for a sound, the values of a SoundSpec are set on the parameters of a new
 * SynthPreset. Both are then turned into file bytes by presetBytes, and makeArchive stores the
 * resulting entries under their paths. The preset ids and the archive's entry times come from one
 * fixed time instead of the clock. The last two functions only name the archives' places in the
 * source tree; nothing here writes to them.
 */
#include "FactoryContent.h"

#include "engine/product/state/State.h"
#include "plugin/presets/PresetFile.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace Kesh::Testing::FactoryContent
{
namespace
{
using Audio::ParamHolderBase;
using Audio::Plugins::VelorinArp::Pattern;
using Audio::Plugins::VelorinArp::State;
using Audio::Plugins::VelorinArp::SynthParams;
using Audio::Plugins::VelorinArp::SynthPreset;

// The month counts from 0 and the last argument asks for local time, so this is noon in the
// machine's own time zone.
const juce::Time& fixedTime()
{
    static const juce::Time time(2025, 0, 1, 12, 0, 0, 0, true);
    return time;
}

// ---- Arpeggiator patterns -------------------------------------------------------------------
// Rows: 64 is the lowest held note, 65 the next and so on upwards; 63 is the highest held note an
// octave down. With a triad, 61 / 64 / 67 are the root an octave apart.

struct Pulse
{
    // Start, counted from 0 in cells of the pattern's grid.
    int cell;
    // Length in cells; fractions are allowed, and a value below 1 leaves a gap before the next
    // cell.
    double cells;
    int row;
    float velocity;
};

// A pattern in cells, before applyPattern turns it into fractions of its whole length.
struct PatternSpec
{
    juce::String name;
    // Number of cells in the whole pattern, not in a beat. Over one 4/4 bar, 16 cells are
    // sixteenths, 12 are eighth triplets and 8 are eighths.
    int grid = 16;
    std::vector<Pulse> pulses;
    // The helpers below leave this at 1. The grid spans the whole pattern, so more bars would
    // stretch the cells rather than add any.
    int bars = 1;
};

constexpr float normal = 0.8f;
constexpr float accent = 1.0f;
constexpr float soft = 0.55f;
constexpr float ghost = 0.35f;

// One note per cell, the rows in turn; accents on every beat when asked.
PatternSpec run(const juce::String& name, std::vector<int> rows, int grid, double gate, bool accents = false)
{
    PatternSpec spec { name, grid, {} };
    // A beat is a quarter of the grid: 4 cells of 16, 3 of 12, 2 of 8. The lower bound of 1 keeps
    // the modulo below from dividing by zero on grids of fewer than 4 cells.
    const auto cellsPerBeat = std::max(1, grid / 4);
    for (int cell = 0; cell < grid; ++cell)
    {
        // With accents on, the cells between the beats drop to soft, not to normal, so the
        // contrast is larger than the accent alone would give.
        const auto velocity = accents ? (cell % cellsPerBeat == 0 ? accent : soft) : normal;
        // The rows start over when they run out: four rows fill 16 cells four times, while six
        // rows fill 12 cells twice. The list must not be empty, as its size is the divisor.
        spec.pulses.push_back({ cell, gate, rows[(size_t) cell % rows.size()], velocity });
    }
    return spec;
}

// A mask over the cells: 'X' accented, 'x' normal, 'g' ghost, '.' rest. Each hit plays every row
// of `chord` (a chord) or, with `cycle`, the next row of it (a figure).
PatternSpec mask(const juce::String& name, const std::string& hits, std::vector<int> chord, double gate, bool cycle = false)
{
    // Each character is one cell, so the length of the string sets the grid: 16 characters make
    // sixteenths and 8 make eighths. A character too many or too few changes the timing of the
    // whole pattern.
    PatternSpec spec { name, (int) hits.size(), {} };
    // Counts hits, not cells, so a rest does not use up a row of the figure.
    size_t next = 0;
    for (int cell = 0; cell < (int) hits.size(); ++cell)
    {
        const auto c = hits[(size_t) cell];
        if (c == '.')
            continue;
        // Whatever is not '.', 'X' or 'g' counts as a normal hit, so a mistyped character sounds
        // instead of being reported.
        const auto velocity = c == 'X' ? accent : (c == 'g' ? ghost : normal);
        // With cycle, "X.xxX" over rows 61, 64, 67 plays 61 at cell 0, 64 at cell 2, 67 at cell 3
        // and 61 again at cell 4. Without it, every hit plays all three rows.
        if (cycle)
            spec.pulses.push_back({ cell, gate, chord[next++ % chord.size()], velocity });
        else
            for (auto row : chord)
                spec.pulses.push_back({ cell, gate, row, velocity });
    }
    return spec;
}

// Chords at the given cells, each `cells` long.
PatternSpec stabs(const juce::String& name, int grid, std::vector<std::pair<int, double>> hits, std::vector<int> chord = { 64, 65, 66 })
{
    PatternSpec spec { name, grid, {} };
    // Only a chord on cell 0 is accented. The pair { 3, 1.5 } on a grid of 16 starts at 3/16 of
    // the pattern and lasts 1.5/16, so lengths may reach past the next cell.
    for (const auto& [cell, cells] : hits)
        for (auto row : chord)
            spec.pulses.push_back({ cell, cells, row, cell == 0 ? accent : normal });
    return spec;
}

struct PresetSpec
{
    // Used twice: in full as the entry's path in the archive, and its file name without the
    // extension as the preset's name.
    juce::String path;
    float bpm;
    // This and swingRef are the parameters' display texts, not numbers. They go through setText,
    // which throws if the parameter does not show the same text afterwards.
    juce::String swing;
    juce::String swingRef;
    std::vector<PatternSpec> patterns;
};

const std::vector<int> up { 64, 65, 66, 67 };
const std::vector<int> down { 67, 66, 65, 64 };
// The top and bottom rows appear once each, so when the eight rows repeat, 65 leads back to 64
// without playing a turning note twice.
const std::vector<int> upDown { 64, 65, 66, 67, 68, 67, 66, 65 };
const std::vector<int> triad { 64, 65, 66 };
// The triad with 61 below it, which is the root an octave down when three notes are held.
const std::vector<int> fullChord { 61, 64, 65, 66 };

// Every preset lists eight patterns. makePresets asserts that this equals the number of patterns
// in a new State, so adding or removing a line in one preset breaks that match.
std::vector<PresetSpec> presetSpecs()
{
    // The last number of a run or mask is the gate, the share of its cell that a note fills: 0.4
    // is staccato, 0.9 leaves a small gap and 1.0 reaches right up to the next cell.
    return {
        { "WELCOME.json", 120.0f, "0%", "1/4",
          { run("Up", up, 16, 0.9),
            run("Down", down, 16, 0.9),
            run("Up Down", upDown, 16, 0.9),
            stabs("Chord Eighths", 8, { { 0, 0.5 }, { 1, 0.5 }, { 2, 0.5 }, { 3, 0.5 }, { 4, 0.5 }, { 5, 0.5 }, { 6, 0.5 }, { 7, 0.5 } }),
            run("Octave Run", { 58, 61, 64, 67 }, 16, 0.9),
            mask("Gated Chords", "X..x..x.X..x.x..", triad, 0.6),
            run("Triplet Climb", { 64, 65, 66, 67, 68, 69 }, 12, 0.9),
            run("Root Pedal", { 64, 66, 64, 67, 64, 66, 64, 65 }, 16, 0.5) } },

        { "Basics/Up.json", 120.0f, "0%", "1/4",
          { run("Up 8ths", up, 8, 0.9),
            run("Up 16ths", up, 16, 0.9),
            run("Up Triplets", triad, 12, 0.9),
            run("Up Two Octaves", { 64, 65, 66, 67, 68, 69 }, 12, 0.9),
            run("Up Accented", up, 16, 0.9, true),
            run("Up Staccato", up, 16, 0.4),
            run("Up Legato", up, 16, 1.0),
            run("Up 32nds", up, 32, 0.8) } },

        { "Basics/Down.json", 120.0f, "0%", "1/4",
          { run("Down 8ths", down, 8, 0.9),
            run("Down 16ths", down, 16, 0.9),
            run("Down Triplets", { 66, 65, 64 }, 12, 0.9),
            run("Down Two Octaves", { 69, 68, 67, 66, 65, 64 }, 12, 0.9),
            run("Down Accented", down, 16, 0.9, true),
            run("Down Staccato", down, 16, 0.4),
            run("Down Legato", down, 16, 1.0),
            run("Down 32nds", down, 32, 0.8) } },

        { "Basics/Up Down.json", 120.0f, "0%", "1/4",
          { run("Up Down 16ths", upDown, 16, 0.9),
            run("Up Down 8ths", upDown, 8, 0.9),
            run("Up Down Triplets", { 64, 65, 66, 67, 66, 65 }, 12, 0.9),
            run("Down Up 16ths", { 67, 66, 65, 64, 63, 64, 65, 66 }, 16, 0.9),
            run("Wide Up Down", { 61, 62, 63, 64, 65, 66, 67, 66, 65, 64, 63, 62 }, 12, 0.9),
            run("Up Down Accented", upDown, 16, 0.9, true),
            run("Outside In", { 64, 67, 65, 66 }, 16, 0.9),
            run("Top Pedal", { 67, 64, 67, 65, 67, 66, 67, 65 }, 16, 0.6) } },

        { "Chords/Chord Stabs.json", 110.0f, "0%", "1/4",
          { stabs("Quarter Stabs", 16, { { 0, 2 }, { 4, 2 }, { 8, 2 }, { 12, 2 } }),
            stabs("Eighth Pulse", 8, { { 0, 0.5 }, { 1, 0.5 }, { 2, 0.5 }, { 3, 0.5 }, { 4, 0.5 }, { 5, 0.5 }, { 6, 0.5 }, { 7, 0.5 } }),
            stabs("Offbeats", 16, { { 2, 1.5 }, { 6, 1.5 }, { 10, 1.5 }, { 14, 1.5 } }),
            stabs("Charleston", 16, { { 0, 3 }, { 6, 2 } }),
            stabs("Clave", 16, { { 0, 1.5 }, { 3, 1.5 }, { 6, 1.5 }, { 10, 1.5 }, { 12, 1.5 } }),
            stabs("Tresillo", 16, { { 0, 2 }, { 3, 2 }, { 6, 2 }, { 8, 2 }, { 11, 2 }, { 14, 2 } }),
            stabs("Whole Notes", 1, { { 0, 0.98 } }, fullChord),
            stabs("Half Notes", 2, { { 0, 0.95 }, { 1, 0.95 } }, fullChord) } },

        { "Rhythmic/Gates.json", 124.0f, "0%", "1/4",
          { mask("Gate Straight", "XxxxXxxxXxxxXxxx", triad, 0.5),
            mask("Gate Dotted", "X..x..x..x..x.x.", triad, 0.6),
            mask("Gate Syncopated", "X.x..x.x..x.x.x.", triad, 0.6),
            mask("Gate Trance", ".xx.xx.x.xx.xx.x", triad, 0.7),
            mask("Gate Stutter", "Xxx.x.x.Xxx.x.x.", triad, 0.5),
            mask("Gate Half Time", "X.......X..x....", triad, 0.8),
            mask("Gate Build", "X...x...x.x.xxxx", triad, 0.6),
            mask("Gate Offbeat", ".x.x.x.x.x.x.x.x", triad, 0.6) } },

        { "Rhythmic/Octave Runs.json", 120.0f, "0%", "1/4",
          { run("Root Octaves Up", { 58, 61, 64, 67 }, 16, 0.9),
            run("Root Octaves Down", { 67, 64, 61, 58 }, 16, 0.9),
            run("Octave Bounce", { 61, 67 }, 16, 0.8),
            run("Octave Jump 8ths", { 64, 67 }, 8, 0.9),
            run("Low To High", { 61, 62, 63, 64, 65, 66, 67, 68, 69, 68, 67, 66, 65, 64, 63, 62 }, 16, 0.9),
            run("Octave Triplets", { 61, 64, 67 }, 12, 0.9),
            mask("Octave Gallop", "X.xxX.xxX.xxX.xx", { 61, 64, 67 }, 0.8, true),
            run("Sub Drop", { 64, 65, 66, 58 }, 16, 0.9) } },

        { "Grooves/Swung Sixteenths.json", 98.0f, "50%", "1/8",
          { run("Swung Up", up, 16, 0.8),
            run("Swung Down", down, 16, 0.8),
            run("Swung Up Down", upDown, 16, 0.8),
            mask("Swung Gates", "X.xxX.x.X.xxx.x.", triad, 0.6),
            mask("Swung Ghosts", "XgxgXgxgXgxgXgxx", triad, 0.5),
            run("Swung Octaves", { 61, 64, 67, 64 }, 16, 0.8),
            mask("Swung Figure", "X.xgx.xgX.xgx.xx", { 64, 66, 65, 67 }, 0.7, true),
            run("Swung Accents", up, 16, 0.8, true) } },

        { "Grooves/Shuffle.json", 92.0f, "100%", "1/4",
          { run("Shuffle Up", up, 8, 0.9),
            run("Shuffle Down", down, 8, 0.9),
            stabs("Shuffle Chords", 8, { { 0, 0.8 }, { 1, 0.5 }, { 2, 0.8 }, { 3, 0.5 }, { 4, 0.8 }, { 5, 0.5 }, { 6, 0.8 }, { 7, 0.5 } }),
            run("Shuffle Boogie", { 61, 64, 65, 66, 67, 66, 65, 64 }, 8, 0.9),
            mask("Shuffle Backbeat", "x.X.x.X.", triad, 0.8),
            run("Shuffle Octaves", { 61, 64 }, 8, 0.9),
            mask("Shuffle Walk", "XxxxXxxx", { 61, 62, 63, 64 }, 0.9, true),
            run("Shuffle Accents", up, 8, 0.9, true) } },

        { "Grooves/Funk.json", 104.0f, "25%", "1/8",
          { mask("Funk Chops", "X.gx.gX.g.xg.xg.", triad, 0.4),
            mask("Funk Push", "..X..x.x..X..x.g", triad, 0.5),
            mask("Funk Figure", "X.gxg.xgX.gx.gxg", { 64, 67, 66, 65 }, 0.5, true),
            mask("Funk Octaves", "X.xgX.xgX.xgX.xg", { 61, 64 }, 0.5, true),
            mask("Funk Sixteenths", "XgxgxgxgXgxgxgxg", triad, 0.35),
            mask("Funk Stabs", "X..x..x...x..x..", fullChord, 0.5),
            mask("Funk Bass Line", "X..xx.x.X..x.xx.", { 58, 61, 58, 62 }, 0.6, true),
            mask("Funk Fill", "X.xxX.xxXxxxXxxx", { 64, 65, 66, 67 }, 0.5, true) } },
    };
}

// Replaces the pattern's time signature, name, grid and pulses with those of the spec.
void applyPattern(Pattern& pattern, const PatternSpec& spec)
{
    pattern.time.bars = Sequencer::Modifiers::Bars((size_t) spec.bars, Sequencer::Modifiers::Bar { 4, 4 });
    pattern.multiply = false;

    auto& sequencer = pattern.sequencer;
    sequencer.name = spec.name;
    sequencer.grid = spec.grid;
    // Anything a new pattern already contains must go, or it would be saved along with the spec's
    // pulses.
    sequencer.pulses.clear();
    for (const auto& pulse : spec.pulses)
    {
        Sequencer::TimedEvent<Sequencer::NoteEvent> event;
        // Start and length are fractions of the whole pattern: cell 6 of 16 with a length of 2
        // cells becomes 0.375 and 0.125. The cast matters, since dividing two ints would put every
        // start at 0.
        event.time = { (double) pulse.cell / spec.grid, pulse.cells / spec.grid };
        // The row goes in unchanged; it is a position relative to the held notes, as described
        // above, not a fixed pitch.
        event.event.noteNum = pulse.row;
        event.event.velocity = pulse.velocity;
        event.enabled = true;
        sequencer.pulses.add(event);
    }
}

// Works for State and SynthPreset alike through their common base. It changes the preset it is
// given: name and id must be in place before toJson reads them. "Keys/Clav.json" yields the name
// "Clav"; the folder lives on only in the archive path.
juce::MemoryBlock presetBytes(Presets::Base& preset, const juce::String& path)
{
    // What a save writes, with the id fixed (a save stamps the time) and the name the file gives.
    preset.name = juce::File::createFileWithoutCheckingPath("/" + path).getFileNameWithoutExtension();
    preset.id = Presets::Base::makeId(fixedTime());
    return Presets::PresetFile::toBytes(preset.toJson(ReflectorBase::presetMode, ReflectorBase::filePurpose));
}

// ---- Synthesiser sounds ---------------------------------------------------------------------

void setPlain(ParamHolderBase& holder, float value)
{
    // The mapping from plain units needs the parameter's range, which only a ranged parameter has;
    // the assertion catches a holder of another kind in debug builds.
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(holder.get());
    jassert(parameter != nullptr);
    // setValue expects 0 to 1, hence the conversion. A value outside the range is moved to the
    // nearest legal one without any message, so the tables must stay within the ranges themselves.
    static_cast<juce::AudioProcessorParameter*>(parameter)->setValue(parameter->convertTo0to1(value));
}

// The volume parameters hold a gain, while the tables are written in decibels.
void setDb(ParamHolderBase& holder, float db)
{
    setPlain(holder, Audio::VolumeParameter::gainFromDecibels(db));
}

// Sets a choice by the text the parameter displays. The text is read back afterwards, so the
// spelling must match exactly, as in "1/4D" or "Hard Sync".
void setText(ParamHolderBase& holder, const juce::String& text)
{
    auto* parameter = holder.get();
    parameter->setValue(parameter->getValueForText(text));
    // A misspelt choice would silently become the first one.
    if (parameter->getCurrentValueAsText() != text)
        throw std::runtime_error("no value \"" + text.toStdString() + "\" for " + parameter->getName(100).toStdString());
}

// One oscillator in use. The tables write the fields in this order, so { "Saw", 0, -3.0f, 7 } is a
// saw at octave 0, -3 dB and tune 7.
struct Osc
{
    juce::String type;
    int octave = 0;
    float volumeDb = 0.0f;
    int tune = 0;
};

// Describes a whole sound. The defaults here are written out just like explicit values, so
// changing one alters every sound that does not set that field.
struct SoundSpec
{
    juce::String path;
    // Oscillators in slot order. Slots beyond the end of this list are switched off by applySound,
    // and entries beyond the synthesiser's own number of slots would be ignored.
    std::vector<Osc> oscillators;
    int unison = 1;
    float unisonAmount = 0.5f;
    int subOctave = -2;
    // At -100 dB the sub oscillator is practically inaudible; a sound that wants it has to raise
    // this.
    float subDb = -100.0f;
    float attack = 0.005f, decay = 1.0f, sustain = 1.0f, release = 0.01f;
    float cutoff = 8000.0f, resonance = 1.0f, keyTracking = 1.0f;
    bool filter = true;
    juce::String delayMode = "Sync";
    // Applied whatever the mode is, and so is delayTime, so each sound carries a value for both
    // kinds of delay.
    juce::String delaySync = "1/4";
    // A mix of 0 leaves the delayed sound out, so a sound needs to raise it before its other delay
    // settings can be heard.
    float delayTime = 0.1f, feedback = 0.1f, mix = 0.0f, analog = 0.5f;
};

// Each block names only what differs from the defaults of SoundSpec.
std::vector<SoundSpec> soundSpecs()
{
    SoundSpec spaceyPiano { "Basics/Spacey Piano.json", { { "E-Piano", 0, 0.0f }, { "Bell", 1, -14.0f } } };
    spaceyPiano.unison = 2;
    spaceyPiano.unisonAmount = 0.3f;
    spaceyPiano.attack = 0.005f;
    spaceyPiano.decay = 0.8f;
    spaceyPiano.sustain = 0.35f;
    spaceyPiano.release = 0.6f;
    spaceyPiano.cutoff = 6000.0f;
    spaceyPiano.resonance = 0.8f;
    spaceyPiano.delaySync = "1/4D";
    spaceyPiano.feedback = 0.35f;
    spaceyPiano.mix = 0.35f;
    spaceyPiano.analog = 0.6f;

    // Two saws at the same level and octave; only the tune of 7 on the second sets them apart.
    SoundSpec warmSaw { "Basics/Warm Saw.json", { { "Saw", 0, -3.0f }, { "Saw", 0, -3.0f, 7 } } };
    warmSaw.unison = 2;
    warmSaw.unisonAmount = 0.4f;
    warmSaw.decay = 0.6f;
    warmSaw.sustain = 0.7f;
    warmSaw.release = 0.2f;
    warmSaw.cutoff = 2500.0f;
    warmSaw.resonance = 1.2f;
    warmSaw.keyTracking = 0.5f;

    SoundSpec squarePluck { "Basics/Square Pluck.json", { { "Square", 0, -2.0f }, { "Pulse 25", 1, -12.0f } } };
    squarePluck.decay = 0.25f;
    // Close to zero, so a held note fades almost completely once the decay is over, which gives
    // the pluck.
    squarePluck.sustain = 0.005f;
    squarePluck.release = 0.15f;
    squarePluck.cutoff = 3500.0f;
    squarePluck.resonance = 1.6f;
    squarePluck.delaySync = "1/8D";
    squarePluck.feedback = 0.25f;
    squarePluck.mix = 0.2f;

    SoundSpec sineSub { "Basics/Sine And Sub.json", { { "Sine", 0, 0.0f }, { "Triangle", 1, -18.0f } } };
    sineSub.subDb = -6.0f;
    sineSub.subOctave = -1;
    sineSub.release = 0.1f;
    // Only the switch goes off. Cutoff, resonance and key tracking are still written, with their
    // default values.
    sineSub.filter = false;

    SoundSpec glassBells { "Keys/Glass Bells.json", { { "Glass", 0, -2.0f }, { "Bell", 2, -10.0f } } };
    glassBells.decay = 1.0f;
    glassBells.sustain = 0.2f;
    glassBells.release = 0.8f;
    glassBells.cutoff = 9000.0f;
    glassBells.delaySync = "1/8D";
    glassBells.feedback = 0.3f;
    glassBells.mix = 0.3f;

    SoundSpec jazzOrgan { "Keys/Jazz Organ.json", { { "Jazz", 0, -2.0f }, { "Percussive", 1, -12.0f } } };
    jazzOrgan.release = 0.05f;
    jazzOrgan.cutoff = 7000.0f;
    jazzOrgan.resonance = 0.7f;

    SoundSpec clav { "Keys/Clav.json", { { "Clav", 0, 0.0f } } };
    clav.decay = 0.35f;
    clav.sustain = 0.1f;
    clav.release = 0.08f;
    clav.cutoff = 5000.0f;
    clav.resonance = 1.8f;

    SoundSpec buzzLead { "Leads/Buzz Lead.json", { { "Buzz", 0, -4.0f }, { "Saw", 1, -10.0f } } };
    buzzLead.unison = 2;
    buzzLead.unisonAmount = 0.6f;
    buzzLead.attack = 0.01f;
    buzzLead.sustain = 0.8f;
    buzzLead.release = 0.15f;
    buzzLead.cutoff = 4500.0f;
    buzzLead.resonance = 1.4f;
    buzzLead.delaySync = "1/8";
    buzzLead.feedback = 0.2f;
    buzzLead.mix = 0.15f;

    SoundSpec syncLead { "Leads/Hard Sync.json", { { "Hard Sync", 0, -3.0f }, { "Square", -1, -12.0f } } };
    syncLead.sustain = 0.9f;
    syncLead.release = 0.1f;
    syncLead.cutoff = 6000.0f;
    syncLead.resonance = 2.0f;

    SoundSpec choirPad { "Pads/Choir Pad.json", { { "Choir", 0, -3.0f }, { "Ah", 0, -9.0f, 12 } } };
    choirPad.unison = 2;
    choirPad.unisonAmount = 0.7f;
    choirPad.attack = 0.6f;
    choirPad.decay = 1.0f;
    choirPad.sustain = 0.9f;
    choirPad.release = 1.0f;
    choirPad.cutoff = 4000.0f;
    choirPad.resonance = 0.6f;
    // The one sound here that leaves "Sync". It sets delayTime, while its delaySync stays at the
    // default "1/4".
    choirPad.delayMode = "Free";
    choirPad.delayTime = 0.45f;
    choirPad.feedback = 0.35f;
    choirPad.mix = 0.3f;

    SoundSpec velvetStrings { "Pads/Velvet Strings.json", { { "Strings", 0, -3.0f }, { "Velvet", -1, -9.0f } } };
    velvetStrings.unison = 2;
    velvetStrings.unisonAmount = 0.5f;
    velvetStrings.attack = 0.35f;
    velvetStrings.sustain = 0.85f;
    velvetStrings.release = 0.7f;
    velvetStrings.cutoff = 5000.0f;
    velvetStrings.resonance = 0.5f;
    // Raising the mix alone brings in the default delay: synced to "1/4" with a feedback of 0.1.
    velvetStrings.mix = 0.15f;

    SoundSpec subBass { "Bass/Sub Bass.json", { { "Bass", -1, 0.0f } } };
    subBass.subDb = -3.0f;
    subBass.subOctave = -2;
    subBass.decay = 0.5f;
    subBass.sustain = 0.6f;
    subBass.release = 0.05f;
    subBass.cutoff = 1200.0f;
    subBass.resonance = 1.1f;
    subBass.keyTracking = 0.3f;

    SoundSpec acidBass { "Bass/Acid Bass.json", { { "Saw", -1, -2.0f } } };
    acidBass.decay = 0.2f;
    acidBass.sustain = 0.3f;
    acidBass.release = 0.05f;
    acidBass.cutoff = 900.0f;
    acidBass.resonance = 2.8f;
    acidBass.keyTracking = 0.6f;
    acidBass.delaySync = "1/16D";
    acidBass.feedback = 0.2f;
    acidBass.mix = 0.1f;

    // A sound defined above but missing from this list is never built, and nothing reports it. The
    // order here is also the order of the entries in the archive.
    return { spaceyPiano, warmSaw, squarePluck, sineSub, glassBells, jazzOrgan, clav,
             buzzLead, syncLead, choirPad, velvetStrings, subBass, acidBass };
}

// Writes the spec to the parameters of a new sound. It throws when one of the texts does not fit
// its parameter.
void applySound(SynthParams& params, const SoundSpec& spec)
{
    auto& synth = params.synth;
    setPlain(params.unison, (float) spec.unison);
    setPlain(params.unisonAmount, spec.unisonAmount);
    setText(params.synthEnable, "On");

    // Counts over the synthesiser's slots, not the spec's list, so that the slots a sound leaves
    // out are switched off explicitly. With two oscillators listed, slots 0 and 1 are on and the
    // rest are off.
    for (int i = 0; i < Audio::WavetableSynth::OscillatorParams::numOscillators; ++i)
    {
        auto& osc = synth.oscillators[i];
        const auto used = (size_t) i < spec.oscillators.size();
        setText(osc.enable, used ? "On" : "Off");
        // The other values of an unused slot stay as a new SynthPreset has them; the list has no
        // entry to read for it.
        if (! used)
            continue;
        const auto& o = spec.oscillators[(size_t) i];
        setText(osc.type, o.type);
        setPlain(osc.octave, (float) o.octave);
        setDb(osc.volume, o.volumeDb);
        setPlain(osc.tune, (float) o.tune);
    }

    setPlain(synth.sub.subOctave, (float) spec.subOctave);
    setDb(synth.sub.subVolume, spec.subDb);

    setPlain(synth.adsr.attack, spec.attack);
    setPlain(synth.adsr.decay, spec.decay);
    setPlain(synth.adsr.sustain, spec.sustain);
    setPlain(synth.adsr.release, spec.release);

    setText(synth.filter.enable, spec.filter ? "On" : "Off");
    setPlain(synth.filter.cutoff, spec.cutoff);
    setPlain(synth.filter.resonance, spec.resonance);
    setPlain(synth.filter.keyTracking, spec.keyTracking);

    setText(synth.delay.mode, spec.delayMode);
    setText(synth.delay.timeSync, spec.delaySync);
    setPlain(synth.delay.time, spec.delayTime);
    setPlain(synth.delay.feedback, spec.feedback);
    setPlain(synth.delay.mix, spec.mix);
    setPlain(synth.delay.analog, spec.analog);
}
} // namespace

// Makes one entry per row of the preset table, in table order. A text that setText rejects ends
// the whole run with its exception.
std::vector<Entry> makePresets()
{
    std::vector<Entry> entries;
    for (const auto& spec : presetSpecs())
    {
        // A new State for each preset, so nothing set for one can leak into the next.
        State state;
        // The loop below indexes the state's patterns by the spec's count, so the two must agree.
        jassert(spec.patterns.size() == state.livePatterns.patterns.size());
        for (size_t i = 0; i < spec.patterns.size(); ++i)
            applyPattern(*state.livePatterns.patterns[i], spec.patterns[i]);

        auto& transport = state.livePatterns.live.transport;
        transport.bpm.setFromText(juce::String(spec.bpm));
        setText(transport.swing, spec.swing);
        setText(transport.swingRef, spec.swingRef);

        // Comes last because it saves the state as it stands: patterns and transport have to be
        // set by now.
        entries.push_back({ spec.path, presetBytes(state, spec.path) });
    }
    return entries;
}

// The counterpart of makePresets for sounds, with a new SynthPreset for each row.
std::vector<Entry> makeSounds()
{
    std::vector<Entry> entries;
    for (const auto& spec : soundSpecs())
    {
        SynthPreset sound;
        applySound(sound.params, spec);
        entries.push_back({ spec.path, presetBytes(sound, spec.path) });
    }
    return entries;
}

juce::MemoryBlock makeArchive(const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;
    // The builder takes ownership of each stream and reads it only in writeToStream. The true
    // makes the stream keep its own copy of the bytes, 9 is the strongest compression, and the
    // entry's path keeps its folder in the archive.
    for (const auto& entry : entries)
        builder.addEntry(new juce::MemoryInputStream(entry.bytes, true), 9, entry.path, fixedTime());

    juce::MemoryOutputStream out;
    // Writes the complete zip to memory; the null pointer means that no progress is reported.
    builder.writeToStream(out, nullptr);
    return out.getMemoryBlock();
}

// The source directory is fixed when the program is compiled, so the result does not depend on the
// working directory. The file is only named here, not opened or checked.
juce::File getPresetsArchive()
{
    return juce::File(VELORIN_SOURCE_DIR).getChildFile("resources/BinaryData/FactoryPresets.zip");
}

juce::File getSoundsArchive()
{
    return juce::File(VELORIN_SOURCE_DIR).getChildFile("resources/BinaryData/FactorySounds.zip");
}
} // namespace Kesh::Testing::FactoryContent
