#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI
{
// A slot for content that comes and goes: holds at most one owned component and gives it the whole
// area. It takes no clicks itself; its content does. Message thread only.
class OptionalComp : public juce::Component
{
public:
    OptionalComp();
    ~OptionalComp() override;

    // Deletes the old content, stores the new one (null empties the slot) and runs compChanged.
    void setContent(std::unique_ptr<juce::Component> newContent);
    juce::Component* getContent() const { return content.get(); }

    void resized() override;

    // Called after the content was replaced: shows the content as the top child and lays it out.
    virtual void compChanged();

private:
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OptionalComp)
};
} // namespace Kesh::GUI
