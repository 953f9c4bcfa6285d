/*
 * Pins down how the sequencer model is written to and read from JSON. Both directions go through a
 * node's reflect method: save hands it a Saver and load hands it a Loader. Loading updates a node
 * that already exists, so many tests first give a node recognisable values and then check what a
 * partial document replaces and what it leaves alone. Round trips are judged by saving the loaded
 * node again and comparing the two documents, backed by direct checks on chosen fields.
 */
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/modifiers/Clip.h"
#include "engine/sequencer/modifiers/Empty.h"
#include "engine/sequencer/modifiers/LoopFitter.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/Pattern.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "engine/sequencer/modifiers/TimedSteps.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"

#include "tests/engine/sequencer/TimedNotes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Kesh::Sequencer;
using Kesh::Sequencer::Testing::timedNote;
using namespace Kesh::Sequencer::Modifiers;
using nlohmann::json;

namespace
{
// Works for anything whose reflect accepts a Saver, so clips, sequencers, references and playback
// slots share this one path. The reference is non-const, so a const node cannot be passed.
template <typename Node>
json save(Node& node)
{
    Kesh::Json::Saver saver;
    node.reflect(saver);
    return saver.getJson();
}

// Applies a document on top of the node's current state instead of building a new node. The
// document is a by-value parameter and so outlives the loader that is built from it.
template <typename Node>
void load(Node& node, json document)
{
    Kesh::Json::Loader loader({}, document);
    node.reflect(loader);
}

// Counts how often a broadcaster calls its listener. The callback captures this, so a counter has
// to stay where it was constructed: a copied callback would go on counting into the first object.
struct CallCounter
{
    explicit CallCounter(Kesh::Events::Broadcaster& b)
    {
        // Set before the listener is registered, so the first broadcast already finds a working
        // callback.
        listener.callback = [this] { ++calls; };
        b.add(listener);
    }
    int calls = 0;
    Kesh::Events::Listener listener;
};
} // namespace

TEST(ModelSerialisation, ADefaultSequencerSavesItsKeysAndDefaults)
{
    StepPulseSequencer sequencer;
    const auto saved = save(sequencer);

    // The document is compared whole, so an extra or missing key fails just like a wrong value.
    // The velocity is the float 0.8 widened to double, which is why it is not written as 0.8.
    const auto expected = json::parse(R"({
        "Duration": { "Time": { "Bars": [ { "num": 4, "denum": 4 } ] }, "duration": 1.0, "mode": 1 },
        "length": 0.98,
        "Steps": [ { "enabled": false, "Time": { "start": 0.0, "length": 0.98 },
                     "Event": { "noteNum": 36, "velocity": 0.800000011920929, "channel": 1 } } ],
        "grid": 1 })");
    EXPECT_EQ(saved, expected) << saved.dump(2);
    // nlohmann::json compares 1 and 1.0 as equal, so the comparison above cannot tell integers
    // from floating-point numbers. These checks fix the stored kind as well.
    EXPECT_TRUE(saved["Duration"]["duration"].is_number_float());
    EXPECT_TRUE(saved["grid"].is_number_integer());
    EXPECT_TRUE(saved["Duration"]["Time"]["Bars"][0]["num"].is_number_integer());
}

// The key below "Mod" names the concrete type of the child, and loading uses it to build a node of
// that type in a clip whose child was never set here.
TEST(ModelSerialisation, EveryClipChildRoundTripsUnderItsTypeKey)
{
    Clip source;
    auto list = std::make_unique<NoteList>();
    list->name = "notes";
    list->time.bars = { { 7, 8 } };
    list->notes.add(timedNote(0.5, 1.0, 64));
    source.child = std::move(list);
    source.time = { 1, 2 };

    const auto saved = save(source);
    // Has to be an ASSERT: saved is const, and operator[] on a const json object requires the key
    // to exist.
    ASSERT_TRUE(saved["Mod"].contains("NoteList")) << saved.dump(2);
    EXPECT_EQ(saved["Mod"]["NoteList"]["name"], "notes");
    EXPECT_EQ(saved["Time"], json::parse(R"({ "start": 1.0, "length": 2.0 })"));

    Clip loaded;
    load(loaded, saved);
    auto* loadedList = dynamic_cast<NoteList*>(loaded.child.get());
    ASSERT_NE(loadedList, nullptr);
    EXPECT_EQ(loadedList->name, "notes");
    // Lengths count quarter notes: a 7/8 bar gives 7 * 4 / 8 = 3.5.
    EXPECT_EQ(loadedList->time.getLength(), 3.5);
    ASSERT_EQ(loadedList->notes.size(), 1u);
    EXPECT_EQ(loadedList->notes[0].event.noteNum, 64);
    EXPECT_EQ(loaded.time, (Kesh::Ranges::Span<double> { 1, 2 }));
    // Saving again also catches differences in stored fields that have no check of their own
    // above.
    EXPECT_EQ(save(loaded), saved);
}

