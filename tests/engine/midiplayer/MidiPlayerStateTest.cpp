/*
 * Follows the player's state from a file to a compiled slot: setting a resource finds its bytes,
 * turns them into looping notes over whole bars of 4 beats and announces the result through a
 * broadcaster. Built-in files are found by name in a registry, while user files carry their bytes
 * in the resource, so a saved state outlives the file on disk. Refused files and unusable saved
 * resources must leave the player as it was, which the fixture checks against a known chord. A
 * resource set directly without usable bytes gives an empty bar instead.
 */
#include "engine/midiplayer/ChoiceParam.h"
#include "engine/midiplayer/MidiFileReader.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "framework/binaries/Registry.h"
#include "tests/engine/midiplayer/MidiBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Kesh::Testing;
namespace MidiPlayer = Kesh::Sequencer::MidiPlayer;
namespace Resources = Kesh::Resources;

namespace
{
// Its three notes 60, 64 and 67 serve as the known content that failed loads must leave in place.
constexpr const char* firstChord = "Chords - 3 Notes - Major.mid";

// Fills in only name, namespace and type; the bytes are found through the registry. The name is
// not checked here, which lets tests ask for files that do not exist.
Resources::Resource builtIn(const juce::String& name)
{
    Resources::Resource r;
    r.name = name;
    r.nameSpace = Kesh::Binaries::Namespaces::midiFiles;
    r.type = Resources::Binary;
    return r;
}

std::vector<int> notesOf(const MidiPlayer::State& state)
{
    std::vector<int> notes;
    for (const auto& n : state.slot.notes.events)
        notes.push_back(n.event.noteNum);
    return notes;
}

// Counts the compiled slots the state announces.
struct Announcements
{
    // Counting starts here, so resources set earlier are not included. The callback captures this
    // object's address, so the object must stay where it was built.
    explicit Announcements(MidiPlayer::State& state)
    {
        listener.callback = [this] { ++count; };
        state.broadcaster.add(listener);
    }

    int count = 0;
    Kesh::Events::Listener listener;
};

// A player holding the first chord file, as an instance starts.
struct MidiPlayerStateWithFile : ::testing::Test
{
    // Runs before a test body can attach its counter, so this first load never shows up in an
    // announcement count.
    MidiPlayerStateWithFile() { state.setResource(builtIn(firstChord)); }

    // Looks at the resource and the compiled notes together, since a half-applied load could
    // change one without the other. The data pointer must be null because a built-in file carries
    // no bytes in its resource; a leftover block would come from a rejected user file.
    void expectUnchanged(const char* what)
    {
        EXPECT_EQ(state.resource.name, firstChord) << what;
        EXPECT_EQ(state.resource.type, Resources::Binary) << what;
        EXPECT_EQ(state.resource.nameSpace, "MidiFiles") << what;
        EXPECT_EQ(state.resource.data, nullptr) << what;
        EXPECT_EQ(notesOf(state), (std::vector<int> { 60, 64, 67 })) << what;
    }

    MidiPlayer::State state;
    TestFolder files;
};
} // namespace

TEST(MidiPlayerState, StartsUnchosenWithAnEmptyLoopingSlotOverItsNoteList)
{
    MidiPlayer::State state;
    EXPECT_FALSE(state.active.load());
    EXPECT_TRUE(state.playing.load());
    EXPECT_FALSE(state.bypassed.load());
    EXPECT_EQ(state.resource.type, Resources::None);
    EXPECT_TRUE(state.resource.name.isEmpty());
    EXPECT_TRUE(state.slot.notes.events.empty());
    EXPECT_TRUE(state.slot.playing && state.slot.looping);
    EXPECT_DOUBLE_EQ(state.slot.loopLength, 4.0);
    // The slot's clip does not hold the notes itself but points at the state's note list, so both
    // have to name the same object.
    auto* ref = dynamic_cast<Kesh::Sequencer::Modifiers::ModRef*>(state.slot.clip.child.get());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->target, state.noteList.get());
}

