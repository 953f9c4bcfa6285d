/*
 * Tests the note naming settings, their preferences file, and a note parameter whose text depends
 * on them. The first getInstance() call builds the manager from the file if there is one, and the
 * shutdown step writes it back, so a test has to write its file before that first call and must
 * drop manager references after the shutdown. NoteParam follows the shared settings when it makes
 * or parses a text, so changing them changes the texts of an existing parameter.
 */
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/pitch/Manager.h"
#include "framework/pitch/NoteParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <juce_events/juce_events.h>

using Kesh::CopyableAtomic;
using Kesh::Pitch::Manager;
using Kesh::Pitch::NoteParam;

namespace
{
// Each test starts without a manager and without a preferences file; JUCE's shutdown step deletes
// (and so saves) the manager, as quitting the program or closing the last plug-in does.
class Pitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager has to go before the directory: deleting it saves, which would bring the
        // file back.
        shutDown();
        Manager::getFile().getParentDirectory().deleteRecursively();
    }

    void TearDown() override
    {
        shutDown();
        Manager::getFile().getParentDirectory().deleteRecursively();
    }

    // Deletes whatever is registered with JUCE for shutdown, not just the manager; references to
    // those objects dangle afterwards.
    static void shutDown() { juce::DeletedAtShutdown::deleteAll(); }

    static void writeFile(const char* text)
    {
        const auto file = Manager::getFile();
        ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        // create() leaves an existing file as it is, so the old one has to be removed to get an
        // empty file.
        file.deleteFile();
        ASSERT_TRUE(std::strlen(text) == 0 ? file.create().wasOk() : file.replaceWithText(text));
    }

    static void expectDefaults(const Manager& m)
    {
        EXPECT_TRUE(m.showNoteNames);
        EXPECT_FALSE(m.useSharps);
        EXPECT_TRUE(m.middleC4);
    }

    static void set(bool names, bool sharps, bool c4)
    {
        auto& m = Manager::getInstance();
        m.showNoteNames = names;
        m.useSharps = sharps;
        m.middleC4 = c4;
    }
};

// The keys come out in alphabetical order, with four spaces of indent and no final newline, and
// the comparison is exact.
const char* const defaultFile = "{\n"
                                "    \"middleC4\": true,\n"
                                "    \"showNoteNames\": true,\n"
                                "    \"useSharps\": false\n"
                                "}";

TEST_F(Pitch, withoutAFileNotesUseFlatsAndMiddleC4AndShutdownWritesTheFile)
{
    const auto file = Manager::getFile();
    EXPECT_EQ(file.getFileName(), "Pitch.json");
    EXPECT_EQ(file.getParentDirectory().getFileName(), "Preferences");

    CopyableAtomic<int> note { 61 };
    NoteParam param(note);
    EXPECT_EQ(param.getCurrentText(), "Db4");
    expectDefaults(Manager::getInstance());
    // Making the manager and reading texts writes nothing; the file appears at shutdown.
    EXPECT_FALSE(file.exists());

    shutDown();
    ASSERT_TRUE(file.existsAsFile());
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    EXPECT_EQ(bytes.toString(), defaultFile);
}

TEST_F(Pitch, aFileWithOnlyUseSharpsKeepsTheOtherDefaults)
{
    writeFile(R"({"useSharps": true})");
    auto& m = Manager::getInstance();
    EXPECT_TRUE(m.useSharps);
    EXPECT_TRUE(m.showNoteNames);
    EXPECT_TRUE(m.middleC4);
    CopyableAtomic<int> note { 61 };
    EXPECT_EQ(NoteParam(note).getCurrentText(), "C#4");
}

TEST_F(Pitch, settingsAreReadOnFirstUseAndWrittenBackAtShutdown)
{
    writeFile(R"({"showNoteNames": false, "useSharps": true, "middleC4": false})");
    auto& m = Manager::getInstance();
    EXPECT_FALSE(m.showNoteNames);
    EXPECT_TRUE(m.useSharps);
    EXPECT_FALSE(m.middleC4);

    // m dangles from here on, so the checks below use the file and a fresh getInstance().
    shutDown();
    EXPECT_EQ(Manager::getFile().loadFileAsString(),
              "{\n    \"middleC4\": false,\n    \"showNoteNames\": false,\n    \"useSharps\": true\n}");

    // A new manager after the shutdown reads what the old one wrote.
    EXPECT_FALSE(Manager::getInstance().middleC4);
}

