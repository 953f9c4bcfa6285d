/*
 * Checks that values, child lists and whole objects survive being stored in a juce::ValueTree,
 * directly and through XML. A ValueTree is a handle to shared data, so what a TreeSaver writes can
 * be inspected through the test's own variable. The same tree, or one rebuilt from XML, then goes
 * to a TreeLoader. The loader hands bools and integers back as text, so getting the original types
 * back rests on the text conversions of the value adapters.
 */
#include "framework/reflection/ChildContainerSerializer.h"
#include "framework/serializing/TreeLoader.h"
#include "framework/serializing/TreeSaver.h"
#include "tests/framework/reflection/EveryAdapter.h"

#include <gtest/gtest.h>

using namespace Kesh;
using Kesh::Serializing::TreeLoader;
using Kesh::Serializing::TreeSaver;
using Value = ReflectorBase::Value;

namespace
{
// The order of the fields matters, as the tests fill a Device with a braced list of id, name and
// active.
struct Device
{
    juce::String id;
    juce::String name;
    bool active = false;

    void reflect(Reflector& r)
    {
        Reflector::addValue(r, "id", id);
        Reflector::addValue(r, "name", name);
        Reflector::addValue(r, "active", active);
    }
};

TEST(TreeSaver, aBoolIsStoredAsABoolAndReadBackThroughItsText)
{
    juce::ValueTree tree("Tree");
    TreeSaver saver(tree);
    bool flag = true;
    Reflector::addValue(saver, "flag", flag);
    EXPECT_TRUE(tree.getProperty("flag").isBool());

    TreeLoader loader(tree);
    // The loader reports text even though the property is still a bool in this tree. The bool
    // adapter then reads "1" as a number above zero, which gives true.
    EXPECT_EQ(loader.getValue("flag").type, Value::textType);
    EXPECT_EQ(loader.getValue("flag").text, "1");
    bool loaded = false;
    Reflector::addValue(loader, "flag", loaded);
    EXPECT_TRUE(loaded);
}

TEST(TreeSaver, valuesBecomePropertiesOfTheMatchingKind)
{
    juce::ValueTree tree("Tree");
    TreeSaver saver(tree);
    saver.setValue("i", Value(1LL << 40));
    saver.setValue("d", Value(2.5));
    saver.setValue("s", Value("text"));
    // A none value still creates the property, but as a void one. The loader then answers none for
    // it, just as for a name that does not exist, so a target keeps its value in both cases.
    saver.setValue("n", Value());
    EXPECT_TRUE(tree.getProperty("i").isInt64());
    EXPECT_EQ(static_cast<juce::int64>(tree.getProperty("i")), 1LL << 40);
    EXPECT_TRUE(tree.getProperty("d").isDouble());
    EXPECT_TRUE(tree.getProperty("s").isString());
    EXPECT_TRUE(tree.hasProperty("n"));
    EXPECT_TRUE(tree.getProperty("n").isVoid());

    TreeLoader loader(tree);
    EXPECT_EQ(loader.getValue("i").text, "1099511627776");
    EXPECT_TRUE(loader.getValue("n").isNone());
    EXPECT_TRUE(loader.getValue("missing").isNone());
}

TEST(TreeSaver, aDeviceListBecomesChildTreesInOrderAndSurvivesXml)
{
    std::vector<Device> devices { { "id-1", "Keys", true }, { "id-2", "Pads", false } };
    juce::ValueTree tree("Tree");
    TreeSaver saver(tree);
    // reflect is called on the serializer directly instead of through addChild, so the devices
    // become children of the tree itself, with no list level between.
    ChildContainerSerializer(devices, "Device").reflect(saver);

    ASSERT_EQ(tree.getNumChildren(), 2);
    EXPECT_EQ(tree.getChild(0).getType().toString(), "Device");
    EXPECT_EQ(tree.getChild(0).getProperty("name").toString(), "Keys");
    EXPECT_EQ(tree.getChild(1).getType().toString(), "Device");
    EXPECT_EQ(tree.getChild(1).getProperty("id").toString(), "id-2");

    // The standalone keeps the list as XML in its settings.
    auto xml = tree.createXml();
    ASSERT_NE(xml, nullptr);
    auto restored = juce::ValueTree::fromXml(*xml);
    // Starts with one element while two are stored, so the load has to read over an existing
    // device and add another.
    std::vector<Device> loaded(1);
    TreeLoader loader(restored);
    ChildContainerSerializer(loaded, "Device").reflect(loader);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].id, "id-1");
    EXPECT_EQ(loaded[0].name, "Keys");
    // XML attributes are plain text, so the bool arrives here as characters and not as a bool
    // property.
    EXPECT_TRUE(loaded[0].active);
    EXPECT_EQ(loaded[1].name, "Pads");
    EXPECT_FALSE(loaded[1].active);
}

