#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;

// For looking at the editor by eye: writes editor-500.png and editor-1000.png into the folder
// named by VELORIN_SNAPSHOT_DIR. Run with --gtest_also_run_disabled_tests.
TEST(ProductEditorLook, DISABLED_WritesSnapshots)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable("VELORIN_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        GTEST_SKIP() << "VELORIN_SNAPSHOT_DIR is not set";

    ProductEditorHost host;
    pumpMessages(100);
    for (int size : { 500, 1000 })
    {
        host.shell->setSize(size, size);
        pumpMessages(50);
        const auto file = juce::File(folder).getChildFile("editor-" + juce::String(size) + ".png");
        file.deleteFile();
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(snapshot(*host.shell), stream));
    }
}
} // namespace