TEST_F(Pitch, aBrokenOrWronglyShapedFileBehavesAsAMissingOneAndIsOverwritten)
{
    // Covers an empty file, broken JSON, JSON that is not an object, and objects whose known keys
    // are absent or hold a null or an object.
    const char* texts[] = { "", "{", "not json", "[true, false]", "\"useSharps\"", "{}", "{\"other\": 1}",
                            "{\"useSharps\": null, \"middleC4\": {}}" };
    for (const auto* text : texts)
    {
        SCOPED_TRACE(text);
        writeFile(text);
        expectDefaults(Manager::getInstance());
        // Ends this round's manager so that the next getInstance() reads the next text, and saves
        // the defaults over the file.
        shutDown();
        EXPECT_EQ(Manager::getFile().loadFileAsString(), defaultFile);
    }
}

TEST_F(Pitch, twoThreadsAskingAtOnceGetOneManager)
{
    writeFile(R"({"useSharps": true})");
    std::atomic<bool> go { false };
    Manager* seen[2] = {};
    // Both threads spin on go so that they reach the first getInstance() close together. Each
    // writes its own slot, and the joins come before the reads.
    std::thread a([&] { while (! go) {} seen[0] = &Manager::getInstance(); });
    std::thread b([&] { while (! go) {} seen[1] = &Manager::getInstance(); });
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &Manager::getInstance());
    EXPECT_TRUE(seen[0]->useSharps);
}

TEST_F(Pitch, textValuesAreReadAsNumbers)
{
    // A text counts as its number, and nonzero means true: "2" is on, while "yes" has no number
    // and switches middleC4 off.
    writeFile(R"({"showNoteNames": "0", "useSharps": "2", "middleC4": "yes"})");
    auto& m = Manager::getInstance();
    EXPECT_FALSE(m.showNoteNames);
    EXPECT_TRUE(m.useSharps);
    EXPECT_FALSE(m.middleC4);
}

TEST_F(Pitch, loadingCallsTheBroadcasterAndSavingDoesNot)
{
    auto& m = Manager::getInstance();
    int calls = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++calls; };
    m.add(listener);

    Kesh::Json::Saver saver;
    m.reflect(saver);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(saver.getJson().size(), 3u);

    auto document = nlohmann::json { { "useSharps", true } };
    Kesh::Json::Loader loader({}, document);
    m.reflect(loader);
    // One call for the whole load, not one per setting.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m.useSharps);
}

struct TextCase
{
    bool names, sharps, c4;
    const char* texts[6]; // notes -1, 0, 60, 61, 70, 127
};

TEST_F(Pitch, noteTextsFollowEveryCombinationOfSettings)
{
    const int notes[] = { -1, 0, 60, 61, 70, 127 };
    // With middleC4 off the octave is one lower: for note 60, 60 / 12 - 1 gives C4 and 60 / 12 - 2
    // gives C3. With names off, sharps and octave have no effect. Note -1 stays "--" throughout.
    const TextCase cases[] = {
        { true, false, true, { "--", "C-1", "C4", "Db4", "Bb4", "G9" } },
        { true, true, true, { "--", "C-1", "C4", "C#4", "A#4", "G9" } },
        { true, false, false, { "--", "C-2", "C3", "Db3", "Bb3", "G8" } },
        { true, true, false, { "--", "C-2", "C3", "C#3", "A#3", "G8" } },
        { false, false, true, { "--", "0", "60", "61", "70", "127" } },
        { false, true, true, { "--", "0", "60", "61", "70", "127" } },
        { false, false, false, { "--", "0", "60", "61", "70", "127" } },
        { false, true, false, { "--", "0", "60", "61", "70", "127" } },
    };
    CopyableAtomic<int> note { 0 };
    NoteParam param(note);
    for (const auto& c : cases)
    {
        set(c.names, c.sharps, c.c4);
        for (size_t i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(testing::Message() << "names " << c.names << " sharps " << c.sharps << " c4 " << c.c4
                                            << " note " << notes[i]);
            param.setInt(notes[i]);
            EXPECT_EQ(param.getCurrentText(), c.texts[i]);
            EXPECT_EQ(param.getTextForIndex(notes[i]), c.texts[i]);
        }
    }
}

