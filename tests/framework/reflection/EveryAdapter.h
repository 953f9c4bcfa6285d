/*
 * Gives the round-trip tests one object to save and load, the values to put in it and the checks
 * to run afterwards. A test calls fill on one EveryAdapter, reflects it into a saver, reflects a
 * second, default-built one from a loader, and hands both to expectRoundTrip. One reflect body
 * serves both directions, so a key is spelled once for saving and loading. rootKinds lists the
 * mode and purpose pairs to repeat this with; expectRoundTrip needs the mode because instanceOnly
 * is stored in instance mode and left out otherwise.
 */
#pragma once

// A saved class that uses every value adapter, a fixed and a growable list, a named child and a
// polymorphic child, shared by the round-trip tests of each back end.

#include "framework/core/Array.h"
#include "framework/core/Atomic.h"
#include "framework/core/OwningPointer.h"
#include "framework/core/Span.h"
#include "framework/reflection/ChildContainerSerializer.h"
#include "framework/reflection/Reflector.h"
#include "framework/serializing/AddPoly.h"

#include <juce_core/juce_core.h>

namespace Kesh::Testing
{
struct Element
{
    int id = 0;
    juce::String label;

    void reflect(Reflector& r)
    {
        Reflector::addValue(r, "id", id);
        Reflector::addValue(r, "label", label);
    }
};

// The derived reflect methods do not pass name on, yet a stored shape carries it beside radius or
// side, so it is addPoly that saves and loads it.
struct Shape
{
    virtual ~Shape() = default;
    virtual void reflect(Reflector& r) = 0;
    juce::String name;
};

struct Circle : Shape
{
    double radius = 1.0;
    void reflect(Reflector& r) override { Reflector::addValue(r, "radius", radius); }
};

struct Square : Shape
{
    int side = 1;
    void reflect(Reflector& r) override { Reflector::addValue(r, "side", side); }
};

// Records the mode and purpose a child reflector carries.
struct ModeProbe
{
    // Stays at -1 until reflect has run.
    int mode = -1;
    int purpose = -1;
    void reflect(Reflector& r)
    {
        mode = r.mode;
        purpose = r.purpose;
        // Gives the child a value of its own to store; whatever is loaded into this local is
        // dropped.
        int dummy = 0;
        Reflector::addValue(r, "dummy", dummy);
    }
};

struct EveryAdapter
{
    bool flag = false;
    int count = 0;
    long long big = 0;
    float gain = 0.0f;
    double ratio = 0.0;
    juce::String text;
    Version version;
    juce::MemoryBlock bytes;
    Ranges::Span<double> time;
    Atomic<bool> shared { false };
    Atomic<int> note { 0 };
    Array<Element, 3> fixed;
    OwnedVector<Element> growable;
    // Starts as a Circle while fill puts in a Square, so a load that does not swap the object
    // fails the dynamic_cast in expectRoundTrip.
    OwningPointer<Shape> shape { new Circle() };
    int instanceOnly = 0;
    ModeProbe probe;

    void reflect(Reflector& r)
    {
        Reflector::addValue(r, "flag", flag);
        Reflector::addValue(r, "count", count);
        Reflector::addValue(r, "big", big);
        Reflector::addValue(r, "gain", gain);
        Reflector::addValue(r, "ratio", ratio);
        Reflector::addValue(r, "text", text);
        Reflector::addValue(r, "version", version);
        Reflector::addValue(r, "bytes", bytes);
        // A span writes the keys start and length straight into the reflector it is given, so it
        // gets a child of its own; otherwise those keys would land among this object's.
        r.addChild("Time", time);
        Reflector::addValue(r, "shared", shared);
        Reflector::addValue(r, "note", note);
        // Loading leaves this container at three elements, while the growable one below takes on
        // the stored count.
        r.addChild("Fixed", ChildContainerSerializer(fixed, "Element"));
        r.addChild("Growable", ChildContainerSerializer(growable, "Element"));
        // A loader without a Shape child gives null here, and shape then keeps the object it has.
        if (auto* mod = Reflector::asReflector(r.getChild("Shape")))
        {
            // A type that shape may hold needs a line here. Saving writes the key of the held
            // type; on loading, if both keys are stored, the later line wins.
            Serializing::addPoly<Circle>(*mod, "Circle", shape);
            Serializing::addPoly<Square>(*mod, "Square", shape);
        }
        if (r.mode == ReflectorBase::instanceMode)
            Reflector::addValue(r, "instanceOnly", instanceOnly);
        r.addChild("Probe", probe);
    }

