/*
 * Tests how a pad learns a MIDI note and how pad notes are stored. A toggle arms one pad, the
 * block process captures a note and clears the learning flag, and a polled listener on the message
 * thread then gives the note to the pad. The tests take the audio side's part by writing the two
 * atomics themselves, then pump messages until the tick has run. Stopping is a separate posted
 * step after the note is assigned, so tests that read the final toggle state wait for both.
 */
#include "engine/product/learn/MIDIMap.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/reflection/ChildContainerSerializer.h"
#include "framework/threads/Threads.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio::Plugins::VelorinArp;

struct MidiLearn : ::testing::Test
{
    // What the block process does while learning is armed and a note-on arrives.
    void playNote(int note)
    {
        auto& state = map.learn.state;
        if (! state.learning.load())
            return;
        // The note goes in before the flag is cleared, because the cleared flag is what tells the
        // tick that a note is ready. In the other order the tick could read the previous note.
        state.learnedNote.store(note);
        state.learning.store(false);
    }

    int pad(int index) const { return map.assignments[(size_t) index].note.load(); }

    // Lets the shared tick see the change and the posted stop run.
    void settle()
    {
        // The result of the wait is not checked here, so a stop that never runs shows up in the
        // caller's own expectations.
        Testing::pumpUntil([this] { return ! map.learn.listener.isPolling(); }, 1000);
        Testing::pumpMessages(30);
    }

    MIDIMap map;
};

TEST_F(MidiLearn, PadsStartOnTheWhiteKeysFrom24To36)
{
    const int expected[] { 24, 26, 28, 29, 31, 33, 35, 36 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pad(i), expected[i]);
    EXPECT_FALSE(map.learn.state.learning.load());
    // In both fields -1 means nothing yet: no captured note and no pad chosen.
    EXPECT_EQ(map.learn.state.learnedNote.load(), -1);
    EXPECT_EQ(map.learn.currentIndex, -1);
}

TEST_F(MidiLearn, ArmedPadLearnsTheCapturedNoteOnTheNextTick)
{
    auto toggle = map.createLearnParam(3);
    toggle.setBool(true);
    EXPECT_TRUE(toggle.getBool());
    EXPECT_TRUE(map.learn.state.learning.load());

    playNote(48);
    ASSERT_TRUE(Testing::pumpUntil([this] { return pad(3) == 48; }, 1000));

    settle();
    EXPECT_EQ(pad(3), 48);
    EXPECT_FALSE(map.learn.state.learning.load());
    EXPECT_FALSE(toggle.getBool());
    EXPECT_FALSE(map.learn.listener.isPolling());
    EXPECT_EQ(map.learn.currentIndex, 3) << "keeps its last pad";
}

TEST_F(MidiLearn, LearningANoteTakesItFromThePadThatHadIt)
{
    // Moves pad 5 off its starting note 33. No pad starts on 48, so pad 5 is the one holder when
    // pad 3 learns it.
    map.assign(5, 48);
    ASSERT_EQ(pad(5), 48);

    map.createLearnParam(3).setBool(true);
    playNote(48);
    ASSERT_TRUE(Testing::pumpUntil([this] { return pad(3) == 48; }, 1000));

    // The former holder is left with no note, written as -1, and does not fall back to its
    // starting note.
    EXPECT_EQ(pad(5), -1);
    for (int i = 0; i < 8; ++i)
        if (i != 3)
            EXPECT_NE(pad(i), 48) << i;
}

TEST_F(MidiLearn, ArmingAnotherPadMovesTheArmedState)
{
    auto two = map.createLearnParam(2);
    auto six = map.createLearnParam(6);
    two.setBool(true);
    // Pad 2 is not switched off first. The toggles share one learn manager with one current index,
    // so arming pad 6 is enough to disarm it.
    six.setBool(true);
    EXPECT_FALSE(two.getBool());
    EXPECT_TRUE(six.getBool());

    playNote(50);
    ASSERT_TRUE(Testing::pumpUntil([this] { return pad(6) == 50; }, 1000));
    settle();
    EXPECT_EQ(pad(2), 28);
    EXPECT_FALSE(two.getBool());
    EXPECT_FALSE(six.getBool());
}

TEST_F(MidiLearn, SwitchingTheToggleOffCancelsWithoutLearning)
{
    auto toggle = map.createLearnParam(1);
    toggle.setBool(true);
    toggle.setBool(false);

    // No messages are pumped before these checks, so cancelling has to take effect at once. It
    // also resets the index to -1, while a finished learn keeps its last pad.
    EXPECT_FALSE(map.learn.state.learning.load());
    EXPECT_FALSE(map.learn.listener.isPolling());
    EXPECT_EQ(map.learn.currentIndex, -1);

    playNote(60); // the audio thread no longer captures
    Testing::pumpMessages(50);
    EXPECT_EQ(pad(1), 26);
}