// Builds one tree that goes through Clip, Pattern, TimedClip, Clip, LoopFitter, its events
// container, TimedSteps and StepPulseSequencer, so a key lost at one level breaks the path to
// those below.
TEST(ModelSerialisation, NestedNodesRoundTripWithTheirKeys)
{
    Clip source;
    auto pattern = std::make_unique<Pattern>();
    TimedClip timed;
    timed.name = "first";
    timed.time = { 2, 0 };
    timed.clip.name = "inner";
    auto fitter = std::make_unique<LoopFitter>();
    auto steps = std::make_unique<TimedSteps>();
    steps->mute = true;
    // Creates the entries first, because the next line indexes the second one.
    steps->resizeSequences(2);
    steps->sequences[1]->grid = 16;
    // Ownership moves into the fitter here, so steps can no longer be used for changes after this
    // line.
    fitter->events.sequences.push_back(std::move(steps));
    fitter->events.loopTime.bars = { { 3, 4 } };
    timed.clip.child = std::move(fitter);
    pattern->clips.push_back(std::move(timed));
    pattern->duration.mode = 1;
    pattern->duration.duration = 6.0;
    source.child = std::move(pattern);

    const auto saved = save(source);
    const auto& savedPattern = saved["Mod"]["Pattern"];
    ASSERT_TRUE(savedPattern["Clips"].is_array()) << saved.dump(2);
    EXPECT_EQ(savedPattern["Clips"][0]["name"], "first");
    EXPECT_EQ(savedPattern["Clips"][0]["Clip"]["name"], "inner");
    const auto& savedFitter = savedPattern["Clips"][0]["Clip"]["Mod"]["LoopFitter"];
    // "Sequences" occurs at two levels: here it holds the step sequences of the container, and
    // inside each of those it holds the pulse sequencers.
    const auto& savedSteps = savedFitter["Events"]["Sequences"][0];
    EXPECT_EQ(savedSteps["mute"], true);
    EXPECT_EQ(savedSteps["solo"], false);
    EXPECT_EQ(savedSteps["Sequences"][1]["grid"], 16);
    EXPECT_TRUE(savedSteps.contains("Duration"));
    EXPECT_EQ(savedFitter["Events"]["LoopTime"]["Bars"][0]["num"], 3);
    EXPECT_EQ(savedPattern["Duration"]["duration"], 6.0);

    Clip loaded;
    load(loaded, saved);
    EXPECT_EQ(save(loaded), saved);
    // Casting to a reference throws std::bad_cast on a wrong type, and at() throws on a missing
    // element, so a wrongly rebuilt tree fails the test instead of being read out of bounds.
    auto& loadedPattern = dynamic_cast<Pattern&>(*loaded.child);
    auto& loadedFitter = dynamic_cast<LoopFitter&>(*loadedPattern.clips.at(0).clip.child);
    EXPECT_EQ(loadedFitter.events.sequences.at(0)->sequences.at(1)->grid, 16);
}

// A plain number under lower-case "duration" sets the length and also switches the mode to 1,
// while an object under "Duration" sets the two separately.
TEST(ModelSerialisation, ALegacyPlainDurationMeansAFixedLength)
{
    StepPulseSequencer sequencer;
    sequencer.grid = 4;
    sequencer.pulseLength = 0.5;
    sequencer.pulses = { timedNote(0, 0.25), timedNote(0.5, 0.25) };
    // Registered after the setup above, so the count covers the load alone.
    CallCounter notified(sequencer.broadcaster);

    load(sequencer, json::parse(R"({ "duration": 8 })"));
    EXPECT_EQ(sequencer.duration.duration, 8.0);
    EXPECT_EQ(sequencer.duration.mode, 1);
    EXPECT_EQ(sequencer.pulses.size(), 2u);
    EXPECT_EQ(sequencer.grid, 4);
    EXPECT_EQ(sequencer.pulseLength, 0.5);
    // The load announces itself once, after which the absent fields still hold the values set
    // above.
    EXPECT_EQ(notified.calls, 1);

    // A negative legacy value is ignored in favour of the child.
    load(sequencer, json::parse(R"({ "duration": -1, "Duration": { "duration": 3.0, "mode": 0 } })"));
    // The -1 neither sets the length nor forces mode 1, so both values come from the "Duration"
    // object.
    EXPECT_EQ(sequencer.duration.duration, 3.0);
    EXPECT_EQ(sequencer.duration.mode, 0);

    TimedSteps steps;
    load(steps, json::parse(R"({ "duration": 2.5 })"));
    EXPECT_EQ(steps.duration.duration, 2.5);
    EXPECT_EQ(steps.duration.mode, 1);
}