TEST(TreeLoader, anIndexOutOfRangeGivesAnEmptyLoader)
{
    juce::ValueTree tree("Tree");
    tree.appendChild(juce::ValueTree("A"), nullptr);
    tree.appendChild(juce::ValueTree("B"), nullptr);
    TreeLoader loader(tree);

    // An index beyond the two children gives a loader over nothing, not null, whereas looking up
    // an unknown name, as on that empty loader below, gives null.
    auto* child = Reflector::asReflector(loader.getChild(5));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getNumChildren(), 0);
    EXPECT_TRUE(child->getValue("anything").isNone());
    EXPECT_EQ(child->getChild("A"), nullptr);
    EXPECT_EQ(loader.getChildName(1), "B");
    EXPECT_EQ(loader.getChildName(5), "");
}

TEST(TreeLoader, aNameFindsTheFirstChildOfThatType)
{
    juce::ValueTree tree("Tree");
    // Both children share a type, and n tells them apart: a result of "1" means the first one was
    // found.
    tree.appendChild(juce::ValueTree("Same").setProperty("n", 1, nullptr), nullptr);
    tree.appendChild(juce::ValueTree("Same").setProperty("n", 2, nullptr), nullptr);
    TreeLoader loader(tree);
    auto* child = Reflector::asReflector(loader.getChild("Same"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getValue("n").text, "1");
    EXPECT_EQ(loader.getChild("Other"), nullptr);
}

TEST(TreeLoader, anInvalidTreeAnswersEverythingEmpty)
{
    TreeLoader loader { juce::ValueTree() };
    EXPECT_EQ(loader.getNumChildren(), 0);
    EXPECT_EQ(loader.getChild("x"), nullptr);
    EXPECT_TRUE(loader.getValue("x").isNone());
    // Runs each adapter against a loader with nothing behind it. count is set to 3, away from its
    // default of 0, so a reset would be noticed.
    Testing::EveryAdapter e;
    e.count = 3;
    e.reflect(loader);
    EXPECT_EQ(e.count, 3);

    // Saving into an invalid tree changes nothing and does not fail.
    TreeSaver saver { juce::ValueTree() };
    e.reflect(saver);
}

TEST(TreeBackEnds, everyAdapterRoundTripsThroughAValueTreeInEveryRootKind)
{
    for (const auto& kind : Testing::rootKinds)
    {
        SCOPED_TRACE(testing::Message() << "mode " << kind.mode << " purpose " << kind.purpose);
        Testing::EveryAdapter saved;
        Testing::EveryAdapter::fill(saved);
        juce::ValueTree tree("Tree");
        TreeSaver saver({ kind.mode, kind.purpose }, tree);
        saved.reflect(saver);
        // Checks the saved side on its own: in preset mode the property has to be absent from the
        // tree, not just ignored when loading.
        EXPECT_EQ(tree.hasProperty("instanceOnly"), kind.mode == ReflectorBase::instanceMode);

        // Through XML too, which is how value trees are stored.
        auto xml = tree.createXml();
        ASSERT_NE(xml, nullptr);
        Testing::EveryAdapter loaded;
        // The loader is given the same mode as the saver, because reflect asks for instanceOnly by
        // the mode of the reflector it runs on.
        TreeLoader loader({ kind.mode, kind.purpose }, juce::ValueTree::fromXml(*xml));
        loaded.reflect(loader);
        Testing::expectRoundTrip(loaded, saved, kind.mode);
        // expectRoundTrip does not look at the probe, so it is compared with the root's kind here.
        EXPECT_EQ(loaded.probe.mode, kind.mode);
        EXPECT_EQ(loaded.probe.purpose, kind.purpose);
    }
}
} // namespace
