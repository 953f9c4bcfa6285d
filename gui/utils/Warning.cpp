/*
 * Routes each warning to a replaceable sink, falling back to a message box or the log.
 */
#include "gui/utils/Warning.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Helpers
{
namespace
{
void showWarningBox(const juce::String& message)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        juce::Logger::writeToLog("Warning: " + message);
        return;
    }
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Warning", message, "OK");
}

// Empty until a sink is set, and an empty std::function tests false, which selects the box.
WarningSink& currentSink()
{
    static WarningSink sink;
    return sink;
}
} // namespace

void showWarning(const juce::String& message)
{
    if (const auto& sink = currentSink())
        sink(message);
    else
        showWarningBox(message);
}

WarningSink setWarningSink(WarningSink sink)
{
    auto previous = std::move(currentSink());
    // The move above leaves the stored function unspecified; this assignment gives it a definite
    // state.
    currentSink() = std::move(sink);
    return previous;
}
} // namespace Kesh::GUI::Helpers
