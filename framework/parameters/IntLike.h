#pragma once

#include "framework/parameters/DefaultGesture.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <type_traits>
#include <vector>

namespace Kesh::Parameters
{
// The defaults of every integer kind. The range is half-open for listing and stepping (0..16 lists
// 0 to 15 and has 16 steps) while the normalised value is the proportion in the full range, so the
// largest listed integer maps below 1.
class IntLike : public DefaultGesture
{
public:
    float getValue() const override;
    void setPlainValue(float value) override;
    juce::String getText(float value) const override;
    juce::String getCurrentText() const override;
    juce::String getTextForIndex(int index) const override;
    void setIndex(int index) override;
    void setValueNotifyingHost(float value) override;
    float getPlainValue() const override;
    bool isDiscrete() const override;
    int getNumSteps() const override;

    // 0..16 in steps of 1 unless a kind has a range of its own (the musical-time and brush kinds
    // share this one).
    virtual juce::NormalisableRange<float> getRange() const;
    virtual std::vector<std::string> getChoiceTexts() const;
    virtual int getInt() const = 0;
    virtual void setInt(int value) = 0;
};

namespace IntRefDetail
{
// An int of the message thread, or an atomic int (anything with load and exchange) that the audio
// thread may read while the editor writes it.
inline int read(const int& value)
{
    return value;
}
inline void write(int& target, int value)
{
    target = value;
}
template <typename Atomic>
int read(const Atomic& value)
{
    return value.load();
}
template <typename Atomic>
void write(Atomic& target, int value)
{
    target.exchange(value);
}

// The wrap rule of stepping: one past the upper end gives the lower end and one below the lower
// end gives the upper end; the upper end itself is a valid value.
int wrapIntoRange(int value, juce::Range<float> range);
} // namespace IntRefDetail

// An integer of the state reached by reference, with a range {start, end}. T is int or an atomic
// int (Kesh::CopyableAtomic<int>), whose every access is one atomic load or exchange.
template <typename T>
class IntRef : public IntLike
{
public:
    IntRef(T& targetToUse, juce::Range<float> rangeToUse) : target(&targetToUse), range(rangeToUse) {}

    juce::NormalisableRange<float> getRange() const override { return { range.getStart(), range.getEnd(), 0.0f, 1.0f }; }
    int getInt() const override { return IntRefDetail::read(*target); }
    void setInt(int value) override { IntRefDetail::write(*target, IntRefDetail::wrapIntoRange(value, range)); }

protected:
    T* target;
    juce::Range<float> range;
};
} // namespace Kesh::Parameters
