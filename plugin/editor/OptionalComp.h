#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI
{
// A slot for content that comes and goes: holds at most one owned component and gives it the whole
// area. Message thread only.
class OptionalComp : public juce::Component
{
public:
    OptionalComp() = default;
    ~OptionalComp() override;

    // Replaces the content (null empties the slot) and runs compChanged; the old content is deleted
    // after the new one is in place.
    void setContent(std::unique_ptr<juce::Component> newContent);
    juce::Component* getContent() const { return content.get(); }

    void resized() override;

protected:
    // Called after the content was replaced: shows the content as a child and lays it out.
    virtual void compChanged();

private:
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OptionalComp)
};
} // namespace Kesh::GUI
