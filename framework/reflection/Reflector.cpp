/*
 * Carries typed values between objects and the tagged values of a back end. When saving, an
 * adapter wraps its target in a Value and hands it to setValue; when loading, it fetches the Value
 * by key and passes it to one of the read functions, which convert by the stored type. Those
 * functions write their output only when they return true, and the adapters rely on this to keep
 * the old value for a missing key. Parsing, saturation and base-64 checks sit in the helpers at
 * the top.
 */
#include "framework/reflection/Reflector.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kesh
{
namespace
{
// std::stol and std::stod accept leading blanks, a sign, the number and then anything; a text that
// does not start with a number, or whose number is out of range, reads as 0.
long textToLong(const std::string& text)
{
    // Both exceptions std::stol throws, invalid_argument and out_of_range, derive from
    // logic_error, so the one handler covers them.
    try
    {
        return std::stol(text, nullptr, 10);
    }
    catch (const std::logic_error&)
    {
        return 0;
    }
}

double textToDouble(const std::string& text)
{
    // Accepts more than the integer parser: "1e3" is 1000 here but 1 through textToLong, which
    // stops at the "e".
    try
    {
        return std::stod(text);
    }
    catch (const std::logic_error&)
    {
        return 0.0;
    }
}

// Truncation toward zero that stays defined for every double.
template <typename Int>
Int truncateDouble(double d)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d))
        return 0;
    if (d <= static_cast<double>(std::numeric_limits<Int>::lowest()))
        return std::numeric_limits<Int>::lowest();
    // The 64-bit maximum rounds up to 2^63 as a double, one more than the type holds, so the test
    // must be >= to keep 2^63 itself away from the cast.
    if (d >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(d);
}

template <typename Int>
void reflectInteger(Reflector& r, const std::string& key, Int& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, ReflectorBase::Value(static_cast<long long>(value)));
        return;
    }
    std::int64_t loaded = 0;
    if (Reflector::readInt64(r.getValue(key), loaded))
        value = static_cast<Int>(loaded);
}

// Widening a float to double is exact, so narrowing the same double on loading gives back the same
// float.
template <typename Float>
void reflectFloating(Reflector& r, const std::string& key, Float& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, ReflectorBase::Value(static_cast<double>(value)));
        return;
    }
    double loaded = 0.0;
    if (Reflector::readDouble(r.getValue(key), loaded))
        value = static_cast<Float>(loaded);
}

// The byte count of a JUCE base-64 text, when it can be decoded safely: a plain decimal count that
// the characters after the point can actually carry.
bool isDecodableBase64(const juce::String& text)
{
    // Covers both a missing point (-1) and a text with no count before it (0).
    const auto dot = text.indexOfChar('.');
    if (dot <= 0)
        return false;
    const auto count = text.substring(0, dot);
    // Digits only rules out a negative count, and ten of them cannot overflow the 64-bit value
    // read next.
    if (! count.containsOnly("0123456789") || count.length() > 10)
        return false;
    const auto bytes = count.getLargeIntValue();
    // Each character carries six bits: four after the point hold 24 bits, so a count of 3 passes
    // and 4 is refused. "0." passes as an empty block.
    const auto carried = (static_cast<juce::int64>(text.length() - dot - 1) * 6) / 8;
    return bytes <= carried;
}
} // namespace

bool Reflector::readBool(const Value& v, bool& out)
{
    switch (v.type)
    {
        case Value::boolType: out = v.boolValue; return true;
        case Value::intType: out = v.intValue > 0; return true;
        // Any fraction above 0 is true, so a stored 0.5 gives true, while the text "0.5" parses as
        // integer 0 and gives false. Negative numbers are false too.
        case Value::doubleType: out = v.doubleValue > 0.0; return true;
        case Value::textType: out = textToLong(v.text) > 0; return true;
        default: return false;
    }
}

bool Reflector::readInt64(const Value& v, std::int64_t& out)
{
    switch (v.type)
    {
        case Value::boolType: out = v.boolValue ? 1 : 0; return true;
        case Value::intType: out = v.intValue; return true;
        // The type has to be checked before the cast, since a double may lie outside the 64-bit
        // range; the helper saturates it.
        case Value::doubleType: out = truncateDouble<std::int64_t>(v.doubleValue); return true;
        case Value::textType: out = textToLong(v.text); return true;
        default: return false;
    }
}

