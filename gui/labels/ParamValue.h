#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/parameters/Connector.h"
#include "framework/parameters/Listener.h"
#include "gui/labels/CustomLabel.h"
#include "gui/labels/StringEditor.h"
#include "plugin/editor/OptionalComp.h"

#include <functional>
#include <memory>

namespace Kesh::GUI::Labels
{
// A parameter's value as text, following the parameter by polling. It can open a typing field over
// itself: Return, a loss of focus or the label going with the field open writes the typed text
// through the parameter's setFromText, in one host gesture (and, for a host parameter, one undo
// step named after it); Escape closes the field without writing. It takes no clicks, so they reach
// the control beneath. Message thread only.
class ParamValue : public CustomLabel
{
public:
    explicit ParamValue(const Parameters::Connector& connector);
    ~ParamValue() override;

    // Opens the typing field (replacing one already open), filled with the value's text, all of it
    // selected, and gives it the keyboard focus.
    void showTextEditor();
    bool isEditing() const { return editorHolder.getContent() != nullptr; }
    StringEditor* getEditor() const { return dynamic_cast<StringEditor*>(editorHolder.getContent()); }

    // Nothing while the typing field is open.
    void paint(juce::Graphics& g) override;
    void resized() override;

    // Makes each new typing field; by default a StringEditor with the label's font.
    std::function<std::unique_ptr<StringEditor>()> createEditorFunc;
    // After a typing field was removed.
    CallbackFunc onEditorClosed;
    // After a typing field was opened.
    CallbackFunc onEditorShown;
    // The text for the parameter's normalised value; the parameter's current text by default.
    std::function<juce::String(float)> getTextFunc;

    // Shows the parameter's text again (after the text function was replaced).
    void refresh();

private:
    void writeText(const juce::String& text);
    void closeEditor(bool write);
    // The open field with its closing callbacks cleared; null when none is open.
    StringEditor* silenceEditor();

    OptionalComp editorHolder;
    // While the typed text is being written: the write may delete the label.
    bool writing = false;
    Parameters::Connector connector;
    Parameters::Listener listener;
};

// The value text of the tempo and note sliders.
class Bpm : public ParamValue
{
public:
    using ParamValue::ParamValue;
};
} // namespace Kesh::GUI::Labels