// The stored array decides the number of pulses. Elements that exist on both sides are updated in
// place, surplus ones are dropped from the end and missing ones are appended.
TEST(ModelSerialisation, LoadedListsTakeTheStoredCount)
{
    StepPulseSequencer sequencer;
    // The notes are numbered 1 to 5, so a surviving pulse can be recognised by its number.
    sequencer.pulses = { timedNote(0, 0.1, 1), timedNote(0.1, 0.1, 2), timedNote(0.2, 0.1, 3), timedNote(0.3, 0.1, 4), timedNote(0.4, 0.1, 5) };
    sequencer.pulses[1].event.probability = 0.25f;

    load(sequencer, json::parse(R"({ "Steps": [ { "Event": { "noteNum": 10 } }, { "Time": { "start": 0.9 } } ] })"));
    ASSERT_EQ(sequencer.pulses.size(), 2u);
    // Element 0 takes the stored note 10 but keeps its length of 0.1. Element 1 takes the start
    // 0.9 but keeps note 2, which shows that the elements were merged by position and not rebuilt.
    EXPECT_EQ(sequencer.pulses[0].event.noteNum, 10);
    EXPECT_TRUE(sequencer.pulses[0].enabled);
    EXPECT_EQ(sequencer.pulses[0].time.length, 0.1);
    EXPECT_EQ(sequencer.pulses[1].time.start, 0.9);
    EXPECT_EQ(sequencer.pulses[1].event.noteNum, 2);
    // Not stored, so kept.
    EXPECT_EQ(sequencer.pulses[1].event.probability, 0.25f);

    // An appended element without "enabled" stays disabled with the default payload.
    load(sequencer, json::parse(R"({ "Steps": [ {}, {}, { "Time": { "start": 0.5, "length": 0.5 } } ] })"));
    // An empty object still counts as an element, so the two existing pulses stay and a third is
    // added.
    ASSERT_EQ(sequencer.pulses.size(), 3u);
    EXPECT_FALSE(sequencer.pulses[2].enabled);
    EXPECT_EQ(sequencer.pulses[2].event.noteNum, 36);
    EXPECT_FLOAT_EQ(sequencer.pulses[2].event.velocity, 0.8f);

    load(sequencer, json::parse(R"({ "Steps": [] })"));
    EXPECT_TRUE(sequencer.pulses.empty());
}

// An empty list is written as null and not as an empty array. Null therefore has to clear the list
// on load, or a node with pulses would keep them after loading an emptied one.
TEST(ModelSerialisation, AnEmptyPulseListSavesAsNullAndNullClearsOnLoad)
{
    StepPulseSequencer empty;
    // Needed because a new sequencer starts with one disabled pulse.
    empty.pulses.clear();
    const auto saved = save(empty);
    ASSERT_TRUE(saved.contains("Steps"));
    EXPECT_TRUE(saved["Steps"].is_null());

    StepPulseSequencer target;
    target.pulses = { timedNote(0, 0.5), timedNote(0.5, 0.5) };
    load(target, saved);
    EXPECT_TRUE(target.pulses.empty());
}

TEST(ModelSerialisation, IntegersStoredAsTextAreParsed)
{
    Duration duration;
    load(duration, json::parse(R"({ "mode": "2" })"));
    EXPECT_EQ(duration.mode, 2);
    load(duration, json::parse(R"({ "mode": "x" })"));
    // Text that is not a number gives 0 and does not keep the 2 loaded just before.
    EXPECT_EQ(duration.mode, 0);
}

