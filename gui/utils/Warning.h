#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Kesh::GUI::Helpers
{
// Where the kit's warnings go: by default the asynchronous box titled "Warning" with an "OK"
// button (or the debug log where no display exists, since a window without one cannot open).
// Tests replace it to count or collect warnings.
using WarningSink = std::function<void(const juce::String& message)>;

// Shows the warning through the current sink and returns at once; nothing is called back.
void showWarning(const juce::String& message);

// Replaces the sink (an empty one restores the default) and returns the previous one.
WarningSink setWarningSink(WarningSink sink);
} // namespace Kesh::GUI::Helpers
