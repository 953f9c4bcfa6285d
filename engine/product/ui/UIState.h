#pragma once

#include "framework/parameters/BoolRef.h"
#include "framework/parameters/Connector.h"
#include "framework/parameters/IntLike.h"

namespace Kesh
{
class Reflector;
}

namespace Kesh::Audio::Plugins::VelorinArp
{
// The editor's small settings kept with the state. Message thread only.
struct UIState
{
    // The piano roll snaps edits to the grid.
    bool snap = true;
    // The piano-roll brush: 0 cursor, 1 pencil, 2 velocity. Not saved.
    int brush = 0;
    // The mapping popup is open: set by the header's map button, cleared when the popup goes. Not
    // saved.
    bool mappingShown = false;

    static constexpr int cursorBrush = 0;
    static constexpr int pencilBrush = 1;
    static constexpr int velocityBrush = 2;

    // "snap".
    void reflect(Reflector& reflector);
};

// The current brush. While Z is held without shift, control, option or command it reads the
// velocity brush, without changing the stored brush.
class BrushParam : public Parameters::IntLike
{
public:
    explicit BrushParam(int& targetToUse) : target(&targetToUse) {}

    int getInt() const override;
    void setInt(int value) override;

    // The on/off view of one brush for its button: on while `value` is the current brush; setting it
    // (on or off) selects that brush.
    static Parameters::Connector createConnector(int* brush, int value);

private:
    int* target;
};

// The snap flag as the piano roll reads it: off while the command key is held, without changing the
// stored flag.
class SnapParam : public Parameters::BoolRef
{
public:
    using Parameters::BoolRef::BoolRef;

    float getValue() const override;
    // On, as a new state has it.
    float getDefaultValue() const override { return 1.0f; }
};
} // namespace Kesh::Audio::Plugins::VelorinArp
