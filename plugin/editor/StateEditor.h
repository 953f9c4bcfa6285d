#pragma once

#include "plugin/editor/Editor.h"
#include "plugin/editor/Utils.h"

namespace Kesh::Audio::Plugin
{
// The editor shell holding the product editor, which it builds from the processor's state and
// gives its whole area. ProcessorType is a Plugin::Base<State> (it has getStateRef); ProductEditor
// is a component constructed from that State. Message thread only.
template <typename ProcessorType, typename ProductEditor>
class StateEditor : public Editor
{
public:
    explicit StateEditor(ProcessorType& processorToEdit) : Editor(processorToEdit), editor(processorToEdit.getStateRef())
    {
        addAndMakeVisible(editor);
        // The corner was made before the product editor and would lie beneath it.
        if (resizableCorner != nullptr)
            resizableCorner->toFront(false);
        placeEditor();
    }

    void resized() override { placeEditor(); }

    ProductEditor editor;

private:
    void placeEditor() { GUI::Utils::setRelativeBounds(editor, { 0.0f, 0.0f, 1.0f, 1.0f }); }
};

// What WithEditor's createEditor returns: a new shell around a new product editor.
template <typename ProductEditor, typename ProcessorType>
juce::AudioProcessorEditor* createStateEditor(ProcessorType& processor)
{
    return new StateEditor<ProcessorType, ProductEditor>(processor);
}
} // namespace Kesh::Audio::Plugin