TEST_F(MidiLearn, AnotherPadsToggleSwitchedOffCancelsToo)
{
    auto zero = map.createLearnParam(0);
    auto four = map.createLearnParam(4);
    four.setBool(true);
    // Pad 0 was never armed. Switching its toggle off still ends the learn that pad 4 started.
    zero.setBool(false);
    EXPECT_FALSE(four.getBool());
    EXPECT_FALSE(map.learn.state.learning.load());
}

TEST(LearnManager, AFinishedLearnDoesNotEndALearnArmedBeforeItsStopRan)
{
    Midi::LearnManager learn;
    int secondLearned = 0;
    auto second = learn.getLearnParam(4, [&secondLearned] { ++secondLearned; });
    // The user arms the next pad while the finished learn's stop is still queued.
    auto first = learn.getLearnParam(3, [&second] { Threads::callAsync([&second] { second.setBool(true); }); });
    first.setBool(true);

    learn.state.learnedNote.store(48);
    learn.state.learning.store(false);
    // Waits for the posted arming of the second pad. The pumping after it gives the first learn's
    // stop time to run, and that stop must leave the newer learn armed and polling.
    ASSERT_TRUE(Testing::pumpUntil([&second] { return second.getBool(); }, 1000));
    Testing::pumpMessages(50);
    EXPECT_TRUE(second.getBool());
    EXPECT_TRUE(learn.listener.isPolling());

    // A second capture proves that the listener still serves the new learn, beyond the flags
    // looking right.
    learn.state.learnedNote.store(52);
    learn.state.learning.store(false);
    EXPECT_TRUE(Testing::pumpUntil([&secondLearned] { return secondLearned == 1; }, 1000));
}

TEST_F(MidiLearn, AStopPostedBeforeTheMapDiedDoesNothing)
{
    auto doomed = std::make_unique<MIDIMap>();
    doomed->createLearnParam(2).setBool(true);
    doomed->learn.state.learnedNote.store(40);
    doomed->learn.state.learning.store(false);
    // Once the note has arrived, the stop may still sit in the message queue. The map is destroyed
    // at that moment, without settling first.
    ASSERT_TRUE(Testing::pumpUntil([&doomed] { return doomed->assignments[2].note.load() == 40; }, 1000));
    doomed.reset();
    Testing::pumpMessages(50); // must not touch the dead map
}

TEST_F(MidiLearn, StoredPadNotesFollowTheValueRulesAndStayInTheNoteRange)
{
    struct Case
    {
        nlohmann::json stored;
        int expected;
    };
    // Numbers are cut to integers and kept to -1 to 127, so 12.7 gives 12, 300 gives 127 and -9
    // gives -1. Numeric text is converted, while "C1" gives 0. The null case leaves the key out of
    // the document, so the note keeps the 31 stored before loading.
    const Case cases[] {
        { 36, 36 }, { "36", 36 }, { "C1", 0 }, { nullptr, 31 }, { 300, 127 }, { -9, -1 }, { 12.7, 12 }, { true, 1 },
    };
    for (const auto& c : cases)
    {
        Assignment assignment;
        assignment.note.store(31);
        nlohmann::json doc = c.stored.is_null() ? nlohmann::json::object() : nlohmann::json { { "noteNum", c.stored } };
        Json::Loader loader({ 1, 2 }, doc);
        assignment.reflect(loader);
        EXPECT_EQ(assignment.note.load(), c.expected) << doc.dump();
    }
}

TEST_F(MidiLearn, PadNotesSaveAsIntegersInPadOrder)
{
    // A pad without a note must be written as -1 and keep its place in the list, so that later
    // pads do not shift on loading.
    map.assignments[7].note.store(-1);
    Json::Saver saver({ 1, 2 });
    saver.addChild("Assignments", ChildContainerSerializer(map.assignments, "Assignment"));
    const auto doc = saver.getJson();
    ASSERT_EQ(doc["Assignments"].size(), 8u);
    EXPECT_EQ(doc["Assignments"][0]["noteNum"], 24);
    EXPECT_EQ(doc["Assignments"][7]["noteNum"], -1);
    EXPECT_TRUE(doc["Assignments"][0]["noteNum"].is_number_integer());
}
} // namespace
