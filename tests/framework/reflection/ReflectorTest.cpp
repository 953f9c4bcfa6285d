/*
 * Checks through the JSON saver and loader what happens to children, child lists and polymorphic
 * children when their data is stored, partly stored or absent. Most loading tests start from an
 * object with known content, run a small document through loadJson and then tell what was read
 * from what was left alone. The list tests get their input from elements, whose ids start at 100
 * so that they cannot be mistaken for the ids already in the container.
 */
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "tests/framework/reflection/EveryAdapter.h"

#include <gtest/gtest.h>

using namespace Kesh;
using Kesh::Testing::Circle;
using Kesh::Testing::Element;
using Kesh::Testing::Shape;
using Kesh::Testing::Square;

namespace
{
// Counts calls instead of holding values, so a test can tell a child that was skipped from one
// that was visited but had nothing stored.
struct CountingChild
{
    int reflects = 0;
    void reflect(Reflector&) { ++reflects; }
};

// The document is held by value for the whole call, so it outlives the loader. The loader ends
// with the call, so the callback must not keep the reference it gets.
template <typename Reflect>
void loadJson(nlohmann::json document, Reflect&& reflect)
{
    Json::Loader loader({}, document);
    reflect(loader);
}

TEST(Reflector, addChildSkipsAMissingChildWhenLoading)
{
    CountingChild child;
    // The document is not empty, so the result depends on the name looked up and not on there
    // being no children at all.
    loadJson(nlohmann::json { { "Other", nlohmann::json::object() } }, [&](Reflector& r) {
        EXPECT_FALSE(r.addChild("Child", child));
    });
    EXPECT_EQ(child.reflects, 0);

    loadJson(nlohmann::json { { "Child", nlohmann::json::object() } }, [&](Reflector& r) {
        EXPECT_TRUE(r.addChild("Child", child));
    });
    EXPECT_EQ(child.reflects, 1);

    // A saver creates the child it is asked for, so nothing has to exist beforehand. The count
    // goes from 1 to 2 because the same object is used throughout.
    Json::Saver saver;
    EXPECT_TRUE(saver.addChild("Child", child));
    EXPECT_EQ(child.reflects, 2);
}

TEST(Reflector, childrenCarryTheRootsModeAndPurpose)
{
    for (const auto& kind : Testing::rootKinds)
    {
        Testing::ModeProbe probe;
        Json::Saver saver({ kind.mode, kind.purpose });
        // The probe sits two levels down, in a and then b, so mode and purpose have to be handed
        // on by a child as well as by the root.
        auto* child = Reflector::asReflector(saver.getChild("a"));
        ASSERT_NE(child, nullptr);
        child->addChild("b", probe);
        EXPECT_EQ(probe.mode, kind.mode);
        EXPECT_EQ(probe.purpose, kind.purpose);

        Testing::ModeProbe loadedProbe;
        auto document = saver.getJson();
        // The loader gets the kind anew from the test; the document is not what tells it the mode
        // and purpose.
        Json::Loader loader({ kind.mode, kind.purpose }, document);
        auto* loadedChild = Reflector::asReflector(loader.getChild("a"));
        ASSERT_NE(loadedChild, nullptr);
        loadedChild->addChild("b", loadedProbe);
        EXPECT_EQ(loadedProbe.mode, kind.mode);
        EXPECT_EQ(loadedProbe.purpose, kind.purpose);
    }
}

// elements(2) gives [{"id":100},{"id":101}]. The label is left out on purpose, so the tests can
// see that it keeps its earlier value, and a count of 0 gives an empty list, not null.
nlohmann::json elements(int count)
{
    auto list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({ { "id", 100 + i } });
    return list;
}

TEST(ChildContainerSerializer, fixedSizeContainerReadsOnlyTheChildrenItHasRoomFor)
{
    struct Case
    {
        int stored;
        std::array<int, 3> expected;
    };
    // With 2 stored, the first two ids become 100 and 101 and the third element keeps its 3. With
    // 5 stored, 103 and 104 have no place to go.
    const Case cases[] = {
        { 0, { 1, 2, 3 } },
        { 2, { 100, 101, 3 } },
        { 3, { 100, 101, 102 } },
        { 5, { 100, 101, 102 } }, // further children are ignored
    };
    for (const auto& c : cases)
    {
        Kesh::Array<Element, 3> fixed { { { 1, "a" }, { 2, "b" }, { 3, "c" } } };
        loadJson(nlohmann::json { { "List", elements(c.stored) } }, [&](Reflector& r) {
            r.addChild("List", ChildContainerSerializer(fixed, "Element"));
        });
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(fixed[i].id, c.expected[i]) << c.stored << " stored, element " << i;
        // Values an element's stored object lacks keep the element's own.
        EXPECT_EQ(fixed[0].label, "a");
    }
}

TEST(ChildContainerSerializer, growableContainerTakesTheStoredCount)
{
    // Against the three elements already there, 0 clears the list, 2 shortens it and 5 makes it
    // grow by two.
    for (int stored : { 0, 2, 5 })
    {
        OwnedVector<Element> list;
        for (int i = 0; i < 3; ++i)
            list.push_back(std::make_unique<Element>(Element { i, "kept" }));
        // Kept to compare identity after the load. With 0 stored the element is gone and this
        // pointer dangles, so it is compared only when something was stored.
        auto* first = list[0].get();

        loadJson(nlohmann::json { { "List", elements(stored) } }, [&](Reflector& r) {
            r.addChild("List", ChildContainerSerializer(list, "Element"));
        });
        ASSERT_EQ(list.size(), static_cast<size_t>(stored));
        for (int i = 0; i < stored; ++i)
            EXPECT_EQ(list[static_cast<size_t>(i)]->id, 100 + i);
        if (stored > 0)
        {
            // Existing elements are read over, not replaced; new ones start from the default.
            EXPECT_EQ(list[0].get(), first);
            EXPECT_EQ(list[0]->label, "kept");
        }
        // Index 4 exists only in the case with 5 stored, and is one of the two added elements.
        if (stored > 3)
            EXPECT_EQ(list[4]->label, "");
    }
}

TEST(ChildContainerSerializer, growableContainerUsesTheGivenFactory)
{
    OwnedVector<Element> list;
    auto factory = [] { return std::make_unique<Element>(Element { -1, "made" }); };
    // The list holds one empty object, so nothing stored can supply a label and "made" has to come
    // from the factory.
    loadJson(nlohmann::json { { "List", { nlohmann::json::object() } } }, [&](Reflector& r) {
        r.addChild("List", ChildContainerSerializer(list, "Element", factory));
    });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->label, "made");
}