TEST(MidiPlayerState, NoUsableBytesGiveAnEmptyBarAndStillAnnounceIt)
{
    Resources::Resource sharedWithoutData;
    sharedWithoutData.type = Resources::SharedBinary;
    sharedWithoutData.name = "/nowhere/x.mid";

    const std::pair<const char*, Resources::Resource> cases[] = {
        { "none", Resources::Resource {} },
        { "unregistered built-in name", builtIn("Nope - Nope - Nope.mid") },
        { "shared without data", sharedWithoutData },
    };
    // Each case starts from a loaded chord, so an empty slot proves that the old notes were
    // removed. The counter is attached after that load and sees only the change under test.
    for (const auto& [what, resource] : cases)
    {
        MidiPlayer::State state;
        state.setResource(builtIn(firstChord));
        Announcements announced(state);
        state.setResource(resource);
        EXPECT_TRUE(state.slot.notes.events.empty()) << what;
        EXPECT_DOUBLE_EQ(state.slot.loopLength, 4.0) << what;
        EXPECT_EQ(announced.count, 1) << what;
        // Setting a resource can replace the note list, and a clip still pointing at the old one
        // would refer to a destroyed object.
        auto* ref = dynamic_cast<Kesh::Sequencer::Modifiers::ModRef*>(state.slot.clip.child.get());
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->target, state.noteList.get()) << "the slot refers to the new list";
    }
}

//==================================================================================================
// The built-in files

TEST(MidiPlayerBuiltInFiles, AreTheSixCategoriesOfNamedFiles)
{
    const auto& files = Kesh::Binaries::getNamespace(Kesh::Binaries::Namespaces::midiFiles);
    ASSERT_EQ(files.size(), 127u);

    std::map<juce::String, int> counts;
    for (const auto& [name, info] : files)
    {
        // The extension is matched in lower case. A name without it would come back whole, so the
        // ending is checked separately below.
        const auto base = name.upToLastOccurrenceOf(".mid", false, false);
        int separators = 0;
        // The search resumes 3 characters on, just past the separator found. In "Chords - 3 Notes
        // - Major" the separators are at 6 and 16, and the search from 19 finds none, so the count
        // is 2.
        for (int at = base.indexOf(" - "); at >= 0; at = base.indexOf(at + 3, " - "))
            ++separators;
        EXPECT_TRUE(name.endsWith(".mid")) << name;
        EXPECT_EQ(base.indexOfChar('.'), -1) << name << ": a point would cut its display text";
        EXPECT_EQ(separators, 2) << name << " is not category - group - title";
        ++counts[name.upToFirstOccurrenceOf(" - ", false, false)];
    }
    // The six counts add up to the 127 files asserted above. Comparing whole maps also fails on a
    // category that is not listed here.
    const std::map<juce::String, int> expected { { "Basics", 29 }, { "Chords", 12 }, { "Classical", 8 },
                                                 { "Jazzy", 24 }, { "Modern", 38 }, { "Scales", 16 } };
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(files.count(firstChord), 1u);
    EXPECT_EQ(files.count("Scales - Basics - Major.mid"), 1u);
}

