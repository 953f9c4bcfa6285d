/*
 * Reads the brush and snap settings with the keyboard's momentary overrides laid on top. The
 * overrides are worked out at each read, so releasing the key brings the stored setting back with
 * nothing to restore.
 */
#include "engine/product/ui/UIState.h"

#include "engine/product/ui/KeyboardState.h"
#include "framework/parameters/ConnectedState.h"
#include "framework/reflection/Reflector.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
void UIState::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "snap", snap);
}

int BrushParam::getInt() const
{
    const auto& keyboard = KeyboardState::get();
    const auto zHeld = keyboard.isKeyDown('z') || keyboard.isKeyDown('Z');
    if (zHeld)
    {
        const auto modifiers = keyboard.getModifiers();
        // Z with one of these modifiers falls through to the stored brush, so a shortcut such as
        // command+Z doesn't switch brushes.
        if (! modifiers.isShiftDown() && ! modifiers.isCtrlDown() && ! modifiers.isAltDown()
            && ! modifiers.isCommandDown())
            return UIState::velocityBrush;
    }
    return *target;
}

void BrushParam::setInt(int value)
{
    *target = value;
}

Parameters::Connector BrushParam::createConnector(int* brush, int value)
{
    const Parameters::Connector brushConnector(std::shared_ptr<Parameters::Parameter>(std::make_shared<BrushParam>(*brush)));
    // The same value serves as on and off, so switching a button off still writes its brush
    // number.
    return Parameters::Connector(
        std::shared_ptr<Parameters::Parameter>(std::make_shared<Parameters::ConnectedState>(brushConnector, value, value)));
}

float SnapParam::getValue() const
{
    if (KeyboardState::get().getModifiers().isCommandDown())
        return 0.0f;
    return BoolRef::getValue();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