// nlohmann::json sorts object keys, so the order in the text does not reach the loader. With both
// keys present, the clip has to end up with the NoteList.
TEST(ModelSerialisation, TheLastStoredTypeKeyWins)
{
    Clip clip;
    load(clip, json::parse(R"({ "Mod": { "StepPulseSeq": { "grid": 4 }, "NoteList": { "name": "n" } } })"));
    auto* list = dynamic_cast<NoteList*>(clip.child.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, "n");

    // No known key: the child stays.
    load(clip, json::parse(R"({ "Mod": { "Unknown": {} } })"));
    // Comparing addresses proves that the same child object is still there, not an equal one built
    // anew.
    EXPECT_EQ(clip.child.get(), list);
}

// These child types have no type key of their own, so the clip writes "Mod" as null and the
// document holds nothing from which to recreate the child.
TEST(ModelSerialisation, UnstoredChildrenSaveModAsNull)
{
    StepPulseSequencer sequencer;
    // Factories are used because each clip takes ownership of its child and destroys it at the end
    // of the loop body.
    const std::vector<std::function<Base*()>> children {
        [] { return new Empty(); },
        [&] { return new ModRef(&sequencer); },
        [] { return new Clip(); },
        [] { return new EventsContainer(); },
    };
    for (const auto& make : children)
    {
        Clip clip;
        clip.child = Kesh::OwningPointer<Base>(make());
        const auto saved = save(clip);
        ASSERT_TRUE(saved.contains("Mod"));
        EXPECT_TRUE(saved["Mod"].is_null()) << saved.dump();
    }
}

// Since the reference is saved as null, loading has to leave an existing child in place. Otherwise
// a slot would lose its link to the sequencer whenever its state was restored.
TEST(ModelSerialisation, APlaybackSlotKeepsItsReferenceWhenLoaded)
{
    StepPulseSequencer sequencer;
    PlaybackSlot slot;
    slot.clip.name = "slot";
    slot.clip.child = Kesh::OwningPointer<Base>(new ModRef(&sequencer));
    slot.looping = false;
    // Set to a distinct value to show that the loop length is not stored: the whole-document
    // comparison below would fail if it were.
    slot.loopLength = 12.0;

    const auto saved = save(slot);
    EXPECT_EQ(saved, json::parse(R"({ "Clip": { "name": "slot", "Mod": null, "Time": { "start": 0.0, "length": 0.0 } },
                                      "playing": true, "looping": false })"))
        << saved.dump();

    PlaybackSlot target;
    // The raw pointer is kept so that identity can be checked after the clip has taken ownership.
    auto* ref = new ModRef(&sequencer);
    target.clip.child = Kesh::OwningPointer<Base>(ref);
    load(target, saved);
    EXPECT_EQ(target.clip.child.get(), ref);
    EXPECT_FALSE(target.looping);
    EXPECT_EQ(target.clip.name, "slot");
}

TEST(ModelSerialisation, AModRefIsStoredLikeItsTarget)
{
    StepPulseSequencer sequencer;
    sequencer.name = "seq";
    sequencer.grid = 8;
    ModRef ref(&sequencer);

    auto expected = save(sequencer);
    // Set explicitly, so the reference's document has to carry the name whether or not the
    // target's own save does.
    expected["name"] = "seq";
    EXPECT_EQ(save(ref), expected);

    // Loading through the reference writes into the target, so a change made here is visible to
    // everything that uses the same sequencer.
    load(ref, json::parse(R"({ "name": "renamed", "grid": 2 })"));
    EXPECT_EQ(sequencer.name, "renamed");
    EXPECT_EQ(sequencer.grid, 2);
}

TEST(ModelSerialisation, LoadingNotifiesTheNodesThatAnnounceIt)
{
    StepPulseSequencer sequencer;
    TimedSteps steps;
    EventsContainer container;
    MusicalTime time;
    CallCounter a(sequencer.broadcaster), b(steps.broadcaster), c(container.broadcaster), d(time.changed);

    // An empty object changes no field, so the single call for each node comes from the load
    // itself and not from a changed value.
    load(sequencer, json::object());
    load(steps, json::object());
    load(container, json::object());
    load(time, json::object());
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(d.calls, 1);
}

