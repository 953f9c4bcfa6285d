// The entry point of the standalone program Velorin-Arp: JUCE's application main, bound to the
// application object with the product processor as the deliverable builds it.

#include "standalone/app/FilterApp.h"
#include "targets/plugin/Deliverable.h"

namespace
{
std::unique_ptr<juce::AudioProcessor> makeProcessor()
{
    return std::make_unique<Kesh::Targets::Deliverable>();
}

juce::JUCEApplicationBase* createApplication()
{
    return new Kesh::Standalone::FilterApp(makeProcessor);
}
} // namespace

int main(int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(argc, (const char**) argv);
}