TEST(MidiPlayerBuiltInFiles, EveryOneIsASmallMidiFileThatCompilesToBalancedNotesInWholeBars)
{
    for (const auto& [name, info] : Kesh::Binaries::getNamespace(Kesh::Binaries::Namespaces::midiFiles))
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(info.data, nullptr);
        EXPECT_LT(info.size, 4096) << "chord files are small";

        juce::MidiFile file;
        // Reads the bytes directly first, so a file that does not parse is told apart from one
        // that parses but compiles to the wrong notes.
        ASSERT_TRUE(MidiPlayer::readMidiFile(info.data, (size_t) info.size, file));

        MidiPlayer::State state;
        state.setResource(builtIn(name));
        const auto length = state.slot.loopLength;
        // An exact comparison is intended: the length has to be a whole multiple of 4 beats. With
        // the two limits below, a file spans from 1 to 16 bars.
        EXPECT_EQ(std::fmod(length, 4.0), 0.0);
        EXPECT_GE(length, 4.0);
        EXPECT_LE(length, 64.0);
        ASSERT_FALSE(state.slot.notes.events.empty());

        // Collects each distinct start once, so notes struck together are examined as one chord.
        // The set is sorted, which makes its first element the earliest start.
        std::set<double> starts;
        for (const auto& n : state.slot.notes.events)
        {
            EXPECT_GT(n.time.length, 0.0) << "every note-on has its note-off";
            // The small margin absorbs rounding in the sum of start and length for a note that
            // ends exactly at the loop's end.
            EXPECT_LE(n.time.start + n.time.length, length + 1e-9);
            EXPECT_GE(n.event.noteNum, 24);
            EXPECT_LE(n.event.noteNum, 96);
            EXPECT_GT(n.event.velocity, 0.5f);
            starts.insert(n.time.start);
        }
        EXPECT_EQ(*starts.begin(), 0.0) << "the first chord sounds at once";
        for (const auto start : starts)
        {
            int sounding = 0;
            // A note counts from its start up to but not including its end. A chord that stops on
            // the beat where the next one begins therefore does not help that next chord reach
            // three notes.
            for (const auto& n : state.slot.notes.events)
                sounding += (n.time.start <= start && start < n.time.start + n.time.length) ? 1 : 0;
            EXPECT_GE(sounding, 3) << "a chord (or scale) of at least three notes at beat " << start;
        }
    }
}

