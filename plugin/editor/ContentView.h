#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Kesh::Audio::Plugin
{
// Shows a processor's editor, or the generic parameter editor when asked to or when the processor
// has none, and keeps its own size and the editor's equal. Used by the standalone program's main
// window and by the developer window. Message thread only.
class ContentView : public juce::Component, public juce::ComponentListener
{
public:
    ContentView(juce::AudioProcessor& processor, bool forceGeneric);
    ~ContentView() override;

    void resized() override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    juce::AudioProcessorEditor* getEditor() const { return editor.get(); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ContentView)
};
} // namespace Kesh::Audio::Plugin
