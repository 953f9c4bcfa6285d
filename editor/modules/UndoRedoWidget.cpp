#include "editor/modules/UndoRedoWidget.h"

#include "framework/parameters/BoolFunc.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
namespace
{
// An interface that offers no undo parameter (the do-nothing one) gets a button that is never on.
Parameters::Connector own(std::unique_ptr<Parameters::Parameter> parameter)
{
    if (parameter == nullptr)
        parameter = std::make_unique<Parameters::FuncToggleParam>(CallbackFunc());
    return Parameters::Connector(std::shared_ptr<Parameters::Parameter>(std::move(parameter)));
}
} // namespace

UndoRedoWidget::UndoRedoWidget(Undo::Interface& undoToUse)
    : undo(undoToUse), undoButton(own(undo.makeUndoParam())), redoButton(own(undo.makeRedoParam()))
{
    addAndMakeVisible(undoButton);
    addAndMakeVisible(redoButton);
}

void UndoRedoWidget::resized()
{
    placeElement(undoButton, "Undo");
    placeElement(redoButton, "Redo");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
