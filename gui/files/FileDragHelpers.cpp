/*
 * Connects a component's drag callbacks to repainting and to a drop action, finding out by a cast
 * whether it is a drop target at all.
 */
#include "gui/files/FileDragHelpers.h"

#include "gui/utils/SafeFunc.h"

namespace Kesh::GUI::FileDragHelpers
{
void initDefault(Kesh::Ref<juce::Component> target, const CallbackFunc& onDrop)
{
    auto* dragger = dynamic_cast<FileDragger*>(target.get());
    if (dragger == nullptr)
        return;

    const auto repaint = Callbacks::getSafeFunc(target, [component = target.get()] { component->repaint(); });
    dragger->onEnter = repaint;
    dragger->onExit = repaint;
    dragger->onDrop = onDrop;
}

juce::File getFirstFile(const FileDragger& dragger)
{
    if (dragger.files.isEmpty())
        return {};
    // Takes the dragged text as it is, without the absolute-path check of the juce::File
    // constructor.
    return juce::File::createFileWithoutCheckingPath(dragger.files[0]);
}
} // namespace Kesh::GUI::FileDragHelpers
