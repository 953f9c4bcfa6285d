#pragma once

#include "framework/binaries/Resource.h"
#include "framework/core/CallbackFunc.h"
#include "framework/events/Broadcaster.h"
#include "gui/scheme/Dimensions.h"
#include "gui/scheme/ParserInfo.h"
#include "gui/scheme/Tables.h"

#include <memory>
#include <vector>

namespace Kesh::GUI::AssetScheme
{
// One table of a scheme with the files loaded into it.
template <typename Table>
struct TableRecord
{
    // Loads a file into the table (see ParserInfo) and keeps its parser for the record's life.
    void addFile(const Binaries::Resource& file)
    {
        parsers.push_back(std::make_unique<ParserInfo<Table>>(table, file, onChange));
    }

    // Run after every load of a file into the table.
    CallbackFunc onChange;
    Table table;
    std::vector<std::unique_ptr<ParserInfo<Table>>> parsers;
};

// The data that makes the editor look as it does: named colours, element rectangles and numeric
// constants. Whenever a table changes it calls `broadcaster`; widgets registered there lay
// themselves out again and repaint. Message thread only.
class Base
{
public:
    // Empty tables and no files. The layout table's change first links every element to its
    // parent, so an element may name a parent that a later file defines.
    Base();

    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    Events::Broadcaster broadcaster;
    TableRecord<Colors> colors;
    TableRecord<Dimensions::Container> dims;
    TableRecord<Constants> constants;
};
} // namespace Kesh::GUI::AssetScheme
