/*
 * Opens an asynchronous file chooser for three kinds of callback. The file and URL forms wrap
 * theirs in one that takes the first result from the chooser, then go through the general form.
 * Callbacks are captured by copy, so the caller's function objects need not outlive the call.
 */
#include "gui/files/FileBrowser.h"

#include <memory>

namespace Kesh::GUI::Helpers
{
void launchFileBrowser(const ChooserCallback& callback, int flags, Kesh::Ref<juce::Component> parent,
                       const juce::String& title, const juce::File& start, const juce::String& patterns)
{
    // The trim only serves the test: a list of blanks becomes "*", any other list is passed on as
    // given.
    const auto wildcards = patterns.trim().isEmpty() ? juce::String("*") : patterns;
    // The two flags ask for the native dialog and for file packages not to be treated as
    // directories.
    auto chooser = std::make_shared<juce::FileChooser>(title, start, wildcards, true, false, parent.get());
    // The completion holds the last reference: the chooser goes when its result has been handed on.
    chooser->launchAsync(flags, [callback, chooser](const juce::FileChooser& finished) {
        if (callback)
            callback(finished);
    });
}

void launchFileBrowser(const FileCallback& callback, int flags, Kesh::Ref<juce::Component> parent,
                       const juce::String& title, const juce::File& start, const juce::String& patterns)
{
    const ChooserCallback firstFile = [callback](const juce::FileChooser& chooser) {
        const auto results = chooser.getResults();
        if (! results.isEmpty() && callback)
            callback(results.getReference(0));
    };
    // Being a ChooserCallback, the wrapper selects the general overload and not this one again.
    launchFileBrowser(firstFile, flags, parent, title, start, patterns);
}

void launchFileBrowser(const URLCallback& callback, int flags, Kesh::Ref<juce::Component> parent,
                       const juce::String& title, const juce::File& start, const juce::String& patterns)
{
    const ChooserCallback firstURL = [callback](const juce::FileChooser& chooser) {
        const auto results = chooser.getURLResults();
        if (callback)
            callback(results.isEmpty() ? juce::URL() : results.getReference(0));
    };
    launchFileBrowser(firstURL, flags, parent, title, start, patterns);
}
} // namespace Kesh::GUI::Helpers
