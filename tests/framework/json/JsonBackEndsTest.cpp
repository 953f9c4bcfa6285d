/*
 * Checks the two JSON back ends of the reflection classes: the saver builds a document from
 * reflected values and the loader answers requests from one. The first tests pin down how values,
 * children, arrays and odd cases map to JSON on each side. The last ones send an object with many
 * kinds of members through both, once for each root kind, and then feed the loader documents of
 * the wrong shape. The loader works directly on the document it is given, which therefore has to
 * outlive it.
 */
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "tests/framework/reflection/EveryAdapter.h"

#include <gtest/gtest.h>

using namespace Kesh;
using Value = ReflectorBase::Value;

namespace
{
TEST(JsonSaver, membersComeOutWithSortedKeys)
{
    Json::Saver saver;
    int b = 2, a = 1;
    // Added in the order b, a; the JSON object keeps its members sorted by key, so the text starts
    // with a.
    Reflector::addValue(saver, "b", b);
    Reflector::addValue(saver, "a", a);
    EXPECT_EQ(saver.getJson().dump(), R"({"a":1,"b":2})");
}

TEST(JsonSaver, integersStayIntegersAndIntegralDoublesKeepAFraction)
{
    Json::Saver saver;
    int count = 4;
    double ratio = 4.0;
    Reflector::addValue(saver, "count", count);
    Reflector::addValue(saver, "ratio", ratio);
    auto document = saver.getJson();
    // The fraction in 4.0 is what tells a double from an integer once the document has become
    // text.
    EXPECT_EQ(document.dump(), R"({"count":4,"ratio":4.0})");

    Json::Loader loader({}, document);
    EXPECT_EQ(loader.getValue("count").type, Value::intType);
    EXPECT_EQ(loader.getValue("ratio").type, Value::doubleType);
}

TEST(JsonSaver, appendedChildrenFormAnArrayAndAnEmptyListIsNull)
{
    Json::Saver saver;
    auto* list = Reflector::asReflector(saver.getChild("List"));
    for (int i = 0; i < 3; ++i)
    {
        // Appending is what makes the node an array; the name "Element" doesn't reach the
        // document.
        auto* element = Reflector::asReflector(list->appendChild("Element"));
        Reflector::addValue(*element, "i", i);
    }
    // Asking for the child is enough to create its key. As nothing is put into it, the value stays
    // null rather than an empty array.
    saver.getChild("Empty");
    EXPECT_EQ(saver.getJson(), nlohmann::json::parse(R"({"Empty":null,"List":[{"i":0},{"i":1},{"i":2}]})"));
}

TEST(JsonSaver, conflictingMembersAreDroppedSilently)
{
    Json::Saver saver;
    auto* list = Reflector::asReflector(saver.getChild("List"));
    // The element gets no content, so the array ends up as [null].
    list->appendChild("Element");
    list->setValue("x", Value(1)); // an array node has no members
    // The later of two children with the same name replaces the earlier.
    Reflector::asReflector(saver.getChild("Twice"))->setValue("first", Value(1));
    // The second request starts a fresh node, so "first" is lost and not merged with "second".
    Reflector::asReflector(saver.getChild("Twice"))->setValue("second", Value(2));
    // An empty value isn't skipped: its key is stored with null.
    saver.setValue("none", Value());
    EXPECT_EQ(saver.getJson(), nlohmann::json::parse(R"({"List":[null],"Twice":{"second":2},"none":null})"));
}

TEST(JsonLoader, valuesAreTypedByWhatIsStored)
{
    // The value of "u" is 2^64 - 1, beyond the signed 64-bit range, and "s" has a zero character
    // in its middle.
    auto document = nlohmann::json::parse(
        R"({"f":1.5,"b":true,"i":-3,"u":18446744073709551615,"s":"ab\u0000cd","n":null,"o":{},"a":[1]})");
    Json::Loader loader({}, document);

    struct Case
    {
        const char* key;
        int type;
    };
    // Null, objects, arrays and missing keys give the same empty type, so getValue alone can't
    // tell them apart.
    const Case cases[] = { { "f", Value::doubleType }, { "b", Value::boolType }, { "i", Value::intType },
                           { "u", Value::intType },    { "s", Value::textType }, { "n", Value::noneType },
                           { "o", Value::noneType },   { "a", Value::noneType }, { "missing", Value::noneType } };
    for (const auto& c : cases)
        EXPECT_EQ(loader.getValue(c.key).type, c.type) << c.key;

    EXPECT_EQ(loader.getValue("f").doubleValue, 1.5);
    EXPECT_EQ(loader.getValue("i").intValue, -3);
    // Limited to the largest signed value; a plain cast would have turned it into -1.
    EXPECT_EQ(loader.getValue("u").intValue, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(loader.getValue("s").text, "ab"); // up to the first zero character
}

TEST(JsonLoader, childrenOfObjectsArraysAndPrimitives)
{
    auto document = nlohmann::json::parse(R"({"z":{"v":1},"a":[10,{"v":2}],"p":5})");
    Json::Loader loader({}, document);

    EXPECT_EQ(loader.getNumChildren(), 3);
    EXPECT_EQ(loader.getChildName(0), "a"); // key order
    // Sorted by key the children are a, p, z, so index 2 is z although it comes first in the text.
    EXPECT_EQ(loader.getChildName(2), "z");
    EXPECT_EQ(Reflector::asReflector(loader.getChild(2))->getValue("v").intValue, 1);
    EXPECT_EQ(loader.getChild(3), nullptr);
    EXPECT_EQ(loader.getChild("missing"), nullptr);

    auto* array = Reflector::asReflector(loader.getChild("a"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->getNumChildren(), 2);
    // Elements have no names of their own, so the index serves as text.
    EXPECT_EQ(array->getChildName(1), "1");
    EXPECT_EQ(Reflector::asReflector(array->getChild(1))->getValue("v").intValue, 2);
    EXPECT_EQ(array->getChild("v"), nullptr); // arrays have no named children

    auto* primitive = Reflector::asReflector(loader.getChild("p"));
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->getNumChildren(), 0);
    EXPECT_EQ(primitive->getChildName(0), "");
    // A number reports no children, yet index 0 still gives a node while index 1 gives null. Loops
    // have to be bounded by getNumChildren, not by waiting for a null pointer.
    EXPECT_NE(primitive->getChild(0), nullptr);
    EXPECT_EQ(primitive->getChild(1), nullptr);
    EXPECT_TRUE(primitive->getValue("v").isNone());
}

TEST(JsonLoader, aTopLevelArrayOfNumbersHasChildrenWithoutValues)
{
    auto document = nlohmann::json::parse("[1,2,3]");
    Json::Loader loader({}, document);
    ASSERT_EQ(loader.getNumChildren(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* child = Reflector::asReflector(loader.getChild(i));
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->getValue("anything").isNone());
    }
    // A class reflected over it keeps every value.
    Testing::EveryAdapter target;
    // Set to 5 because that number isn't in the array, so a value wrongly taken from an element
    // would show.
    target.count = 5;
    target.reflect(loader);
    EXPECT_EQ(target.count, 5);
}

TEST(JsonLoader, anIndexPastTheEndOfAnArrayExtendsItWithNulls)
{
    auto document = nlohmann::json::array({ 1 });
    Json::Loader loader({}, document);
    // Reading changes the caller's document here: the array of one element grows to three so that
    // index 2 exists. Code that must leave a document as it is has to stay below getNumChildren.
    EXPECT_NE(loader.getChild(2), nullptr);
    EXPECT_EQ(document, nlohmann::json::parse("[1,null,null]"));
}

TEST(JsonBackEnds, everyAdapterRoundTripsThroughJsonValuesInEveryRootKind)
{
    for (const auto& kind : Testing::rootKinds)
    {
        SCOPED_TRACE(testing::Message() << "mode " << kind.mode << " purpose " << kind.purpose);
        Testing::EveryAdapter saved;
        Testing::EveryAdapter::fill(saved);

        Json::Saver saver({ kind.mode, kind.purpose });
        saved.reflect(saver);
        auto document = saver.getJson();
        // This member is written in instance mode alone; in the other modes its key must be absent
        // altogether, not null.
        EXPECT_EQ(document.contains("instanceOnly"), kind.mode == ReflectorBase::instanceMode);
        EXPECT_TRUE(document["Fixed"].is_array());
        EXPECT_TRUE(document["Shape"].contains("Square"));

        Testing::EveryAdapter loaded;
        Json::Loader loader({ kind.mode, kind.purpose }, document);
        loaded.reflect(loader);
        Testing::expectRoundTrip(loaded, saved, kind.mode);
        // The mode and purpose given to the loader's constructor have to arrive at the object
        // being reflected.
        EXPECT_EQ(loaded.probe.mode, kind.mode);
        EXPECT_EQ(loaded.probe.purpose, kind.purpose);

        // Saving the loaded copy gives the same document again.
        Json::Saver again({ kind.mode, kind.purpose });
        // This would also catch a member that changed on loading but isn't among the fields
        // compared above.
        loaded.reflect(again);
        EXPECT_EQ(again.getJson(), document);
    }
}

TEST(JsonBackEnds, wrongShapesLeaveTheTargetUnchanged)
{
    // The first ones are wrong or empty as a whole; the last has the right keys, but with values
    // of another shape, such as an object for count and a number for Fixed.
    const char* documents[] = {
        "null", "42", "\"text\"", "[]", "[1,2]", "{}",
        R"({"count":{"x":1},"Fixed":5,"Shape":[],"Time":true,"bytes":7,"text":3,"version":1})",
    };
    for (const auto* text : documents)
    {
        // The target is overwritten in place, so a second object filled the same way supplies the
        // expected values.
        Testing::EveryAdapter original;
        Testing::EveryAdapter::fill(original);
        Testing::EveryAdapter target;
        Testing::EveryAdapter::fill(target);

        auto document = nlohmann::json::parse(text);
        Json::Loader loader({ 1, 2 }, document);
        target.reflect(loader);
        EXPECT_EQ(target.count, original.count) << text;
        EXPECT_EQ(target.text, original.text) << text;
        EXPECT_EQ(target.version, original.version) << text;
        EXPECT_EQ(target.bytes, original.bytes) << text;
        EXPECT_EQ(target.time, original.time) << text;
        EXPECT_EQ(target.fixed[0].id, original.fixed[0].id) << text;
        // The cast gives null if loading removed the shape or swapped it for another class.
        EXPECT_NE(dynamic_cast<Testing::Square*>(target.shape.get()), nullptr) << text;
    }
}
} // namespace
