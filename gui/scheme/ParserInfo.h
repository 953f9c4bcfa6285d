#pragma once

#include "framework/binaries/Registry.h"
#include "framework/core/CallbackFunc.h"
#include "framework/files/DevFlags.h"
#include "gui/scheme/Documents.h"
#include "gui/scheme/FileParser.h"

#include <memory>

namespace Kesh::GUI::AssetScheme
{
// One file loaded into one table of a scheme, owned by that table's record. When the developer
// folder holds a file of the same name, that copy is read instead of the embedded resource, and
// read again whenever it changes on disk; otherwise the resource is read once. Either way the
// table's change callback runs after each read. Message thread only.
template <typename Table>
class ParserInfo
{
public:
    // Loads the file at once (the developer copy through its watcher's first tick).
    ParserInfo(Table& tableToUse, const Binaries::Resource& fileToUse, const CallbackFunc& onChangeToUse)
        : table(tableToUse), file(fileToUse), onChange(onChangeToUse)
    {
        const auto devFile = DevFlags::getFolder().getChildFile(file.fileName);
        if (devFile.getFullPathName().isEmpty() || ! devFile.existsAsFile())
        {
            const auto info = Binaries::getInfo(file);
            applyText(table, juce::String::createStringFromData(info.data, info.size), file.fileName);
            onChange();
            return;
        }

        parser = std::make_unique<FileParser>(devFile.getFullPathName(), [this, devFile] {
            applyText(table, devFile.loadFileAsString(), devFile.getFullPathName());
            onChange();
        });
    }

    ParserInfo(const ParserInfo&) = delete;
    ParserInfo& operator=(const ParserInfo&) = delete;

    Table& table;
    Binaries::Resource file;
    // The watcher of the developer copy; null when the resource was read.
    std::unique_ptr<FileParser> parser;
    CallbackFunc onChange;
};
} // namespace Kesh::GUI::AssetScheme
