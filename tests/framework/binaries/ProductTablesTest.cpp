/*
 * Compares the generated resource tables linked into the program with what the registry holds
 * after loading. Each table's own getter supplies the expected pointer and size, and the registry
 * is then asked for the same resource by file name and namespace. Tests that need particular
 * embedded files skip themselves when those are absent.
 */
#include "framework/binaries/Registry.h"

#include "BinaryData.h"
#include "MidiFiles.h"
#include "Wavetables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace Kesh::Binaries;

// One generated table. Entry i of identifiers and of fileNames describe the same resource, and
// getter takes the identifier and writes the byte count through its int reference.
struct Table
{
    const char* nameSpace;
    const char** identifiers;
    const char** fileNames;
    int count;
    const char* (*getter)(const char*, int&);
};

const Table productTables[] = {
    { "BinaryData", BinaryData::namedResourceList, BinaryData::originalFilenames, BinaryData::namedResourceListSize, &BinaryData::getNamedResource },
    { "MidiFiles", MidiFiles::namedResourceList, MidiFiles::originalFilenames, MidiFiles::namedResourceListSize, &MidiFiles::getNamedResource },
    { "Wavetables", Wavetables::namedResourceList, Wavetables::originalFilenames, Wavetables::namedResourceListSize, &Wavetables::getNamedResource },
};

// The tables register themselves while the program loads; that only works when the link keeps them.
TEST(ProductResourceTables, EveryEntryIsRegisteredAtLoadWithItsBytes)
{
    for (const auto& table : productTables)
    {
        const auto& registered = getNamespace(table.nameSpace);
        // Entries that share a file name collapse into one, so the registry may hold fewer than
        // the table lists.
        EXPECT_LE(registered.size(), (size_t) table.count) << table.nameSpace;

        for (int i = 0; i < table.count; ++i)
        {
            // Of two entries with one file name the later is registered.
            bool later = false;
            for (int j = i + 1; j < table.count; ++j)
                later = later || std::strcmp(table.fileNames[i], table.fileNames[j]) == 0;
            // The registry holds the bytes of the later entry, so comparing this one would fail.
            if (later)
                continue;

            int size = 0;
            const auto* data = table.getter(table.identifiers[i], size);
            const auto info = getResource(table.fileNames[i], table.nameSpace);
            EXPECT_EQ(info.data, data) << table.fileNames[i];
            EXPECT_EQ(info.size, size) << table.fileNames[i];
            EXPECT_TRUE(exists({ table.fileNames[i], table.nameSpace })) << table.fileNames[i];
        }
    }
}

TEST(ProductResourceTables, GeneratedLookupTakesIdentifiersNotFileNames)
{
    if (! exists({ "Main.json", "BinaryData" }))
        GTEST_SKIP() << "the layout files are not embedded yet";

    // Starting from -1 shows that the getter wrote the size itself.
    int size = -1;
    EXPECT_NE(BinaryData::getNamedResource("Main_json", size), nullptr);
    EXPECT_EQ(size, getResource("Main.json").size);

    // The getter knows the identifier Main_json only; a failed lookup returns null and also resets
    // the size left by the earlier one.
    EXPECT_EQ(BinaryData::getNamedResource("Main.json", size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(BinaryData::getNamedResource("", size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST(ProductResourceTables, WavetablesAreListedInCodePointOrder)
{
    const auto& wavetables = getNamespace("Wavetables");
    if (wavetables.empty())
        GTEST_SKIP() << "the wavetables are not embedded yet";

    EXPECT_EQ(wavetables.size(), 71u);
    // A space sorts before letters and digits, which helps this name come first.
    EXPECT_EQ(wavetables.begin()->first, "Basics - ARP.wav");
}
} // namespace
