// The LV2 side of the embedding host: the plug-in and its UI made from the bundle's binary with
// the features JUCE's LV2 wrapper asks for, the UI's window inside the host's, and the idle calls
// that run its events (a JUCE UI has no thread of its own for them).

#include "tests/targets/embedding/EmbeddingHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <dlfcn.h>
#include <map>

namespace Kesh::Testing::Embedding
{
namespace
{
// Loads the LV2 binary, instantiates the plug-in and then its UI, and afterwards makes nothing but
// idle calls: no port is connected and no audio is run. The UI gets the plug-in's handle through
// instance access, so the plug-in has to exist before the UI and be cleaned up after it. The
// features handed over hold addresses of this object's members, so the object must stay where it
// is and outlive both.
class Lv2Editor final : public EmbeddedEditor
{
public:
    explicit Lv2Editor(XWindow parentToUse) : parent(parentToUse) {}

    ~Lv2Editor() override
    {
        if (ui != nullptr)
            uiDescriptor->cleanup(ui);
        if (plugin != nullptr)
            descriptor->cleanup(plugin);
    }

    bool open()
    {
        const std::string bundle = VELORIN_LV2_BUNDLE;
        auto* library = loadBinaryIn(bundle);
        if (library == nullptr)
            return false;

        const auto findDescriptor = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
        const auto findUi = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
        if (findDescriptor == nullptr || findUi == nullptr)
            return fail("the LV2 binary exports no descriptors");
        // The condition assigns as it tests, so running off the end of the list leaves descriptor
        // null for the check below.
        for (uint32_t i = 0; (descriptor = findDescriptor(i)) != nullptr; ++i)
            if (std::strcmp(descriptor->URI, VELORIN_LV2_URI) == 0)
                break;
        uiDescriptor = findUi(0);
        if (descriptor == nullptr || uiDescriptor == nullptr)
            return fail("no plug-in or UI with the URI " VELORIN_LV2_URI);

        blockLength = 512;
        // These are the first lookups in an empty table, so the key gets id 1 and the type id 2.
        // The option keeps a pointer to blockLength, not its value, which is why that is a member.
        options[0] = { LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), map(LV2_ATOM__Int),
                       &blockLength };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        const LV2_Feature* pluginFeatures[] = { &mapFeature, &boundedFeature, &optionsFeature, nullptr };
        plugin = descriptor->instantiate(descriptor, 48000.0, (bundle + "/").c_str(), pluginFeatures);
        if (plugin == nullptr)
            return fail("the LV2 plug-in did not instantiate");

        // The window id itself travels in the data pointer; it is not the address of one.
        const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*>(parent) };
        const LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, plugin };
        const LV2_Feature* uiFeatures[] = { &parentFeature, &instanceFeature, &mapFeature, &optionsFeature, nullptr };
        LV2UI_Widget widget = nullptr;
        // The write callback is empty, so port values the UI sends through it go nowhere.
        ui = uiDescriptor->instantiate(uiDescriptor, VELORIN_LV2_URI, (bundle + "/").c_str(),
                                       [](LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}, nullptr,
                                       &widget, uiFeatures);
        if (ui == nullptr)
            return fail("the LV2 UI did not instantiate");
        idle = static_cast<const LV2UI_Idle_Interface*>(uiDescriptor->extension_data(LV2_UI__idleInterface));
        return true;
    }

    void dispatch(const std::vector<int>&) override
    {
        // Runs once for each waiting pass of the host's loop. The list of readable files is
        // unused, since this class asks for none to be watched.
        if (idle != nullptr)
            idle->idle(ui);
    }

private:
    LV2_URID map(const char* uri)
    {
        // A new id is the table's size before insertion plus 1: the first URI gets 1, the second
        // 2, and a URI seen before keeps its id. 0 is never given out, as LV2 reserves it for a
        // failed mapping.
        const auto [entry, added] = urids.try_emplace(uri, (LV2_URID) urids.size() + 1);
        return entry->second;
    }

    XWindow parent;
    const LV2_Descriptor* descriptor = nullptr;
    const LV2UI_Descriptor* uiDescriptor = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    LV2_Handle plugin = nullptr;
    LV2UI_Handle ui = nullptr;

    std::map<std::string, LV2_URID> urids;
    // The callback is a plain function pointer, so the lambda captures nothing and finds the
    // object through the handle.
    LV2_URID_Map mapData { this, [](LV2_URID_Map_Handle self, const char* uri)
                           { return static_cast<Lv2Editor*>(self)->map(uri); } };
    LV2_Feature mapFeature { LV2_URID__map, &mapData };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    int32_t blockLength = 0;
    LV2_Options_Option options[2] {};
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
};
} // namespace

std::unique_ptr<EmbeddedEditor> makeLv2Editor(XWindow parent)
{
    auto editor = std::make_unique<Lv2Editor>(parent);
    return editor->open() ? std::move(editor) : nullptr;
}
} // namespace Kesh::Testing::Embedding