    // Every field set away from its default.
    static void fill(EveryAdapter& e)
    {
        e.flag = true;
        e.count = -123456;
        // 4398046511104, whose low 32 bits are all zero, so a cut to 32 bits anywhere on the way
        // would show as 0.
        e.big = 1LL << 42;
        // Has no exact binary form, so the exact comparison after loading needs a back end that
        // keeps enough digits.
        e.gain = 0.8f;
        e.ratio = 1234.5;
        // Non-ASCII letters and quotes exercise the encoding and the escaping of a text format.
        e.text = juce::String::fromUTF8("Gr\xc3\xbc\xc3\x9f \"quoted\"");
        e.version = Version::fromString("1.10.3");
        // The leading zero byte would end a C string at once, so the block has to travel by its
        // length, here sizeof(raw), which is 4.
        const char raw[] = { 0x00, static_cast<char>(0xff), 0x41, 0x7f };
        e.bytes = juce::MemoryBlock(raw, sizeof(raw));
        e.time = { 0.25, 1.75 };
        e.shared = true;
        e.note = 61;
        for (int i = 0; i < 3; ++i)
            e.fixed[static_cast<size_t>(i)] = { 10 + i, "fixed " + juce::String(i) };
        for (int i = 0; i < 2; ++i)
            e.growable.push_back(OwningPointer<Element>(new Element { 20 + i, "grown " + juce::String(i) }));
        // shape takes ownership at the reset below. Both side and name differ from their defaults,
        // so a lost value is noticed.
        auto* square = new Square();
        square->side = 7;
        square->name = "the square";
        e.shape.reset(square);
        e.instanceOnly = 99;
    }
};
} // namespace Kesh::Testing

#include <gtest/gtest.h>

namespace Kesh::Testing
{
// What a loaded copy must hold after a round trip of EveryAdapter::fill's values.
inline void expectRoundTrip(const EveryAdapter& loaded, const EveryAdapter& saved, int mode)
{
    EXPECT_EQ(loaded.flag, saved.flag);
    EXPECT_EQ(loaded.count, saved.count);
    EXPECT_EQ(loaded.big, saved.big);
    EXPECT_EQ(loaded.gain, saved.gain);
    EXPECT_EQ(loaded.ratio, saved.ratio);
    EXPECT_EQ(loaded.text, saved.text);
    EXPECT_EQ(loaded.version, saved.version);
    EXPECT_EQ(loaded.bytes, saved.bytes);
    EXPECT_EQ(loaded.time, saved.time);
    EXPECT_EQ(loaded.shared.load(), saved.shared.load());
    EXPECT_EQ(loaded.note.load(), saved.note.load());
    for (size_t i = 0; i < saved.fixed.size(); ++i)
    {
        EXPECT_EQ(loaded.fixed[i].id, saved.fixed[i].id);
        EXPECT_EQ(loaded.fixed[i].label, saved.fixed[i].label);
    }
    // The loop below indexes loaded by saved's size, so a mismatch has to stop here. A failed
    // ASSERT leaves this function alone; the calling test goes on.
    ASSERT_EQ(loaded.growable.size(), saved.growable.size());
    for (size_t i = 0; i < saved.growable.size(); ++i)
    {
        EXPECT_EQ(loaded.growable[i]->id, saved.growable[i]->id);
        EXPECT_EQ(loaded.growable[i]->label, saved.growable[i]->label);
    }
    auto* square = dynamic_cast<const Square*>(loaded.shape.get());
    ASSERT_NE(square, nullptr);
    // The cast is unchecked and relies on saved holding a Square, as fill leaves it.
    EXPECT_EQ(square->side, static_cast<const Square&>(*saved.shape).side);
    EXPECT_EQ(square->name, saved.shape->name);
    // Instance-only content travels in instance mode only.
    EXPECT_EQ(loaded.instanceOnly, mode == ReflectorBase::instanceMode ? saved.instanceOnly : 0);
}

struct RootKind
{
    int mode;
    int purpose;
};

// The roots the system makes: preset and plain files, the host state, undo snapshots.
inline const RootKind rootKinds[] = {
    { ReflectorBase::presetMode, ReflectorBase::filePurpose },
    { ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose },
    { ReflectorBase::instanceMode, ReflectorBase::undoPurpose },
};
} // namespace Kesh::Testing