bool Reflector::readInt32(const Value& v, int& out)
{
    // A double saturates at the 32-bit limits; integers and texts keep their low 32 bits.
    if (v.type == Value::doubleType)
    {
        out = truncateDouble<int>(v.doubleValue);
        return true;
    }
    std::int64_t wide = 0;
    if (! readInt64(v, wide))
        return false;
    // Going through the unsigned type drops the high bits: integer 4294967297 becomes 1, whereas
    // the same number stored as a double has already returned 2147483647 above.
    out = static_cast<int>(static_cast<std::uint32_t>(wide));
    return true;
}

bool Reflector::readDouble(const Value& v, double& out)
{
    switch (v.type)
    {
        case Value::boolType: out = v.boolValue ? 1.0 : 0.0; return true;
        // Integers beyond 2^53 may be rounded to a neighbouring double.
        case Value::intType: out = static_cast<double>(v.intValue); return true;
        case Value::doubleType: out = v.doubleValue; return true;
        case Value::textType: out = textToDouble(v.text); return true;
        default: return false;
    }
}

bool Reflector::readText(const Value& v, std::string& out)
{
    if (v.type != Value::textType)
        return false;
    out = v.text;
    return true;
}

void Reflector::addValue(Reflector& r, const std::string& key, bool& value)
{
    if (! r.isLoading())
        r.setValue(key, Value(value));
    else
        readBool(r.getValue(key), value);
}

void Reflector::addValue(Reflector& r, const std::string& key, int& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, Value(value));
        return;
    }
    // Uses readInt32 instead of the shared integer template so that a large double saturates at
    // the int limits rather than being cut down from 64 bits.
    readInt32(r.getValue(key), value);
}

void Reflector::addValue(Reflector& r, const std::string& key, long& value)
{
    reflectInteger(r, key, value);
}

void Reflector::addValue(Reflector& r, const std::string& key, long long& value)
{
    reflectInteger(r, key, value);
}

void Reflector::addValue(Reflector& r, const std::string& key, float& value)
{
    reflectFloating(r, key, value);
}

void Reflector::addValue(Reflector& r, const std::string& key, double& value)
{
    reflectFloating(r, key, value);
}

void Reflector::addValue(Reflector& r, const std::string& key, juce::String& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, Value(value.toStdString()));
        return;
    }
    std::string text;
    // The stored bytes are UTF-8, and the length passed is a byte count, not a character count.
    if (readText(r.getValue(key), text))
        value = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

void Reflector::addValue(Reflector& r, const std::string& key, Version& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, Value(value.toString().toStdString()));
        return;
    }
    std::string text;
    if (readText(r.getValue(key), text))
        value = Version::fromString(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
}

void Reflector::addValue(Reflector& r, const std::string& key, juce::MemoryBlock& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, Value(value.toBase64Encoding().toStdString()));
        return;
    }
    std::string stored;
    if (! readText(r.getValue(key), stored))
        return;
    // The result can be ignored because a refused text leaves `value` as it was.
    decodeBase64(juce::String::fromUTF8(stored.data(), static_cast<int>(stored.size())), value);
}

bool Reflector::decodeBase64(const juce::String& text, juce::MemoryBlock& out)
{
    if (! isDecodableBase64(text))
        return false;
    // Decoding goes into a local block first, so a failure partway cannot leave `out` resized or
    // half filled.
    juce::MemoryBlock decoded;
    if (! decoded.fromBase64Encoding(text))
        return false;
    out = std::move(decoded);
    return true;
}

// The key is not used: both numbers go straight into `r`, so two spans reflected into the same
// node would share "start" and "length" and overwrite each other.
void Reflector::addValue(Reflector& r, const std::string&, Ranges::Span<double>& value)
{
    addValue(r, "start", value.start);
    addValue(r, "length", value.length);
}

void Reflector::addValue(Reflector& r, const std::string& key, std::atomic<bool>& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, Value(value.load()));
        return;
    }
    // The plain local stands in for the atomic during conversion; a missing key then causes no
    // write that another thread could see.
    bool loaded = false;
    if (readBool(r.getValue(key), loaded))
        value.exchange(loaded);
}

void Reflector::addValue(Reflector& r, const std::string& key, std::atomic<int>& value)
{
    if (! r.isLoading())
    {
        r.setValue(key, Value(value.load()));
        return;
    }
    int loaded = 0;
    // Same 32-bit rules as the plain int adapter, with the shared value replaced only after the
    // conversion has succeeded.
    if (readInt32(r.getValue(key), loaded))
        value.exchange(loaded);
}
} // namespace Kesh
