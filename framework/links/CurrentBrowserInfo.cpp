#include "framework/links/CurrentBrowserInfo.h"

#include "framework/singleton/Singleton.h"

#include <sys/wait.h>
#include <unistd.h>

namespace Kesh::GeneralUtils
{
namespace
{
// Starts the desktop's URL opener detached from this process. JUCE's own launch builds a /bin/sh
// command line from the address, where quotes, "$(...)" or back-quotes in it would be run as shell
// code; here the address is a single argument of an exec.
void launchBrowser(const juce::String& address)
{
    // Everything the child needs is prepared before the fork: after it only exec and _exit run.
    const std::string text = address.toStdString();
    const char* const openers[] = { "xdg-open", "x-www-browser" };
    const auto maxDescriptors = (int) sysconf(_SC_OPEN_MAX);

    const auto child = fork();
    if (child != 0)
    {
        if (child > 0)
            waitpid(child, nullptr, 0); // the child exits at once; the grandchild is reparented
        return;
    }

    setsid();
    if (fork() == 0)
    {
        // A browser started from here must not keep the program's files and devices open.
        if (close_range(3, ~0u, 0) != 0)
            for (int fd = 3; fd < maxDescriptors; ++fd)
                close(fd);

        for (const auto* opener : openers)
        {
            const char* const argv[] = { opener, text.c_str(), nullptr };
            execvp(opener, const_cast<char* const*>(argv));
        }
    }
    _exit(0);
}
} // namespace

CurrentBrowserInfo& CurrentBrowserInfo::getInstance()
{
    return Singleton::getInstance<CurrentBrowserInfo>([] { return std::unique_ptr<CurrentBrowserInfo>(new CurrentBrowserInfo()); });
}

void CurrentBrowserInfo::openURL(const juce::URL& address, bool external)
{
    juce::ignoreUnused(external);
    url = address;

    auto text = address.toString(true);
    // As JUCE's launch does: a bare e-mail address opens the mail program.
    if (text.containsChar('@') && ! text.containsChar(':'))
        text = "mailto:" + text;

    if (text.isNotEmpty())
        launchBrowser(text);
}
} // namespace Kesh::GeneralUtils