TEST_F(Pitch, everyNoteTextReadsBackToItsNoteInEveryCombination)
{
    CopyableAtomic<int> note { 0 };
    NoteParam param(note);
    // The three bits of combo select names, sharps and c4: combo 5 is names with flats and middle
    // C as C4.
    for (int combo = 0; combo < 8; ++combo)
    {
        set((combo & 1) != 0, (combo & 2) != 0, (combo & 4) != 0);
        for (int n = -1; n <= 127; ++n)
        {
            param.setInt(n);
            const auto text = param.getCurrentText();
            // Moves off n, so a text that failed to parse would leave the wrong note behind and be
            // noticed.
            param.setInt(n == 0 ? 1 : 0);
            param.setFromText(text);
            EXPECT_EQ(param.getInt(), n) << "combo " << combo << " text " << text;
        }
    }
}

struct ParseCase
{
    const char* text;
    bool c4;
    int expected; // 50 = unchanged
};

TEST_F(Pitch, noteTextsParseAsNumbersOrNamesClampedToTheMidiRange)
{
    // Results are clamped, not wrapped: B#9 is 10 * 12 + 11 + 1 = 132 and becomes 127, and Cb-1 is
    // -1 and becomes 0, not "none". Among these texts only "--" gives -1. With middleC4 off, C4 is
    // 6 * 12 = 72.
    const ParseCase cases[] = {
        { "60", true, 60 },   { " 64 ", true, 64 },  { "200", true, 127 }, { "-5", true, 0 },
        { "--", true, -1 },   { "C4", true, 60 },    { "c#4", true, 61 },  { "Db4", true, 61 },
        { "C-1", true, 0 },   { "B#9", true, 127 },  { "Cb-1", true, 0 },  { "C3", false, 60 },
        { "C4", false, 72 },  { "C-2", false, 0 },   { "H4", true, 50 },   { "C", true, 50 },
        { "", true, 50 },     { "abc", true, 50 },   { "C4x", true, 50 },  { "-", true, 50 },
        { "Eb9999999999", true, 50 },
    };
    CopyableAtomic<int> note { 0 };
    NoteParam param(note);
    for (const auto& c : cases)
    {
        set(true, false, c.c4);
        param.setInt(50);
        param.setFromText(c.text);
        EXPECT_EQ(note.load(), c.expected) << "'" << c.text << "' c4 " << c.c4;
    }
}

TEST_F(Pitch, aNoteParamIsStoredAsItsText)
{
    CopyableAtomic<int> note { 70 };
    NoteParam param(note);
    Kesh::Json::Saver saver;
    param.reflect(saver);
    // The stored text does not record the settings it was made with: C4 saved with middleC4 on
    // would load as 72 with it off.
    auto document = saver.getJson();
    EXPECT_EQ(document, (nlohmann::json { { "value", "Bb4" } }));

    CopyableAtomic<int> other { 0 };
    NoteParam loaded(other);
    Kesh::Json::Loader loader({}, document);
    loaded.reflect(loader);
    EXPECT_EQ(other.load(), 70);
}

TEST_F(Pitch, noteParamRangeCoversNoneAndEveryMidiNote)
{
    CopyableAtomic<int> note { 0 };
    NoteParam param(note);
    EXPECT_EQ(param.getNumSteps(), 128);
    // These texts start at -1, so position 61 is note 60. In the menu below the position is the
    // note itself, so entry 61 is Db4 and entry 127 sets 127.
    const auto choices = param.getChoiceTexts();
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices.front(), "--");
    EXPECT_EQ(choices[61], "C4");
    const auto menu = param.getMenuChoices();
    ASSERT_EQ(menu.subItems.size(), 128u);
    EXPECT_EQ(menu.subItems[61].name, "Db4");
    menu.subItems[127].func();
    EXPECT_EQ(note.load(), 127);
}
} // namespace
