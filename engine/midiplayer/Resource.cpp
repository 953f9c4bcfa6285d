/*
 * Finds the bytes behind a resource, saves and restores it, and derives the text shown for it. The
 * type decides where getBytes looks: in the binary registry, by name and namespace, or in the
 * shared block. The type is saved as text through getTypeText and read back through typeFromText,
 * so the enum's numbers do not reach the saved state.
 */
#include "engine/midiplayer/Resource.h"

#include "framework/binaries/Registry.h"
#include "framework/reflection/Reflector.h"

namespace Kesh::Resources
{
Resource::Bytes Resource::getBytes() const
{
    switch (type)
    {
        case Binary:
        {
            const auto info = Binaries::getResource(name, nameSpace);
            // Testing the sign here keeps a negative size from becoming a huge std::size_t below.
            if (info.data == nullptr || info.size <= 0)
                return {};
            return { info.data, (std::size_t) info.size };
        }
        case SharedBinary:
            if (data == nullptr || data->getSize() == 0)
                return {};
            return { data->getData(), data->getSize() };
        case None:
        default:
            return {};
    }
}

void Resource::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "name", name);

    if (! reflector.isLoading())
    {
        reflector.setValue("type", Reflector::Value(getTypeText(type).toStdString()));
        if (data != nullptr)
            Reflector::addValue(reflector, "data", *data);
        return;
    }

    std::string storedType;
    Type loadedType = None;
    if (Reflector::readText(reflector.getValue("type"), storedType) && typeFromText(juce::String(storedType), loadedType))
    {
        type = loadedType;
        if (type == Binary)
            nameSpace = Binaries::Namespaces::midiFiles;
    }

    // Decoded into a local block first, so that absent data leaves the current pointer alone and
    // copies sharing the old block keep their bytes.
    juce::MemoryBlock loadedData;
    Reflector::addValue(reflector, "data", loadedData);
    if (loadedData.getSize() > 0)
    {
        data = std::make_shared<juce::MemoryBlock>(std::move(loadedData));
        nameSpace = externalFileNamespace;
    }
}

juce::String getDisplayText(const Resource& resource)
{
    auto text = resource.type == SharedBinary ? juce::File::createFileWithoutCheckingPath(resource.name).getFileName()
                                              : resource.name;
    // Cuts at the first dot, not the last: "Take 1.5.mid" becomes "Take 1".
    if (text.containsChar('.'))
        text = text.upToFirstOccurrenceOf(".", false, false);

    const auto afterGroup = text.fromFirstOccurrenceOf(" - ", false, false);
    return afterGroup.isNotEmpty() ? afterGroup : text;
}

juce::String getTypeText(Type type)
{
    switch (type)
    {
        case Binary: return "Binary";
        case SharedBinary: return "SharedBinary";
        case None:
        default: return "None";
    }
}

bool typeFromText(const juce::String& text, Type& type)
{
    // Matches against getTypeText itself, case-sensitively, so a new type needs an entry in this
    // list as well as a case there. On failure the caller's type keeps its value.
    for (const auto candidate : { None, Binary, SharedBinary })
        if (text == getTypeText(candidate))
        {
            type = candidate;
            return true;
        }
    return false;
}
} // namespace Kesh::Resources
