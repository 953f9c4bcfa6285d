#include "gui/popups/DummyClickComp.h"

namespace Kesh::GUI
{
DummyClickComp::DummyClickComp(const CallbackFunc& onClickToUse) : onClick(onClickToUse)
{
}

void DummyClickComp::paint(juce::Graphics& g)
{
    g.fillAll(colour);
}

void DummyClickComp::mouseDown(const juce::MouseEvent&)
{
    // The click usually closes the popup, which deletes this backdrop: run a copy, so that the
    // callable is not destroyed while it runs.
    const auto click = onClick;
    click();
}
} // namespace Kesh::GUI
