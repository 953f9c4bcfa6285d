// The host program's main thread is its JUCE message thread, as in a host application.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's LV2 host loads the lilv world once for the default folders and again for the build's
// folder; lilv keeps the first load's plug-in classes and path option unreferenced. That is the
// host's library, not the plug-in: in sanitized builds LeakSanitizer leaves those two alone.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:lilv_world_load_plugin_classes\n"
           "leak:lilv_world_set_option\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    return result;
}
