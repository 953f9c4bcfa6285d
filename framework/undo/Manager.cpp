/*
 * Records undo steps by saving the whole state as JSON and moves between them by loading a
 * snapshot. One reflectState callback serves both directions: capture runs it with a saver,
 * restore with a loader.
 */
#include "framework/undo/Manager.h"

#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/undo/UndoParam.h"

namespace Kesh::Undo
{
Manager::Manager(ReflectFunc reflectStateToUse, Tag) : reflectState(std::move(reflectStateToUse))
{
    history.push_back({ "Init", capture() });
}

void Manager::beginTransaction()
{
    ++depth;
}

void Manager::markChanged()
{
    changed = true;
}

void Manager::endTransaction(const juce::String& name)
{
    // Depth 2 drops to 1 and returns, leaving changed set for the outer end; depth 1 goes on to
    // record.
    if (depth-- > 1)
        return;

    // An unmatched end lands here too and still records what was marked.
    depth = 0;

    if (! changed)
        return;

    // With Init, A, B and index 1, this drops B; the new entry C then gives Init, A, C and index
    // 2.
    history.resize((size_t) index + 1);
    history.push_back({ name, capture() });
    index = (int) history.size() - 1;
    broadcaster();
    changed = false;
}

void Manager::undo()
{
    if (! canUndo())
        return;

    // The index moves first because restore loads the entry it points at.
    --index;
    restore();
}

void Manager::redo()
{
    if (! canRedo())
        return;

    ++index;
    restore();
}

std::unique_ptr<Parameters::Parameter> Manager::makeUndoParam()
{
    return std::make_unique<UndoParam>(*this);
}

std::unique_ptr<Parameters::Parameter> Manager::makeRedoParam()
{
    return std::make_unique<RedoParam>(*this);
}

bool Manager::canUndo() const
{
    return index > 0;
}

bool Manager::canRedo() const
{
    return index < (int) history.size() - 1;
}

nlohmann::json Manager::capture() const
{
    Json::Saver saver({ ReflectorBase::instanceMode, ReflectorBase::undoPurpose });
    reflectState(saver);
    return saver.getJson();
}

void Manager::restore()
{
    // A copy: the loader may extend arrays of the document it reads.
    auto snapshot = history[(size_t) index].snapshot;

    // A snapshot without content leaves the state as it is, yet listeners are still told, since
    // index has moved.
    if (Json::hasContent(snapshot))
    {
        Json::Loader loader({ ReflectorBase::instanceMode, ReflectorBase::undoPurpose }, snapshot);
        reflectState(loader);
    }

    broadcaster();
}
} // namespace Kesh::Undo