// An absent key says nothing about the list, so its one element stays; a key holding null states
// that the list is empty.
TEST(ChildContainerSerializer, aMissingListLeavesTheContainerAndAnEmptyOneClearsIt)
{
    OwnedVector<Element> list;
    list.push_back(std::make_unique<Element>());
    loadJson(nlohmann::json::object(), [&](Reflector& r) { r.addChild("List", ChildContainerSerializer(list, "Element")); });
    EXPECT_EQ(list.size(), 1u);

    // An empty list is saved as null, which loads back as empty.
    loadJson(nlohmann::json { { "List", nullptr } }, [&](Reflector& r) { r.addChild("List", ChildContainerSerializer(list, "Element")); });
    EXPECT_TRUE(list.empty());
}

// Puts the type keys straight into the reflector it is given, without the Shape level that
// EveryAdapter adds, so the documents below name the types at their root.
struct Holder
{
    OwningPointer<Shape> shape { new Circle() };
    void reflect(Reflector& r)
    {
        Serializing::addPoly<Circle>(r, "Circle", shape);
        Serializing::addPoly<Square>(r, "Square", shape);
    }
};

TEST(AddPoly, loadingReplacesTheObjectWithTheStoredType)
{
    Holder holder;
    loadJson(nlohmann::json { { "Square", { { "name", "sq" }, { "side", 4 } } } }, [&](Reflector& r) { holder.reflect(r); });
    auto* square = dynamic_cast<Square*>(holder.shape.get());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->side, 4);
    EXPECT_EQ(square->name, "sq");
}

TEST(AddPoly, theLastListedTypeWinsAndNoKeyLeavesTheObject)
{
    Holder holder;
    // Comparing the address shows that the same object is still held, which a check of its type
    // would not, since a new Circle would pass that too.
    auto* original = holder.shape.get();
    loadJson(nlohmann::json { { "Other", 1 } }, [&](Reflector& r) { holder.reflect(r); });
    EXPECT_EQ(holder.shape.get(), original);

    // The order of the lines in Holder::reflect decides, not the order of the document: Square
    // comes second there and so is the one left.
    loadJson(nlohmann::json { { "Square", nlohmann::json::object() }, { "Circle", { { "radius", 2.0 } } } },
             [&](Reflector& r) { holder.reflect(r); });
    EXPECT_NE(dynamic_cast<Square*>(holder.shape.get()), nullptr);
}

TEST(AddPoly, savingWritesOnlyTheKeyOfTheHeldType)
{
    Holder holder;
    holder.shape->name = "round";
    Json::Saver saver;
    holder.reflect(saver);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(saver.getJson(), (nlohmann::json { { "Circle", { { "name", "round" }, { "radius", 1.0 } } } }));

    // With no object held, neither line writes a key, and a saver that was given nothing yields
    // null rather than an empty object.
    Holder empty;
    empty.shape.reset();
    Json::Saver emptySaver;
    empty.reflect(emptySaver);
    EXPECT_TRUE(emptySaver.getJson().is_null());
}
} // namespace