TEST(ModelSerialisation, SequenceListsFillNewEntriesWithDefaultNodes)
{
    EventsContainer container;
    // Entries are built with defaults before their stored fields are applied. An empty object at
    // either level therefore gives a usable node, not a null pointer.
    load(container, json::parse(R"({ "Sequences": [ { "name": "a", "Sequences": [ { "name": "s" }, {} ] }, {} ] })"));
    ASSERT_EQ(container.sequences.size(), 2u);
    ASSERT_NE(container.sequences[1], nullptr);
    auto& first = *container.sequences[0];
    EXPECT_EQ(first.name, "a");
    ASSERT_EQ(first.sequences.size(), 2u);
    EXPECT_EQ(first.sequences[0]->name, "s");
    EXPECT_EQ(first.sequences[1]->duration.duration, 1.0);
    EXPECT_EQ(first.sequences[1]->pulses.size(), 1u);
}

// Whatever a damaged or hostile file holds, the model stays within what it can play.
TEST(ModelSerialisation, LoadedValuesAreClampedToWhatTheModelCanHold)
{
    // Zero and negative parts fall back to 4 and are not raised to 1, parts that are too large are
    // cut to the maximum, and 7/8 passes unchanged.
    MusicalTime time;
    load(time, json::parse(R"({ "Bars": [ { "num": 0, "denum": 0 }, { "num": -3, "denum": -8 },
                                          { "num": 100000, "denum": 100000 }, { "num": 7, "denum": 8 } ] })"));
    ASSERT_EQ(time.bars.size(), 4u);
    EXPECT_EQ(time.bars[0].num, 4);
    EXPECT_EQ(time.bars[0].denum, 4);
    EXPECT_EQ(time.bars[1].num, 4);
    EXPECT_EQ(time.bars[1].denum, 4);
    EXPECT_EQ(time.bars[2].num, Bar::maxNum);
    EXPECT_EQ(time.bars[2].denum, Bar::maxDenum);
    EXPECT_EQ(time.bars[3].num, 7);
    EXPECT_EQ(time.bars[3].denum, 8);

    for (const auto* emptyBars : { R"({ "Bars": [] })", R"({ "Bars": null })" })
    {
        MusicalTime loaded;
        // Two 3/4 bars are set first, so a single bar of length 4.0 cannot be left over from
        // before.
        loaded.bars = { { 3, 4 }, { 3, 4 } };
        load(loaded, json::parse(emptyBars));
        ASSERT_EQ(loaded.bars.size(), 1u);
        EXPECT_EQ(loaded.getLength(), 4.0);
    }

    StepPulseSequencer sequencer;
    load(sequencer, json::parse(R"({ "grid": 0 })"));
    EXPECT_EQ(sequencer.grid, 1);
    load(sequencer, json::parse(R"({ "grid": -5 })"));
    EXPECT_EQ(sequencer.grid, 1);
    load(sequencer, json::parse(R"({ "grid": 2000000000 })"));
    // The grid is held between 1 and maxGrid: 0 and -5 both become 1, and a huge value becomes the
    // maximum.
    EXPECT_EQ(sequencer.grid, StepPulseSequencer::maxGrid);

    load(sequencer, json::parse(R"({ "duration": 1e300 })"));
    EXPECT_EQ(sequencer.duration.duration, Duration::maxDuration);
    // A value away from the limit tells the two outcomes apart: 1e300 is finite and gets cut to
    // the maximum, while "inf" is not finite and leaves the 2.0 alone.
    sequencer.duration.duration = 2.0;
    load(sequencer, json::parse(R"({ "duration": "inf" })"));
    EXPECT_EQ(sequencer.duration.duration, 2.0);
    load(sequencer, json::parse(R"({ "Duration": { "duration": "nan" } })"));
    EXPECT_EQ(sequencer.duration.duration, 2.0);
    load(sequencer, json::parse(R"({ "Duration": { "duration": -4 } })"));
    // Below "Duration" a negative length is raised to 0, unlike the plain legacy key, where it is
    // ignored.
    EXPECT_EQ(sequencer.duration.duration, 0.0);

    // The pulse already there has a length of 0.98, so the 0.0 below shows that a non-finite time
    // is reset and not kept. The velocity ends at its default of 0.8 instead of 0.
    load(sequencer, json::parse(R"({ "Steps": [ { "Time": { "start": "nan", "length": "inf" }, "Event": { "velocity": "nan" } } ] })"));
    ASSERT_EQ(sequencer.pulses.size(), 1u);
    EXPECT_EQ(sequencer.pulses[0].time.start, 0.0);
    EXPECT_EQ(sequencer.pulses[0].time.length, 0.0);
    EXPECT_FLOAT_EQ(sequencer.pulses[0].event.velocity, 0.8f);
}