TEST(MidiPlayerBuiltInFiles, HoldTheHarmonyTheirNamesPromise)
{
    struct Case
    {
        const char* name;
        double length;
        // Pitch classes (C = 0) sounding at each bar's first beat, lowest note first.
        std::vector<std::vector<int>> bars;
    };
    // An entry with several classes describes the full chord or scale, one with a single class
    // only the bass. I-V-vi-IV in C thus expects the bass notes C, G, A and F, written 0, 7, 9 and
    // 5, in four bars of 4 beats, hence the length 16.
    const Case cases[] = {
        { firstChord, 4.0, { { 0, 4, 7 } } },
        { "Chords - 4 Notes - Dominant 7.mid", 4.0, { { 0, 4, 7, 10 } } },
        { "Scales - Basics - Major.mid", 4.0, { { 0, 2, 4, 5, 7, 9, 11, 0 } } },
        { "Basics - Major - I-V-vi-IV in C.mid", 16.0, { { 0 }, { 7 }, { 9 }, { 5 } } },
        { "Basics - Minor - i-iv-v-i in Em.mid", 32.0, { { 4 }, { 4 }, { 9 }, { 9 }, { 11 }, { 11 }, { 4 }, { 4 } } },
        { "Jazzy - Blues - 12 Bar in F.mid", 48.0, { { 5 }, { 10 }, { 5 }, { 5 }, { 10 }, { 10 }, { 5 }, { 2 }, { 7 }, { 0 }, { 5 }, { 0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiPlayer::State state;
        state.setResource(builtIn(c.name));
        EXPECT_DOUBLE_EQ(state.slot.loopLength, c.length);
        for (size_t bar = 0; bar < c.bars.size(); ++bar)
        {
            std::vector<int> sounding;
            // Gathers what sounds on the bar's first beat, including notes held over from earlier
            // bars. Bar 2, for example, is sampled at beat 8.
            for (const auto& n : state.slot.notes.events)
                if (n.time.start <= bar * 4.0 && bar * 4.0 < n.time.start + n.time.length)
                    sounding.push_back(n.event.noteNum);
            // Sorting by pitch puts the bass in front and fixes the order of the classes. The C
            // major chord 60, 64, 67 becomes 0, 4, 7, and the scale's top note 72 gives the second
            // 0 at the end of its row.
            std::sort(sounding.begin(), sounding.end());
            ASSERT_FALSE(sounding.empty()) << "bar " << bar;
            const auto& expected = c.bars[bar];
            // Only the lowest note is compared here, so the voicing above the bass is left open.
            if (expected.size() == 1)
            {
                EXPECT_EQ(sounding.front() % 12, expected.front()) << "bass of bar " << bar;
                continue;
            }
            std::vector<int> classes;
            for (const auto note : sounding)
                classes.push_back(note % 12);
            EXPECT_EQ(classes, expected) << "bar " << bar;
        }
    }
}

//==================================================================================================
// User files

TEST_F(MidiPlayerStateWithFile, AnExternalFileKeepsItsPathShowsItsNameAndCarriesItsBytesInTheState)
{
    // Two notes in one track, the second ending at beat 9.5, in the middle of the third bar, so
    // that rounding of the loop length is exercised too.
    const auto bytes = midiBytes({ { fileOn(0.0, 50), fileOff(2.0, 50), fileOn(2.0, 53), fileOff(9.5, 53) } });
    const auto file = files.write("Song.MID", bytes);
    Announcements announced(state);

    ASSERT_TRUE(state.loadExternalFile(file.getFullPathName()));

    EXPECT_EQ(state.resource.name, file.getFullPathName());
    EXPECT_EQ(state.resource.nameSpace, "External File");
    EXPECT_EQ(state.resource.type, Resources::SharedBinary);
    ASSERT_NE(state.resource.data, nullptr);
    EXPECT_EQ(*state.resource.data, bytes);
    // The shown text drops both folder and extension, although the resource keeps the full path as
    // its name.
    EXPECT_EQ(MidiPlayer::ChoiceParam(state).getCurrentText(), "Song");
    // A user file has no entry in the list of built-in names, and the index reads 0 for it.
    EXPECT_EQ(MidiPlayer::ChoiceParam(state).getInt(), 0);
    EXPECT_EQ(notesOf(state), (std::vector<int> { 50, 53 }));
    // The last note ends at beat 9.5, which rounds up to three full bars: 12 beats.
    EXPECT_DOUBLE_EQ(state.slot.loopLength, 12.0);
    EXPECT_EQ(announced.count, 1);

    auto saved = savedState(state);
    EXPECT_EQ(saved["Resource"]["type"], "SharedBinary");
    EXPECT_EQ(saved["Resource"]["name"], file.getFullPathName().toStdString());
    ASSERT_TRUE(saved["Resource"]["data"].is_string());
    // The text is in JUCE's own base 64 form, which puts the byte count before a dot, so it has to
    // be decoded with the matching MemoryBlock call rather than a standard decoder.
    juce::MemoryBlock decoded;
    ASSERT_TRUE(decoded.fromBase64Encoding(juce::String(saved["Resource"]["data"].get<std::string>())));
    EXPECT_EQ(decoded, bytes);

    // The saved state restores the file without it.
    ASSERT_TRUE(file.deleteFile());
    MidiPlayer::State restored;
    // Starting from a different file shows that loading replaces what the player held.
    restored.setResource(builtIn(firstChord));
    loadState(restored, saved);
    EXPECT_EQ(restored.resource.type, Resources::SharedBinary);
    EXPECT_EQ(restored.resource.nameSpace, "External File");
    EXPECT_EQ(restored.resource.name, file.getFullPathName());
    EXPECT_EQ(notesOf(restored), (std::vector<int> { 50, 53 }));
    EXPECT_DOUBLE_EQ(restored.slot.loopLength, 12.0);
}

TEST_F(MidiPlayerStateWithFile, MidiExtensionsAreTakenInAnyCase)
{
    const auto bytes = midiBytes({ { fileOn(0.0, 70), fileOff(1.0, 70) } });
    for (const auto* name : { "a.mid", "b.MID", "c.midi", "d.MiDi", "e.f.mid" })
    {
        // Going back to the chord each time makes note 70 proof that this very file was loaded,
        // not the one before it.
        state.setResource(builtIn(firstChord));
        EXPECT_TRUE(state.loadExternalFile(files.write(name, bytes))) << name;
        EXPECT_EQ(notesOf(state), std::vector<int> { 70 }) << name;
    }
}

TEST_F(MidiPlayerStateWithFile, ARefusedOrBrokenFileChangesNothing)
{
    // A valid file, so the cases that use it under a wrong name can only be refused for their
    // extension.
    const auto good = midiBytes({ { fileOn(0.0, 70), fileOff(1.0, 70) } });
    juce::MemoryBlock garbage;
    garbage.append("MThd garbage", 12);
    // Loses its last two bytes, so the data stops before the file is complete.
    juce::MemoryBlock truncated(good.getData(), good.getSize() - 2);
    juce::MemoryBlock oversized(MidiPlayer::maxFileSize + 1, true);
    // The zero-filled block is one byte over the limit but begins with a valid file, which leaves
    // its size as the reason for refusal.
    oversized.copyFrom(good.getData(), 0, good.getSize());

    struct Case
    {
        const char* name;
        const juce::MemoryBlock* bytes; // null: the file is not written
    };
    const Case cases[] = {
        { "notes.txt", &good },
        { "mid.txt", &good },
        { "song.midx", &good },
        { "song", &good },
        { "missing.mid", nullptr },
        { "empty.mid", nullptr },
        { "garbage.mid", &garbage },
        { "truncated.mid", &truncated },
        { "oversized.mid", &oversized },
    };
    // A null entry in the table only means that the loop writes nothing. This file is created here
    // without content, whereas "missing.mid" really is absent.
    files.write("empty.mid", {});

    Announcements announced(state);
    for (const auto& c : cases)
    {
        const auto file = c.bytes != nullptr ? files.write(c.name, *c.bytes) : files.folder.getChildFile(c.name);
        EXPECT_FALSE(state.loadExternalFile(file)) << c.name;
        expectUnchanged(c.name);
    }
    // The name has an accepted extension, so the refusal has to come from its being a folder.
    auto folder = files.folder.getChildFile("folder.mid");
    folder.createDirectory();
    EXPECT_FALSE(state.loadExternalFile(folder));
    expectUnchanged("a folder");
    // One counter spans all the attempts above: a refused file must not announce anything, not
    // even the unchanged slot.
    EXPECT_EQ(announced.count, 0);
}

//==================================================================================================
// Saved form

TEST_F(MidiPlayerStateWithFile, AStateNamingABuiltInFileLoadsAndShowsIt)
{
    Announcements announced(state);
    // The document names no namespace, so loading has to supply it for the type "Binary"; the
    // registry lookup depends on it.
    loadState(state, nlohmann::json::parse(R"({"Resource": {"name": "Scales - Basics - Major.mid", "type": "Binary"}})"));

    EXPECT_EQ(state.resource.nameSpace, "MidiFiles");
    // The category and the extension are left out of the text, so "Scales - Basics - Major.mid"
    // reads "Basics - Major".
    EXPECT_EQ(MidiPlayer::ChoiceParam(state).getCurrentText(), "Basics - Major");
    EXPECT_EQ(notesOf(state), (std::vector<int> { 60, 62, 64, 65, 67, 69, 71, 72 }));
    EXPECT_EQ(announced.count, 1);
}

TEST_F(MidiPlayerStateWithFile, SavingWritesTheResourceAndBothFlagsAndLoadingRestoresThem)
{
    state.setResource(builtIn("Jazzy - Two Five One - ii-V-I in C.mid"));
    // Both flags are set opposite to their initial values, playing true and active false, so a
    // flag that was not restored would be noticed.
    state.playing = false;
    state.active = true;

    const auto saved = savedState(state);
    // Comparing the whole document also rules out extra keys: neither the namespace nor any bytes
    // are written for a built-in file.
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"Resource": {"name": "Jazzy - Two Five One - ii-V-I in C.mid", "type": "Binary"},
                                               "playing": false, "active": true})"));

    MidiPlayer::State restored;
    loadState(restored, saved);
    EXPECT_EQ(restored.resource.name, state.resource.name);
    EXPECT_EQ(restored.resource.type, Resources::Binary);
    EXPECT_FALSE(restored.playing.load());
    EXPECT_TRUE(restored.active.load());
    EXPECT_EQ(notesOf(restored), notesOf(state));
}

TEST_F(MidiPlayerStateWithFile, StoredFlagsConvertLeniently)
{
    struct Case
    {
        const char* json;
        bool playing, active;
    };
    // A missing key and a null both leave the initial value, so playing stays true in the first
    // and last case. Strings are read as numbers: "3" gives true, while "0", "-1" and the
    // unreadable "abc" give false. The fraction 1.5 counts as true and is not cut off to a whole
    // number first.
    const Case cases[] = {
        { R"({})", true, false },
        { R"({"playing": "0", "active": "3"})", false, true },
        { R"({"playing": "abc", "active": "-1"})", false, false },
        { R"({"playing": 0, "active": 1.5})", false, true },
        { R"({"playing": null, "active": true})", true, true },
    };
    for (const auto& c : cases)
    {
        // A new state for each case, since keys that are left out show the initial values only on
        // an untouched one.
        MidiPlayer::State fresh;
        loadState(fresh, nlohmann::json::parse(c.json));
        EXPECT_EQ(fresh.playing.load(), c.playing) << c.json;
        EXPECT_EQ(fresh.active.load(), c.active) << c.json;
    }
}

// Loading is more careful than setting a resource directly: where setResource would empty the slot
// for an unregistered name, a saved document with the same name keeps the current file.
TEST_F(MidiPlayerStateWithFile, AStateWithBrokenBytesKeepsThePlayersFileAndAValidChoice)
{
    juce::MemoryBlock junk;
    junk.append("definitely not MIDI", 19);
    juce::MemoryBlock oversized(MidiPlayer::maxFileSize + 1, true);
    const auto good = midiBytes({ { fileOn(0.0, 70), fileOff(1.0, 70) } });
    oversized.copyFrom(good.getData(), 0, good.getSize());

    // Builds a saved document around one resource. With a null block the "data" key is left out
    // altogether, which gives the case of a user file without bytes.
    auto resourceWith = [](const char* type, const juce::String& name, const juce::MemoryBlock* data) {
        nlohmann::json resource { { "name", name.toStdString() }, { "type", type } };
        if (data != nullptr)
            resource["data"] = data->toBase64Encoding().toStdString();
        return nlohmann::json { { "Resource", resource } };
    };

    // The cases fail at different stages: decoding the text, the size limit, parsing the MIDI
    // data, finding the name, recognising the type, and reading the resource as an object at all.
    const std::pair<const char*, nlohmann::json> cases[] = {
        { "bytes that are no MIDI file", resourceWith("SharedBinary", "/home/me/x.mid", &junk) },
        { "bytes above the size limit", resourceWith("SharedBinary", "/home/me/x.mid", &oversized) },
        { "a user file without bytes", resourceWith("SharedBinary", "/home/me/x.mid", nullptr) },
        { "bytes that are no base 64", nlohmann::json::parse(R"({"Resource": {"type": "SharedBinary", "data": "12.@@@@"}})") },
        { "a built-in name that is not registered", resourceWith("Binary", "Gone - Gone - Gone.mid", nullptr) },
        { "a type that is no type", resourceWith("Bogus", "Other.mid", nullptr) },
        { "a resource that is no object", nlohmann::json::parse(R"({"Resource": 17})") },
    };
    for (const auto& [what, document] : cases)
    {
        state.setResource(builtIn(firstChord));
        loadState(state, document);
        expectUnchanged(what);
        MidiPlayer::ChoiceParam choice(state);
        // Reads the name back through the index, so the choice must be within the list and still
        // point at the file that is playing.
        EXPECT_EQ(choice.getNames()[(size_t) choice.getInt()], firstChord) << what;
    }
}

TEST_F(MidiPlayerStateWithFile, AStateOfTypeNoneEmptiesThePlayer)
{
    // "None" is a valid type, unlike the unknown type in the test above, so here the empty
    // resource is applied instead of ignored.
    loadState(state, nlohmann::json::parse(R"({"Resource": {"name": "", "type": "None"}})"));
    EXPECT_EQ(state.resource.type, Resources::None);
    EXPECT_TRUE(state.slot.notes.events.empty());
    EXPECT_DOUBLE_EQ(state.slot.loopLength, 4.0);
    EXPECT_EQ(MidiPlayer::ChoiceParam(state).getInt(), 0);
}
