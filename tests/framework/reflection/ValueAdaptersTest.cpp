/*
 * Pins down how Reflector::addValue converts between stored values and each target type, with a
 * map standing in for a back end. loadFrom stores one value, loads it over a known initial value
 * and returns the result, so a table row needs just a stored value and an expected one. Number and
 * bool targets turn text they cannot read into zero or false. Text, version and byte targets keep
 * what they had when a number is stored. A missing key leaves the target as it was in both groups.
 */
#include "framework/core/Atomic.h"
#include "framework/core/Span.h"
#include "framework/reflection/Reflector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using Kesh::Reflector;
using Value = Kesh::ReflectorBase::Value;

namespace
{
// A one-level reflector that hands out whatever it holds under a key, or records what is set.
class StubReflector : public Reflector
{
public:
    // The flag picks the direction addValue works in: true reads from values, false writes to it.
    explicit StubReflector(bool loadingToUse) : loading(loadingToUse) {}

    bool isLoading() const override { return loading; }
    void setValue(const std::string& key, const Value& v) override { values[key] = v; }
    // A missing key gives a none Value, which is how the adapters learn that nothing is stored.
    Value getValue(const std::string& key) const override
    {
        auto found = values.find(key);
        return found == values.end() ? Value() : found->second;
    }

    bool loading;
    std::map<std::string, Value> values;
};

// T comes from the initial value, so that argument chooses the adapter under test. It is taken by
// copy, and the caller's object is not changed.
template <typename T>
T loadFrom(const Value& stored, T initial)
{
    StubReflector r(true);
    // A none value is not stored at all, so passing it tests a missing key rather than a key that
    // holds none.
    if (! stored.isNone())
        r.values["k"] = stored;
    Reflector::addValue(r, "k", initial);
    return initial;
}

const Value none;

struct BoolCase
{
    Value stored;
    bool expected;
};

TEST(ValueAdapters, boolConvertsEveryStoredType)
{
    // A value counts as true when it is above zero, so -2 is false and 0.5 is true without being
    // cut to 0 first. Text is read up to the end of its leading number: " 7 apples" gives 7 and so
    // true, while a number too long for the integer type counts as 0.
    const BoolCase cases[] = {
        { true, true },       { false, false },    { 3, true },          { 0, false },
        { -2, false },        { 0.5, true },       { -0.1, false },      { 0.0, false },
        { "2", true },        { "0", false },      { "-1", false },      { "abc", false },
        { " 7 apples", true }, { "", false },       { "99999999999999999999", false },
    };
    for (const auto& c : cases)
    {
        // Starting from the opposite of the expected result keeps a row from passing merely
        // because the target was left alone.
        EXPECT_EQ(loadFrom(c.stored, ! c.expected), c.expected) << "stored type " << c.stored.type << " text '" << c.stored.text << "'";
    }
}

struct IntCase
{
    Value stored;
    int expected;
};

TEST(ValueAdapters, int32ConvertsEveryStoredType)
{
    // Out-of-range input depends on its type: an integer wraps, a double such as 1.0e20 is held at
    // the int limit, and a text with too many digits gives 0. Doubles are cut towards zero, so
    // -2.9 gives -2 and not -3. Text stops at the first character that is not part of an integer,
    // so "3.9" gives 3.
    const IntCase cases[] = {
        { 5, 5 },
        { (1LL << 32) + 7, 7 }, // integers keep their low 32 bits
        { 2.9, 2 },
        { -2.9, -2 },
        { 1.0e20, std::numeric_limits<int>::max() },
        { -1.0e20, std::numeric_limits<int>::lowest() },
        { std::nan(""), 0 },
        { true, 1 },
        { false, 0 },
        { " 12abc", 12 },
        { "-40", -40 },
        { "abc", 0 },
        { "", 0 },
        { "99999999999999999999", 0 },
        { "3.9", 3 },
    };
    // 77 is expected by no row, so an untouched target fails.
    for (const auto& c : cases)
        EXPECT_EQ(loadFrom(c.stored, 77), c.expected) << "stored type " << c.stored.type << " text '" << c.stored.text << "'";
}

TEST(ValueAdapters, int64KeepsWideValues)
{
    // The type is spelled out because the initial 0 would otherwise make T an int, and the test
    // would run the 32-bit adapter.
    EXPECT_EQ(loadFrom<long long>(Value(1LL << 40), 0), 1LL << 40);
    EXPECT_EQ(loadFrom<long long>(Value("-5000000000"), 0), -5000000000LL);
    EXPECT_EQ(loadFrom<long long>(Value(1.0e30), 0), std::numeric_limits<long long>::max());
    EXPECT_EQ(loadFrom<long>(Value(-7.5), 0), -7);
}

struct FloatCase
{
    Value stored;
    double expected;
};

TEST(ValueAdapters, floatAndDoubleConvertEveryStoredType)
{
    // Text gives its leading number, so "1.5x" is 1.5. "1e999" is beyond the range of a double and
    // gives 0, not infinity.
    const FloatCase cases[] = {
        { 4, 4.0 },         { 0.25, 0.25 },   { true, 1.0 },       { false, 0.0 },
        { "1.5x", 1.5 },    { " -2e3", -2000.0 }, { "x", 0.0 },     { "", 0.0 },
        { "1e999", 0.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(loadFrom(c.stored, 9.0), c.expected) << "stored type " << c.stored.type << " text '" << c.stored.text << "'";
        // The float initial value selects the float adapter, so each row runs through both.
        EXPECT_EQ(loadFrom(c.stored, 9.0f), static_cast<float>(c.expected)) << "stored type " << c.stored.type;
    }
}

TEST(ValueAdapters, textTargetsTakeOnlyTexts)
{
    const auto utf8 = juce::String::fromUTF8("\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(loadFrom(Value(utf8.toStdString()), juce::String("old")), utf8);
    // Numbers and bools are not formatted into text: a stored 5 leaves "old" and does not become
    // "5".
    EXPECT_EQ(loadFrom(Value(5), juce::String("old")), "old");
    EXPECT_EQ(loadFrom(Value(true), juce::String("old")), "old");
    EXPECT_EQ(loadFrom(Value(1.5), juce::String("old")), "old");

    const auto old = Kesh::Version::fromString("9.9.9");
    // A version with two parts is accepted and equals the one whose third part is 0.
    EXPECT_EQ(loadFrom(Value("1.2"), old), Kesh::Version::fromString("1.2.0"));
    EXPECT_EQ(loadFrom(Value(1), old), old);

    const juce::MemoryBlock oldBytes("ab", 2);
    EXPECT_EQ(loadFrom(Value(3), oldBytes), oldBytes);
}

TEST(ValueAdapters, everyAdapterLeavesItsTargetWhenTheKeyIsMissing)
{
    // Tried with both values, since an adapter that wrote a fixed default would still pass one of
    // the two.
    EXPECT_TRUE(loadFrom(none, true));
    EXPECT_FALSE(loadFrom(none, false));
    EXPECT_EQ(loadFrom(none, 42), 42);
    EXPECT_EQ(loadFrom(none, 42LL), 42LL);
    EXPECT_EQ(loadFrom(none, 2.5f), 2.5f);
    EXPECT_EQ(loadFrom(none, 2.5), 2.5);
    EXPECT_EQ(loadFrom(none, juce::String("keep")), "keep");
    EXPECT_EQ(loadFrom(none, Kesh::Version::fromString("1.2.3")), Kesh::Version::fromString("1.2.3"));
    EXPECT_EQ(loadFrom(none, juce::MemoryBlock("xy", 2)), juce::MemoryBlock("xy", 2));

    // The reflector is empty, so the start and length that a span looks up are missing, as is the
    // key used for the atomics below.
    StubReflector r(true);
    Kesh::Ranges::Span<double> span { 1.0, 2.0 };
    Reflector::addValue(r, "", span);
    EXPECT_EQ(span, (Kesh::Ranges::Span<double> { 1.0, 2.0 }));

    Kesh::Atomic<bool> flag { true };
    Kesh::Atomic<int> note { 60 };
    Reflector::addValue(r, "k", flag);
    Reflector::addValue(r, "k", note);
    EXPECT_TRUE(flag.load());
    EXPECT_EQ(note.load(), 60);
}

TEST(ValueAdapters, savingWritesTheTypeOfTheTarget)
{
    StubReflector r(false);
    bool b = true;
    int i = -3;
    long long wide = 1LL << 40;
    float f = 0.5f;
    // A whole number on purpose: it still has to be stored as a double, because the target's type
    // decides and not its value.
    double d = 4.0;
    juce::String s("text");
    auto v = Kesh::Version::fromString("1.1.0");
    Kesh::Atomic<bool> ab { true };
    Kesh::Atomic<int> ai { 12 };
    Reflector::addValue(r, "b", b);
    Reflector::addValue(r, "i", i);
    Reflector::addValue(r, "wide", wide);
    Reflector::addValue(r, "f", f);
    Reflector::addValue(r, "d", d);
    Reflector::addValue(r, "s", s);
    Reflector::addValue(r, "v", v);
    Reflector::addValue(r, "ab", ab);
    Reflector::addValue(r, "ai", ai);

    // Indexing the map adds an empty Value for a key that was never written, so a missing write
    // shows up as a wrong type or value here.
    EXPECT_EQ(r.values["b"].type, Value::boolType);
    EXPECT_EQ(r.values["i"].type, Value::intType);
    EXPECT_EQ(r.values["i"].intValue, -3);
    EXPECT_EQ(r.values["wide"].intValue, 1LL << 40);
    EXPECT_EQ(r.values["f"].type, Value::doubleType);
    EXPECT_EQ(r.values["d"].type, Value::doubleType);
    EXPECT_EQ(r.values["s"].type, Value::textType);
    EXPECT_EQ(r.values["v"].text, "1.1.0");
    EXPECT_EQ(r.values["ab"].type, Value::boolType);
    EXPECT_EQ(r.values["ai"].intValue, 12);
}

// The key passed in goes unused: start and length are stored directly, so two spans in one
// reflector would overwrite each other. That is why a span needs a child of its own.
TEST(ValueAdapters, spanUsesStartAndLengthInTheReflectorItIsGiven)
{
    StubReflector saver(false);
    Kesh::Ranges::Span<double> span { 0.5, 1.5 };
    Reflector::addValue(saver, "ignored", span);
    EXPECT_EQ(saver.values["start"].doubleValue, 0.5);
    EXPECT_EQ(saver.values["length"].doubleValue, 1.5);

    StubReflector loader(true);
    // Each half converts like a plain double, so a text "2" and an integer 3 load as 2.0 and 3.0.
    loader.values["start"] = Value("2");
    loader.values["length"] = Value(3);
    Reflector::addValue(loader, "ignored", span);
    EXPECT_EQ(span, (Kesh::Ranges::Span<double> { 2.0, 3.0 }));
}

TEST(ValueAdapters, memoryBlockRoundTripsThroughJuceBase64)
{
    // The block ends in a zero byte, which is lost unless the length is stored too. The three
    // bytes give a text that begins with "3.", the count and a point before the encoded
    // characters.
    const char raw[] = { 0x01, static_cast<char>(0xfe), 0x00 };
    juce::MemoryBlock bytes(raw, sizeof(raw));
    StubReflector saver(false);
    Reflector::addValue(saver, "data", bytes);
    const auto& text = saver.values["data"].text;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), "3.");

    juce::MemoryBlock loaded;
    EXPECT_EQ(loadFrom(saver.values["data"], loaded), bytes);
}

// Three base64 characters carry at most 18 bits, or two whole bytes, so a count of 2000000000
// cannot belong to "abc". Rejected texts leave the old block as it is.
TEST(ValueAdapters, memoryBlockIgnoresTextsItCannotDecodeSafely)
{
    const juce::MemoryBlock old("old", 3);
    // A count far beyond what the characters carry would allocate gigabytes; a count that is not a
    // plain number, or no point at all, is not JUCE's form.
    const char* texts[] = { "2000000000.abc", "-1.abc", "x.abc", "abc", ".abc" };
    for (const auto* text : texts)
        EXPECT_EQ(loadFrom(Value(text), old), old) << text;

    // A count of zero with no characters after it is well formed, so the block is emptied instead
    // of being kept.
    EXPECT_EQ(loadFrom(Value("0."), old), juce::MemoryBlock());
}

TEST(ValueAdapters, atomicsConvertLikeTheirPlainTypes)
{
    Kesh::Atomic<bool> flag { false };
    Kesh::Atomic<int> note { 0 };
    StubReflector r(true);
    r.values["flag"] = Value("2");
    r.values["note"] = Value(63.7);
    Reflector::addValue(r, "flag", flag);
    Reflector::addValue(r, "note", note);
    EXPECT_TRUE(flag.load());
    EXPECT_EQ(note.load(), 63);

    // The targets hold true and 63 from the first load, so this shows that unreadable text
    // overwrites them with false and 0, unlike a missing key.
    r.values["flag"] = Value("nope");
    r.values["note"] = Value("x");
    Reflector::addValue(r, "flag", flag);
    Reflector::addValue(r, "note", note);
    EXPECT_FALSE(flag.load());
    EXPECT_EQ(note.load(), 0);
}
} // namespace
