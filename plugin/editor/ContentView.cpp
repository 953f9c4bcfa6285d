/*
 * Shows one processor's editor and passes size changes both ways: resized gives the view's size to
 * the editor, and the component listener brings the editor's own resizes back.
 */
#include "plugin/editor/ContentView.h"

#include "plugin/editor/generic/GenericEditor.h"

namespace Kesh::Audio::Plugin
{
ContentView::ContentView(juce::AudioProcessor& processorToShow, bool forceGeneric) : processor(processorToShow)
{
    if (! forceGeneric && processor.hasEditor())
        editor.reset(processor.createEditor());

    // A processor that claims an editor and then makes none still gets something to show.
    if (editor == nullptr)
        editor = std::make_unique<GUI::GenericEditor::Editor>(processor);

    addAndMakeVisible(*editor);
    editor->addComponentListener(this);
    // This runs resized, which gives the editor the size it already has, so the exchange stops
    // there.
    setSize(editor->getWidth(), editor->getHeight());
}

ContentView::~ContentView()
{
    // The processor must hear of the deletion while the editor still exists, and the listener goes
    // before the editor does.
    editor->removeComponentListener(this);
    processor.editorBeingDeleted(editor.get());
    editor.reset();
}

void ContentView::resized()
{
    editor->setBounds(0, 0, getWidth(), getHeight());
}

void ContentView::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    if (&component == editor.get() && wasResized)
        setSize(editor->getWidth(), editor->getHeight());
}
} // namespace Kesh::Audio::Plugin
