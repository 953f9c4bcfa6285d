#include "gui/labels/ParamValue.h"

#include "framework/binaries/Registry.h"
#include "framework/undo/Interface.h"
#include "gui/fonts/StaticFontMap.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Labels
{
namespace
{
constexpr const char* valueFontFile = "Montserrat-Regular.ttf";
constexpr float valueFontHeight = 0.019f;
const juce::Colour valueColour { 0xffd7dbf6 };
} // namespace

ParamValue::ParamValue(const Parameters::Connector& connectorToUse)
    : createEditorFunc([this] {
          auto editor = std::make_unique<StringEditor>();
          editor->setFont(font);
          return editor;
      }),
      getTextFunc([this](float) { return connector.getCurrentText(); }),
      connector(connectorToUse),
      listener(connector, [this] { refresh(); }, true)
{
    setInterceptsMouseClicks(false, false);
    addAndMakeVisible(editorHolder);

    if (Binaries::exists({ valueFontFile }))
        font = Binaries::StaticFontMap::getFont(valueFontFile);
    fontHeight = valueFontHeight;
    colour = valueColour;
    repaint();
}

ParamValue::~ParamValue()
{
    // Whatever takes the label away with its field open (a click on a popup's backdrop deletes the
    // bubble holding it, a panel or the whole editor closing) comes before the field's posted
    // focus loss, which would then never arrive: the typed text is written here. Not when the
    // label goes during its own write.
    if (auto* editor = silenceEditor(); editor != nullptr && ! writing)
        writeText(editor->getText());
}

StringEditor* ParamValue::silenceEditor()
{
    auto* editor = getEditor();
    if (editor != nullptr)
    {
        editor->onReturnKey = nullptr;
        editor->onFocusLost = nullptr;
        editor->onEscapeKey = nullptr;
    }
    return editor;
}

void ParamValue::refresh()
{
    setText(getTextFunc(connector.getValue()));
}

void ParamValue::paint(juce::Graphics& g)
{
    if (! isEditing())
        CustomLabel::paint(g);
}

void ParamValue::resized()
{
    Utils::setRelativeBounds(editorHolder, { 0.0f, 0.0f, 1.0f, 1.0f });
}

void ParamValue::showTextEditor()
{
    setInterceptsMouseClicks(false, true);

    auto editor = createEditorFunc();
    editor->onReturnKey = [this] { closeEditor(true); };
    editor->onFocusLost = [this] { closeEditor(true); };
    editor->onEscapeKey = [this] { closeEditor(false); };
    editor->setText(getTextFunc(connector.getValue()), true);
    editor->selectAll();

    if (auto* old = getEditor())
        old->onFocusLost = nullptr;
    auto* shown = editor.get();
    editorHolder.setContent(std::move(editor));
    shown->grabKeyboardFocus();
    onEditorShown();
}

void ParamValue::writeText(const juce::String& text)
{
    // Copies: the change may rebuild the panel and delete this label with its connector.
    auto target = connector;
    const auto host = target.isHostParameter();
    auto& undo = Undo::Interface::find(host ? this : nullptr);

    // Typing is a user change like a drag: one host gesture, and for a host parameter one undo
    // step named after it.
    target.beginGesture();
    if (host)
    {
        undo.beginTransaction();
        undo.markChanged();
    }
    target.setFromText(text);
    target.endGesture();
    if (host)
        undo.endTransaction(target.getName());
}

void ParamValue::closeEditor(bool write)
{
    // Deleting the field takes its focus away: that must not write a second time.
    auto* editor = silenceEditor();
    if (editor == nullptr)
        return;

    const SafePointer<ParamValue> safe(this);
    if (write)
    {
        writing = true;
        writeText(editor->getText());
    }
    if (safe == nullptr)
        return;
    writing = false;

    editorHolder.setContent(nullptr);
    repaint();
    setInterceptsMouseClicks(false, false);
    onEditorClosed();
}
} // namespace Kesh::GUI::Labels
